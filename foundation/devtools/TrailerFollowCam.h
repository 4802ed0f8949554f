#pragma once
// Keeps a filming camera's zoom equal to the game camera's: late in each frame the orthographic
// size of `thatCam` is copied to the camera on this object.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Zephyn {

class TrailerFollowCam : public Engine::Behaviour {
    ZE_OBJECT(TrailerFollowCam, "Zephyn.TrailerFollowCam", Engine::Behaviour)

public:
    // The camera to follow; can be null.
    Engine::Ref<Engine::Camera> thatCam;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("thatCam", thatCam);
    }

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _thisCam;
};

}  // namespace Zephyn
