#pragma once
// A billboard: late in each frame the object turns its front to the camera (the tracked one, else
// the game camera), upright to the world.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Zephyn {

class FaceCamera : public Engine::Behaviour {
    ZE_OBJECT(FaceCamera, "Zephyn.FaceCamera", Engine::Behaviour)

public:
    // Authored, optional.
    Engine::Ref<Engine::Camera> trackCamera;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("trackCamera", trackCamera);
    }
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _trackTransform;
};

}  // namespace Zephyn
