#pragma once
// The one camera controller of the game scene: whatever needs the game camera (hit tests, taps
// measured on screen, world points under a finger) reaches it here.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Zephyn {

class CameraController : public Engine::Behaviour {
    ZE_OBJECT(CameraController, "Zephyn.CameraController", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // The controller registered when its component was created; null before the game scene exists
    // (nothing creates one on demand).
    static CameraController* Instance();

    // The game camera; null until Init has found one.
    Engine::Camera* Camera() const { return _camera.get(); }

    // Set-up at game start: the first camera on the rig or among its children, inactive ones
    // included.
    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Zephyn
