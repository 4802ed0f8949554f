#include "world/CameraBaseZoom.h"

#include <algorithm>

#include "world/CameraController.h"

using namespace Engine;

namespace Zephyn {

CameraBaseZoom::ObjectLerper::ObjectLerper(Transform* transform, const CompositionSettings& compositionSettings)
    : _transform(transform), _compositionSettings(compositionSettings) {
    if (transform) {
        _position = transform->position();
        _scale = transform->localScale();
    }
    if (CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
}

void CameraBaseZoom::ObjectLerper::LerpScaleAndPosition(float t) {
    Transform* transform = _transform.get();
    if (!transform) return;
    t = std::clamp(t, 0.0f, 1.0f);
    transform->SetLocalScale(Vector3::Lerp(_scale, _compositionSettings.GetScale(), t));
    transform->SetPosition(Vector3::Lerp(_position, _compositionSettings.GetScreenPosition(_camera.get()), t));
}

void CameraBaseZoom::ObjectLerper::LerpScale(float t) {
    Transform* transform = _transform.get();
    if (!transform) return;
    t = std::clamp(t, 0.0f, 1.0f);
    transform->SetLocalScale(Vector3::Lerp(_scale, _compositionSettings.GetScale(), t));
}

}  // namespace Zephyn
