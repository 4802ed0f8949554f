#pragma once
// VirtualCamera: a camera rig that sequences animate in place of the game camera: a pose (its
// object's transform), a lens and a priority. It draws nothing itself; a sequence that wants its
// view copies pose and lens onto a real camera (ApplyTo) once the rig has been posed for the frame.
#include "engine/core/Behaviour.h"

namespace Engine {

class Camera;

class VirtualCamera : public Behaviour {
    ZE_OBJECT(VirtualCamera, "Engine.VirtualCamera", Behaviour)

public:
    // Vertical field of view in degrees (perspective lens).
    float fieldOfView = 60.0f;
    // Half the view's height in world units (orthographic lens).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Among live rigs the highest priority wins.
    int priority = 10;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("fieldOfView", fieldOfView);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("priority", priority);
    }

    // Puts camera where the rig stands and gives it the rig's lens; nothing for a null camera.
    void ApplyTo(Camera* camera) const;
};

}  // namespace Engine
