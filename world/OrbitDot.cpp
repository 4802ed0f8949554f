/*
 * Moves one dot of a ring between two stored local positions, its original place and its place on
 * the orbit, mixed by _inOrbitAmount. Zooms only record a start, a target and a duration; DoUpdate
 * has to be called with the frame time to carry them out. Pushes run as tweens on a tracker of
 * their own, which each zoom stops first so that the two do not both write the position. Colour
 * and scale are kept in a property block that is handed to the renderer after every change.
 */
#include "world/OrbitDot.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "foundation/utilities/Easing.h"
#include "world/CameraController.h"
#include "world/OrbitBase.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitDot)

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

Engine::Camera* GameCamera() {
    const CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

}  // namespace

int OrbitDot::BaseColorID() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

int OrbitDot::ScaleID() {
    static const int id = Engine::Shader::PropertyToID("_Scale");
    return id;
}

// Created on demand, so a zoom or push that comes before Init still has a tracker to use.
Ticker::Tracker& OrbitDot::PushTracker() {
    if (!_pushTracker) _pushTracker.emplace("OrbitDot");
    return *_pushTracker;
}

void OrbitDot::ApplyBlock() {
    if (Engine::Renderer* renderer = thisRenderer.get()) renderer->SetPropertyBlock(_materialPropertyBlock);
}

void OrbitDot::Init(OrbitBase* orbitBase) {
    _orbitBase = orbitBase;
    _materialPropertyBlock = Engine::MaterialPropertyBlock();
    _materialPropertyBlock.SetColor(BaseColorID(), Color(1.0f, 1.0f, 1.0f, 0.5f));
    ApplyBlock();
    // A random point at distance 5 from the local origin, so collapsing dots do not all end in one
    // spot.
    _centerPosition = Engine::Random::onUnitSphere() * 5.0f;
    _pushTracker.emplace("OrbitDot");
    _inOrbitAmount = 0.0f;
    _zooming = false;
    _zoomingToCenter = false;
}

// Takes a position local to the dot's parent. Without a game camera the result is (0, 0).
Vector2 OrbitDot::ScreenPoint(const Vector3& local) const {
    const Engine::Camera* camera = GameCamera();
    if (!camera) return Vector2();
    const Engine::Transform* parent = transform()->parent();
    const Vector3 world = parent ? parent->TransformPoint(local) : local;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2(screen.x, screen.y);
}

void OrbitDot::SetupOriginalPosition(const Vector3& position) {
    _originalPosition = position;
    _screenOriginalPosition = ScreenPoint(position);
}

void OrbitDot::SetupOrbitPosition(const Vector3& position, float angle) {
    _orbitPosition = position;
    _orbitAngle = angle;
    _screenOrbitPosition = ScreenPoint(position);
}

// The result is in the parent's local space, like the two stored positions, and callers pass it to
// SetLocalPosition. An amount of 0.25 between (0,0,0) and (8,0,0) gives (2,0,0); amounts outside 0
// to 1 are clamped here, not when stored.
Vector3 OrbitDot::GetCurrentWorldPosition() const {
    return Vector3::Lerp(_originalPosition, _orbitPosition, Engine::Mathf::Clamp01(_inOrbitAmount));
}

Vector2 OrbitDot::GetCurrentScreenPosition() const {
    return Vector2::Lerp(_screenOriginalPosition, _screenOrbitPosition, Engine::Mathf::Clamp01(_inOrbitAmount));
}

void OrbitDot::SetOrbitValue(float inOrbitAmount) {
    _inOrbitAmount = inOrbitAmount;
    transform()->SetLocalPosition(GetCurrentWorldPosition());
}

void OrbitDot::SetToIdlePosition(bool animate) {
    if (!animate) {
        transform()->SetLocalPosition(_originalPosition);
        return;
    }
    const Vector3 from = transform()->localPosition();
    const Vector3 to = _originalPosition;
    Engine::Ref<OrbitDot> self(this);
    // This tween is not on the push tracker, so stopping that tracker does not end it. The random
    // duration makes the dots of a ring arrive at different times.
    Ticker::Tween(Engine::Random::Range(0.1f, 2.5f), &Easing::SineEaseInOut, [self, from, to](float t) {
        if (OrbitDot* dot = self.get()) dot->transform()->SetLocalPosition(Vector3::Lerp(from, to, t));
    });
}

void OrbitDot::BeginZoom(float duration, const Vector3& target, bool toCenter) {
    _zoomDuration = duration;
    _zoomTargetPosition = target;
    _zoomingToCenter = toCenter;
    _zooming = true;
}

void OrbitDot::SetZoomedAwayFromCenter(float duration) {
    PushTracker().Stop(false);
    gameObject()->SetActive(true);
    _zoomValue = 0.0f;
    _zoomStartPosition = transform()->localPosition();
    Vector3 target = Vector3::zero;
    if (_zoomStartPosition.magnitude() > 0.00001f) {
        const Engine::Camera* camera = GameCamera();
        const float size = camera ? camera->orthographicSize : 0.0f;
        // Keeps the dot's direction from the local origin and places it four orthographic sizes
        // out: a size of 5 gives a distance of 20. A dot at the origin has no direction and keeps
        // the zero target.
        target = _zoomStartPosition.normalized() * (size * 4.0f);
    }
    BeginZoom(duration + Engine::Random::Range(-0.2f, 0.2f), target, false);
}

void OrbitDot::SetZoomedToCenter(float duration) {
    PushTracker().Stop(false);
    gameObject()->SetActive(true);
    _zoomValue = 0.0f;
    _zoomStartPosition = transform()->localPosition();
    const float spread = Engine::Random::Range(-0.2f, 0.2f);
    _zoomInCutOffValue = Engine::Random::Range(0.4f, 1.0f);
    BeginZoom(duration + spread, _centerPosition, true);
}

void OrbitDot::SetZoomedIdle(float duration) {
    PushTracker().Stop(false);
    gameObject()->SetActive(true);
    _zoomValue = 0.0f;
    _zoomStartPosition = transform()->localPosition();
    // Shortens the move by up to half, so a duration of 2 becomes 1 to 2. The target is fixed now;
    // a later SetOrbitValue does not change it.
    BeginZoom(duration - Engine::Random::Range(0.0f, duration * 0.5f), GetCurrentWorldPosition(), false);
}

void OrbitDot::SetZoomedOutInstant() {
    PushTracker().Stop(false);
    gameObject()->SetActive(true);
    _zoomValue = 0.0f;
    // Three times the resting position; a SetZoomedIdle that follows takes this place as its
    // start.
    transform()->SetLocalPosition(GetCurrentWorldPosition() * 3.0f);
}

void OrbitDot::DoUpdate(float deltaTime) {
    if (!_zooming) return;
    _zoomValue += deltaTime;
    // A duration of zero or less skips the easing and finishes the move in this call.
    const float eased =
        _zoomDuration > 0.0f ? Easing::SineEaseInOut(_zoomValue, 0.0f, 1.0f, _zoomDuration) : 1.0f;
    transform()->SetLocalPosition(Vector3::Lerp(_zoomStartPosition, _zoomTargetPosition, eased));
    // Each dot of a collapse goes out at its own point of the move, so the ring thins as it falls.
    if (_zoomingToCenter && eased > _zoomInCutOffValue) _zoomValue = _zoomDuration;
    // Reached early by a collapse past its cut-off: with 0.6, the first update eased beyond 0.6
    // puts the dot on its target and deactivates it in the same call, so the jump is not seen.
    if (_zoomValue < _zoomDuration) return;
    transform()->SetLocalPosition(_zoomTargetPosition);
    _zooming = false;
    if (_zoomingToCenter) gameObject()->SetActive(false);
}

void OrbitDot::Push(Vector2 originScreenPosition, float pushAmount, float pushDistance, float pushDuration) {
    const OrbitBase* orbit = _orbitBase.get();
    if (orbit && orbit->IsDrawingOrbitPath()) return;
    // Rules out zero, which is divided by below; written this way it also rejects NaN.
    if (!(pushDistance > 0.0f)) return;
    // The stored screen points are refreshed because the camera may have moved since they were
    // set.
    _screenOriginalPosition = ScreenPoint(_originalPosition);
    _screenOrbitPosition = ScreenPoint(_orbitPosition);
    const Vector2 offset = GetCurrentScreenPosition() - originScreenPosition;
    const float distance = offset.magnitude();
    if (distance > pushDistance) return;
    Vector3 direction = Vector3::zero;
    if (distance > 0.00001f) {
        direction = Vector3(offset.x / distance, offset.y / distance, 0.0f);
        // Turns the screen offset into the camera's right and up directions, so the dot moves away
        // from the origin as seen on screen.
        if (const Engine::Camera* camera = GameCamera()) direction = camera->transform()->localRotation() * direction;
        direction = direction.normalized();
    }
    const Vector3 start = GetCurrentWorldPosition();
    // The push fades linearly with distance: 30 away with a reach of 120 and an amount of 2 gives
    // 90 / 120 * 2 = 1.5. Starting from the blended position, not the displaced one, keeps
    // repeated pushes from adding up.
    const Vector3 target = start + direction * ((pushDistance - distance) / pushDistance * pushAmount);
    PushTracker().Stop(false);
    Engine::Ref<OrbitDot> self(this);
    // The curve's last value decides where the dot ends: 0 returns it to start, 1 leaves it at
    // target.
    PushTracker().Tween(pushDuration, [self, start, target](float t) {
        if (OrbitDot* dot = self.get())
            dot->transform()->SetLocalPosition(
                Vector3::Lerp(start, target, Engine::Mathf::Clamp01(dot->pushCurve.Evaluate(t))));
    });
}

void OrbitDot::SetIsGlowing(bool state) {
    const Color from = _materialPropertyBlock.GetColor(BaseColorID());
    // Switching the glow off leads to fully opaque white, not to the half-transparent white set by
    // Init.
    const Color to = state ? Color(1.0f, 0.92156863f, 0.015686275f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    Engine::Ref<OrbitDot> self(this);
    Ticker::Tween(Engine::Random::Range(0.5f, 1.0f), [self, from, to](float t) {
        if (OrbitDot* dot = self.get()) dot->SetColor(Color::Lerp(from, to, t));
    });
}

void OrbitDot::SetColorAndScale(const Color& color, float scale) {
    _materialPropertyBlock.SetColor(BaseColorID(), color);
    _materialPropertyBlock.SetFloat(ScaleID(), scale);
    ApplyBlock();
}

// Only the colour entry changes; the scale already in the block is sent along again.
void OrbitDot::SetColor(const Color& color) {
    _materialPropertyBlock.SetColor(BaseColorID(), color);
    ApplyBlock();
}

void OrbitDot::SetScale(float scale) {
    _materialPropertyBlock.SetFloat(ScaleID(), scale);
    ApplyBlock();
}

void OrbitDot::SetIsActive(bool state) { gameObject()->SetActive(state); }

// Reads the dot's own block, so during a glow tween it gives the colour reached so far.
Color OrbitDot::CurrentColor() const { return _materialPropertyBlock.GetColor(BaseColorID()); }

float OrbitDot::CurrentScale() const { return _materialPropertyBlock.GetFloat(ScaleID()); }

}  // namespace Zephyn
