#pragma once
// The one camera controller of the game scene: whatever needs the game camera (hit tests, taps
// measured on screen, world points under a finger) reaches it here, and game states switch its
// camera mode. The zoom state each mode runs comes with the camera's modes; the jam mode's
// framing is already here for the jam sequences that read it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "world/CameraZoomJamMode.h"

namespace Zephyn {

class CameraController : public Engine::Behaviour {
    ZE_OBJECT(CameraController, "Zephyn.CameraController", Engine::Behaviour)

public:
    enum class CameraMode {
        PuzzleSolving = 0,
        Orbit = 1,
        PlanetSelect = 2,
        GalaxySelect = 3,
        JamMode = 4,
        None = 5,
        PlanetPreview = 6,
        PlanetIntro = 7,
        Title = 8
    };

    // Authored: the jam mode's zoom state.
    CameraZoomJamMode jamModeJamming;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("jamModeJamming", jamModeJamming);
    }

    // The controller registered when its component was created; null before the game scene exists
    // (nothing creates one on demand).
    static CameraController* Instance();

    // The game camera; null until Init has found one.
    Engine::Camera* Camera() const { return _camera.get(); }

    // Set-up at game start: the first camera on the rig or among its children, inactive ones
    // included.
    void Init();

    // Switches to the mode (logged); the current mode again does nothing. Throws
    // ArgumentOutOfRangeException ("newMode") for a value that is no mode.
    void ChangeCameraMode(CameraMode newMode);
    CameraMode GetCameraMode() const { return _currentCameraMode; }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    CameraMode _currentCameraMode = CameraMode::None;
};

}  // namespace Zephyn
