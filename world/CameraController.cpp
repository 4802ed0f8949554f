#include "world/CameraController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::CameraController)

namespace {
Engine::Ref<CameraController> s_instance;
}  // namespace

CameraController* CameraController::Instance() { return s_instance.get(); }

void CameraController::Awake() { s_instance = this; }

void CameraController::OnDestroy() {
    if (s_instance.raw() == this) s_instance.Reset();
}

void CameraController::Init() { _camera = gameObject()->GetComponentInChildren<Engine::Camera>(true); }

}  // namespace Zephyn
