/*
 * Computes the size of a zoom mode's ease and hands it to the controller, whose Update puts it on
 * the camera. OnAdd finds the controller, OnEnterState captures the starting size and the
 * duration, and OnStateUpdate works from these and the state time alone, so moving the machine's
 * clocks moves the ease. ObjectLerper keeps its own start values and expects a ready-made factor
 * from its caller.
 */
#include "world/CameraBaseZoom.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "foundation/utilities/Easing.h"
#include "world/CameraController.h"

namespace Zephyn {


CameraBaseZoom::ObjectLerper::ObjectLerper(Engine::Transform* transform, const CompositionSettings& compositionSettings)
    : _transform(transform), _compositionSettings(compositionSettings) {
    if (transform) {
        _position = transform->position();
        _scale = transform->localScale();
    }
    if (const CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
}

void CameraBaseZoom::ObjectLerper::LerpScaleAndPosition(float t) {
    Engine::Transform* target = _transform.get();
    if (!target) return;
    t = Engine::Mathf::Clamp01(t);
    // Interpolates from the captured scale, not the present one, so the result depends on t and
    // the composition and does not build up over repeated calls.
    target->SetLocalScale(Engine::Vector3::Lerp(_scale, _compositionSettings.GetScale(), t));
    if (const Engine::Camera* camera = _camera.get())
        target->SetPosition(Engine::Vector3::Lerp(_position, _compositionSettings.GetScreenPosition(camera), t));
}

void CameraBaseZoom::ObjectLerper::LerpScale(float t) {
    Engine::Transform* target = _transform.get();
    if (!target) return;
    target->SetLocalScale(Engine::Vector3::Lerp(_scale, _compositionSettings.GetScale(), Engine::Mathf::Clamp01(t)));
}

void CameraBaseZoom::OnAdd() { Controller = GetController<CameraController>(); }

Engine::Camera* CameraBaseZoom::GameCamera() const {
    const CameraController* controller = Controller.get();
    return controller ? controller->Camera() : nullptr;
}

void CameraBaseZoom::OnEnterState() {
    _currentLerpDuration = lerpDuration;
    // Takes the size on the camera now, so a mode entered in the middle of another ease continues
    // from there.
    if (const Engine::Camera* camera = GameCamera()) StartOrtho = camera->orthographicSize;
}

float CameraBaseZoom::Ease(float time) const {
    // The negated comparison also catches a NaN duration, which a test for 0 or less would let
    // through.
    if (!(_currentLerpDuration > 0.0f)) return 1.0f;
    return Heddlow::Utilities::Easing::SineEaseInOut(time, 0.0f, 1.0f, _currentLerpDuration);
}

bool CameraBaseZoom::StillEasing(float time) const {
    // Without a duration, time 0 still answers true and anything later false. With a duration of
    // 2, times up to and including 2 answer true.
    if (!(_currentLerpDuration > 0.0f)) return time <= 0.0f;
    return time / _currentLerpDuration <= 1.0f;
}

void CameraBaseZoom::OnStateUpdate(float stateTime) {
    CameraController* controller = Controller.get();
    if (!controller) return;
    float e = Ease(stateTime);
    // A plain sine ease turns back after its duration, giving 0.5 at time 3 of 2, so later times
    // are pinned to the end.
    if (stateTime > _currentLerpDuration) e = 1.0f;
    // With StartOrtho 4 and a target of 8, a t of 0.5 gives size 6.
    const float t = Engine::Mathf::Clamp01(e);
    // StartOrtho + 1 x (target - StartOrtho) can miss the target by a rounding step; the ease
    // promises to land on it.
    controller->SetOrthoSize(t >= 1.0f ? orthographicSize : StartOrtho + t * (orthographicSize - StartOrtho));
}

void CameraBaseZoom::SetLerpDone() {
    Engine::Debug::Log("#CameraController# lerp done");
    if (FastSM* machine = Machine()) {
        machine->stateTime = _currentLerpDuration;
        machine->stateLateTime = _currentLerpDuration;
    }
}

void CameraBaseZoom::SetOrthoSize(float value) {
    if (CameraController* controller = Controller.get()) controller->SetOrthoSize(value);
}

}  // namespace Zephyn
