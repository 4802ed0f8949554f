/*
 * Builds a planet's ring out of pooled dots and drives it frame by frame. Show appends dots to the
 * list and Hide returns and clears them, so a ring that is already shown needs a Hide before the
 * next Show. After BeginOrbit, LateUpdate measures how far the planet's holder has swept from its
 * starting direction and turns that into each dot's blend between cloud and circle, until the
 * angle wraps and the circle is closed. Update steps the dots' zoom moves with saved-up time,
 * while Rotate and ResetRotation only set values that Turn applies later.
 */
#include "world/OrbitPlanet.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetOrbitDotPool.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitPlanet)

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

Engine::Camera* OrbitPlanet::GameCamera() const {
    if (Engine::Camera* own = _camera.get()) return own;
    const CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

void OrbitPlanet::Init(Planet* thisPlanet) {
    _planet = thisPlanet;
    if (thisPlanet && planetHolder) thisPlanet->transform()->SetParent(planetHolder->transform(), true);
    if (const CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
    // Planets 0, 1 and 2 get offsets 1, 2 and 3, so by the test in Update the first and third ring
    // step on odd frames and the second on even ones.
    _updateOffset = (thisPlanet ? thisPlanet->indexInSunSystem : 0) + 1;
}

void OrbitPlanet::Show() {
    _isHidden = false;
    _deltaTime = 0.0f;
    Planet* planet = _planet.get();
    if (!planet) {
        Engine::Debug::Log("planet was null");
        return;
    }
    PlanetOrbitDotPool* pool = PlanetOrbitDotPool::Instance();
    if (!pool) {
        Engine::Debug::LogWarning("no orbit dot pool in the scene; the ring stays empty");
        return;
    }
    // Clearing the list in Hide keeps its capacity, so this reservation is made once and later
    // calls to Show reuse the memory.
    if (_orbitDots.capacity() == 0) _orbitDots.reserve(6000);
    const int count = 100 + 60 * planet->indexInSunSystem;
    const Engine::Camera* camera = GameCamera();
    const Engine::Transform* eye = camera ? camera->transform() : nullptr;
    // The circle is laid out in the camera's own space, as far along its z axis as the camera
    // stands from the world origin, and then taken to world space. The ring therefore faces the
    // camera as it stands at this moment.
    const float depth = eye ? eye->position().magnitude() : 0.0f;
    const float distance = planet->OrbitDistance();
    for (int i = 0; i < count; ++i) {
        // Even spacing, starting on the camera's right and growing toward its up: with 160 dots
        // they sit 2.25 degrees apart, and dot 40 is at 90 degrees.
        const float angle = float(i) * 360.0f / float(count);
        OrbitDot* dot = pool->GetDot(orbitDotHolder.get());
        _orbitDots.emplace_back(dot);
        dot->Init(this);
        const Vector3 idle = Engine::Random::onUnitSphere() * float(Engine::Random::Range(10, 100));
        dot->SetupOriginalPosition(idle);
        const float radians = angle * Engine::Mathf::Deg2Rad;
        const Vector3 onCircle(std::cos(radians) * distance, std::sin(radians) * distance, depth);
        dot->SetupOrbitPosition(eye ? eye->TransformPoint(onCircle) : onCircle, angle);
        dot->SetToIdlePosition(false);
        // Once the circle is complete DrawOrbitPath returns early and would leave these new dots
        // in the cloud, so they are put on the ring here.
        if (_circleComplete) dot->SetOrbitValue(1.0f);
    }
}

void OrbitPlanet::Hide() {
    _isHidden = true;
    if (PlanetOrbitDotPool* pool = PlanetOrbitDotPool::Instance())
        for (const auto& ref : _orbitDots) pool->ReleaseDot(ref.get());
    _orbitDots.clear();
}

void OrbitPlanet::SetIsRendering(bool state) {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetIsActive(state);
}

void OrbitPlanet::UpdatePlanetIsInOrbit(bool state, bool force) {
    (void)force;
    if (state) BeginOrbit();
}

Vector3 OrbitPlanet::BodyDirection() const {
    const Engine::GameObject* holder = planetHolder.get();
    return OrbitBase::BodyDirection(holder ? holder->transform()->localPosition() : Vector3::zero);
}

float OrbitPlanet::GetAngle(const Vector3& thisUp) const {
    const Engine::Camera* camera = GameCamera();
    const Vector3 forward = camera ? camera->transform()->forward() : Vector3::forward;
    return RingAngle(thisUp, BodyDirection(), forward);
}

// Takes effect once per ring, because _isOrbitPath is not cleared again in this class. The
// starting direction must be stored first: every later sweep angle is measured against it.
void OrbitPlanet::BeginOrbit() {
    if (_isOrbitPath) return;
    _initialOrbitUp = BodyDirection();
    _circleComplete = false;
    const Engine::Camera* camera = GameCamera();
    _initialOrbitAngle = GetAngle(camera ? camera->transform()->up() : Vector3::up);
    // Measured, a direction against itself can read 359.98 degrees (rounding in the arccos, and a
    // zero cross product counts as clockwise); the ring would then close on the next frame.
    _prevDrawAngle = 0.0f;
    _isOrbitPath = true;
    _isDrawingOrbitPath = true;
}

// Called after camera moves that may leave the holder at a quite different angle. With a stale
// previous angle, a jump from 250 to 40 degrees would look to DrawOrbitPath like a finished round.
void OrbitPlanet::RetakeDrawAngle() { _prevDrawAngle = GetAngle(_initialOrbitUp); }

void OrbitPlanet::DrawOrbitPath() {
    if (!_isOrbitPath || _circleComplete) return;
    const float angle = GetAngle(_initialOrbitUp);
    // The angle grows from 0 toward 360 and then wraps, so a large drop means a full round: 358
    // followed by 2 closes the circle, as 2 is below 258. A small step back, such as 120 to 115,
    // does not.
    if (angle < _prevDrawAngle - 100.0f) {
        _isDrawingOrbitPath = false;
        _circleComplete = true;
        for (const auto& ref : _orbitDots)
            if (OrbitDot* dot = ref.get()) dot->SetOrbitValue(1.0f);
        return;
    }
    const float remaining = 360.0f - angle;
    for (const auto& ref : _orbitDots) {
        OrbitDot* dot = ref.get();
        if (!dot) continue;
        // With a starting angle of 90, a dot at 30 is 60 behind and a dot at 120 wraps from -30 to
        // 330. At a sweep of 270 degrees 90 remain, so the first dot is at 60 / 90 = 0.67 and the
        // second is clamped to 1. As the remainder shrinks, more dots reach the ring.
        const float behind = Engine::Mathf::Repeat(_initialOrbitAngle - dot->OrbitAngle(), 360.0f);
        dot->SetOrbitValue(remaining == 0.0f ? 0.0f : Engine::Mathf::Clamp01(behind / remaining));
    }
    _prevDrawAngle = angle;
}

void OrbitPlanet::ZoomFromSunSelect() {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) {
            // The instant placement has to come first, so that the timed move to idle starts from
            // it.
            dot->SetZoomedOutInstant();
            dot->SetZoomedIdle(1.5f);
        }
    RetakeDrawAngle();
}

void OrbitPlanet::ZoomToPlanetInfo() {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedAwayFromCenter(2.0f);
}

void OrbitPlanet::ZoomFromPlanetInfo() {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedIdle(2.0f);
    RetakeDrawAngle();
}

void OrbitPlanet::ZoomToSunSelect() {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedToCenter(0.6f);
}

void OrbitPlanet::ZoomFromPlanet() {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedIdle(1.0f);
}

void OrbitPlanet::Rotate(Engine::Vector2 rotation) {
    const Planet* planet = _planet.get();
    if (planet && planet->IsAnimating()) return;
    // An amount of 1 makes Turn apply the whole rotation, and the equal target holds it there
    // until ResetRotation sets the target to 0.
    _rotateAmount = 1.0f;
    _rotateAmountTarget = 1.0f;
    _currentRotation = rotation * rotateWeight;
}

void OrbitPlanet::SetOrbitGlow(bool state) {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetIsGlowing(state);
}

void OrbitPlanet::SetOrbitColor(const Color& color) {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetColor(color);
}

void OrbitPlanet::SetOrbitScale(float scale) {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetScale(scale);
}

void OrbitPlanet::PushDots(Engine::Vector2 getSunScreenPosition, int pushAmount, int pushDistance, float pushDuration) {
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->Push(getSunScreenPosition, float(pushAmount), float(pushDistance), pushDuration);
}

void OrbitPlanet::PulseOrbit(const Color& color) {
    // The tween can outlive the ring, so it holds a Ref and checks it on each step. It also reads
    // the dot list anew each time, so a Hide in the meantime leaves it nothing to colour.
    Engine::Ref<OrbitPlanet> self(this);
    Heddlow::Utilities::Ticker::Tween(1.0f, [self, color](float t) {
        OrbitPlanet* ring = self.get();
        if (!ring) return;
        const Color shade = Color::Lerp(color, Color(1.0f, 1.0f, 1.0f, 1.0f), t);
        const float scale = 0.3f - 0.2f * t;
        for (const auto& ref : ring->_orbitDots)
            if (OrbitDot* dot = ref.get()) dot->SetColorAndScale(shade, scale);
    });
}

void OrbitPlanet::SetPlanetPosition(const Vector3& position) {
    if (Engine::GameObject* holder = planetHolder.get()) holder->transform()->SetLocalPosition(position);
}

Vector3 OrbitPlanet::GetPlanetPosition() const {
    const Engine::GameObject* holder = planetHolder.get();
    return holder ? holder->transform()->localPosition() : Vector3::zero;
}

void OrbitPlanet::Update() {
    if (_isHidden) return;
    // Time is added up on skipped frames too, so zoom moves keep their real length: at 60 frames a
    // second the dots get about 1/30 s on every second frame.
    _deltaTime += Engine::Time::deltaTime();
    // Dots step on alternate frames, the three rings of a system staggered by their planet.
    if ((Engine::Time::frameCount() + _updateOffset) % 2 != 0) return;
    for (const auto& ref : _orbitDots)
        if (OrbitDot* dot = ref.get()) dot->DoUpdate(_deltaTime);
    _oldDeltaTime = _deltaTime;
    _deltaTime = 0.0f;
}

void OrbitPlanet::Turn() {
    if (_rotationIsPaused) return;
    const Engine::Camera* camera = GameCamera();
    const Vector3 up = camera ? camera->transform()->up() : Vector3::up;
    const Vector3 left = camera ? -camera->transform()->right() : Vector3::left;
    const Quaternion turned = Quaternion::AngleAxis(_currentRotation.x, up) *
                              Quaternion::AngleAxis(_currentRotation.y, left) * transform()->localRotation();
    // Blending from identity makes _rotateAmount the share of the rotation that is kept: 1 keeps
    // all of it, 0 writes identity each frame. Code that turns the ring by other means must pause
    // the rotation first, or this line overwrites it.
    transform()->SetLocalRotation(Quaternion::SlerpUnclamped(Quaternion::identity, turned, _rotateAmount));
    // At weight 1 the amount takes 8 s to go from 1 to 0, at weight 0.5 it takes 16 s.
    _rotateAmount = Engine::Mathf::MoveTowards(_rotateAmount, _rotateAmountTarget,
                                               Engine::Time::deltaTime() * 0.125f * rotateWeight);
}

void OrbitPlanet::LateUpdate() {
    DrawOrbitPath();
    Turn();
}

}  // namespace Zephyn
