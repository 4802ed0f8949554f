#include "world/CameraController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::CameraController)

namespace {
Engine::Ref<CameraController> s_instance;

const char* ModeName(CameraController::CameraMode mode) {
    switch (mode) {
        case CameraController::CameraMode::PuzzleSolving: return "PuzzleSolving";
        case CameraController::CameraMode::Orbit: return "Orbit";
        case CameraController::CameraMode::PlanetSelect: return "PlanetSelect";
        case CameraController::CameraMode::GalaxySelect: return "GalaxySelect";
        case CameraController::CameraMode::JamMode: return "JamMode";
        case CameraController::CameraMode::None: return "None";
        case CameraController::CameraMode::PlanetPreview: return "PlanetPreview";
        case CameraController::CameraMode::PlanetIntro: return "PlanetIntro";
        case CameraController::CameraMode::Title: return "Title";
    }
    return nullptr;
}
}  // namespace

CameraController* CameraController::Instance() { return s_instance.get(); }

void CameraController::Awake() { s_instance = this; }

void CameraController::OnDestroy() {
    if (s_instance.raw() == this) s_instance.Reset();
}

void CameraController::Init() { _camera = gameObject()->GetComponentInChildren<Engine::Camera>(true); }

void CameraController::ChangeCameraMode(CameraMode newMode) {
    if (newMode == _currentCameraMode) return;
    const char* name = ModeName(newMode);
    if (!name)
        throw Engine::ArgumentOutOfRangeException(
            "newMode", Engine::Format("Specified argument was out of the range of valid values. Actual value was {0}.",
                                      static_cast<int>(newMode)));
    Engine::Debug::Log(Engine::Format("#CameraController#set camera mode {0} ({1})", name, ModeName(_currentCameraMode)));
    _currentCameraMode = newMode;
}

}  // namespace Zephyn
