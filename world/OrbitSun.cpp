/*
 * Builds a sun's ring in Init and keeps those dots for good, then drives them each frame. Update
 * steps the dots' zoom moves on every second frame with the time saved up since the last step.
 * LateUpdate applies the drag rotation and then lets DrawOrbitPath gather the dots by the angle
 * the sun has swept since BeginOrbit. Pausing the rotation stops both halves of LateUpdate, which
 * leaves the ring's transform free for the tween in RotateTo.
 */
#include "world/OrbitSun.h"

#include <cmath>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/SunObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitSun)

using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Looked up on each call and not stored, so a camera that appears after Init is picked up.
Engine::Camera* GameCamera() {
    const CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

}  // namespace

OrbitDot* OrbitSun::MakeDot() {
    Engine::Transform* parent = dotsHolder ? dotsHolder->transform() : transform();
    if (OrbitDot* source = dotTemplate.get()) return Engine::Instantiate(source, parent);
    // A bare dot still moves and blends, but it has no renderer assigned, so its colour and scale
    // writes are skipped.
    return Engine::GameObject::Create("OrbitDot", parent)->AddComponent<OrbitDot>();
}

void OrbitSun::Init(SunObject* thisSun, int index) {
    _sunObject = thisSun;
    _updateOffset = index;
    const int count = 60 + 40 * index;
    // Replaces the authored weight, so that rings answer the same drag by different amounts. The
    // weight also scales how fast a ring eases back in LateUpdate.
    rotateWeight = Engine::Random::Range(0.6f, 1.0f);
    const Engine::Camera* camera = GameCamera();
    const Engine::Transform* eye = camera ? camera->transform() : nullptr;
    const float depth = eye ? eye->position().magnitude() : 0.0f;
    const float distance = thisSun ? thisSun->orbitDistance : 0.0f;
    // The dots are added to whatever the reflected list already holds, hence the sum.
    orbitDots.reserve(orbitDots.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        // For index 1 there are 100 dots, 3.6 degrees apart, on a circle that faces the camera as
        // it stands now. Without a sun the distance is 0 and the ring places all fall on one
        // point.
        const float angle = float(i) * 360.0f / float(count);
        OrbitDot* dot = MakeDot();
        orbitDots.emplace_back(dot);
        dot->Init(this);
        dot->SetupOriginalPosition(Engine::Random::onUnitSphere() * float(Engine::Random::Range(10, 1000)));
        const float radians = angle * Engine::Mathf::Deg2Rad;
        const Vector3 onCircle(std::cos(radians) * distance, std::sin(radians) * distance, depth);
        dot->SetupOrbitPosition(eye ? eye->TransformPoint(onCircle) : onCircle, angle);
        dot->SetToIdlePosition(true);
    }
    // Lets BeginOrbit run again for a ring that is set up anew.
    _isOrbitPath = false;
}

Vector3 OrbitSun::BodyDirection() const {
    const SunObject* sun = _sunObject.get();
    const Engine::GameObject* holder = sun ? sun->sunGFXHolder.get() : nullptr;
    return OrbitBase::BodyDirection(holder ? holder->transform()->localPosition() : Vector3::zero);
}

float OrbitSun::GetAngle(const Vector3& thisUp) const {
    const Engine::Camera* camera = GameCamera();
    const Vector3 forward = camera ? camera->transform()->forward() : Vector3::forward;
    return RingAngle(thisUp, BodyDirection(), forward);
}

void OrbitSun::BeginOrbit() {
    if (_isOrbitPath) return;
    _initialOrbitUp = BodyDirection();
    _circleComplete = false;
    const Engine::Camera* camera = GameCamera();
    // Measured from the camera's up, unlike the sweep angle in DrawOrbitPath, which is measured
    // from the direction just stored. It fixes which dots count as closest to the sun's starting
    // place.
    _initialOrbitAngle = GetAngle(camera ? camera->transform()->up() : Vector3::up);
    // Not measured: a direction against itself can read 359.98 degrees and close the ring at once.
    _prevDrawAngle = 0.0f;
    _isOrbitPath = true;
}

void OrbitSun::DrawOrbitPath() {
    if (!_isOrbitPath || _circleComplete) return;
    _isDrawingOrbitPath = true;
    const float angle = GetAngle(_initialOrbitUp);
    // Only the wrap at the end of a round drops the angle by more than 100 degrees, for example
    // from 355 to 3. Small steps back leave the circle open.
    if (angle < _prevDrawAngle - 100.0f) {
        _isDrawingOrbitPath = false;
        _circleComplete = true;
        for (const auto& ref : orbitDots)
            if (OrbitDot* dot = ref.get()) dot->SetOrbitValue(1.0f);
        return;
    }
    const float remaining = 360.0f - angle;
    for (const auto& ref : orbitDots) {
        OrbitDot* dot = ref.get();
        if (!dot) continue;
        // Distance of the dot behind the starting angle, wrapped into 0 to 360: start 10 and dot
        // 50 give 320. At a sweep of 180 degrees that is 320 / 180, clamped to 1, so the dot is on
        // the ring, while a dot 45 behind stands at 0.25.
        const float behind = Engine::Mathf::Repeat(_initialOrbitAngle - dot->OrbitAngle(), 360.0f);
        dot->SetOrbitValue(remaining == 0.0f ? 0.0f : Engine::Mathf::Clamp01(behind / remaining));
    }
    _prevDrawAngle = angle;
}

void OrbitSun::ZoomFromPlanetSelect() {
    for (const auto& ref : orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedIdle(2.0f);
}

void OrbitSun::ZoomToSunInfo() {
    for (const auto& ref : orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedAwayFromCenter(2.0f);
}

void OrbitSun::SetZoomFromSunInfo() {
    for (const auto& ref : orbitDots)
        if (OrbitDot* dot = ref.get()) dot->SetZoomedIdle(1.5f);
}

void OrbitSun::Rotate(Engine::Vector2 rotation) {
    _rotateAmount = 1.0f;
    _rotateAmountTarget = 1.0f;
    _currentRotation = rotation * rotateWeight;
}

void OrbitSun::ResetRotation() {
    // Only the target changes; LateUpdate does the easing. After a RotateTo the ring is still
    // paused, so nothing eases until SetRotationPaused(false) is called.
    _rotateAmountTarget = 0.0f;
    if (SunObject* sun = _sunObject.get()) sun->SetOrbitPaused(false);
}

void OrbitSun::RotateTo(const Quaternion& rotation, float amount) {
    if (SunObject* sun = _sunObject.get()) sun->SetOrbitPaused(true);
    // Without the pause LateUpdate would write its own rotation every frame and fight the tween.
    _rotationIsPaused = true;
    // Full amount, so that after the pause LateUpdate goes on from the rotation reached here and
    // does not pull it straight toward identity.
    _rotateAmount = 1.0f;
    _rotateAmountTarget = 1.0f;
    const Quaternion start = transform()->localRotation();
    // The end point is fixed once, from the rotation at the time of the call: weight 0.8 and
    // amount 0.5 go 0.4 of the way. A product above 1 would go past the given rotation, since this
    // blend is not clamped.
    const Quaternion target = Quaternion::LerpUnclamped(start, rotation, rotateWeight * amount);
    Engine::Ref<OrbitSun> self(this);
    Heddlow::Utilities::Ticker::Tween(0.75f, &Heddlow::Utilities::Easing::SineEaseInOut, [self, start, target](float t) {
        if (OrbitSun* ring = self.get()) ring->transform()->SetLocalRotation(Quaternion::Lerp(start, target, t));
    });
}

void OrbitSun::PushDots(Engine::Vector2 getSunScreenPosition, int pushAmount, int pushDistance, float pushDuration) {
    for (const auto& ref : orbitDots)
        if (OrbitDot* dot = ref.get()) dot->Push(getSunScreenPosition, float(pushAmount), float(pushDistance), pushDuration);
}

void OrbitSun::DebugCreateDots() {
    const SunObject* sun = _sunObject.get();
    // The fraction is cut off, so a distance of 12.4 adds 24 dots.
    const int count = sun ? int(2.0f * sun->orbitDistance) : 0;
    for (int i = 0; i < count; ++i) orbitDots.emplace_back(MakeDot());
}

void OrbitSun::Update() {
    _deltaTime += Engine::Time::deltaTime();
    // The sun's index staggers the work: suns 0 and 2 step on even frames, sun 1 on odd ones.
    if ((Engine::Time::frameCount() + _updateOffset) % 2 != 0) return;
    for (const auto& ref : orbitDots)
        if (OrbitDot* dot = ref.get()) dot->DoUpdate(_deltaTime);
    _deltaTime = 0.0f;
}

void OrbitSun::LateUpdate() {
    if (_rotationIsPaused) return;
    const Engine::Camera* camera = GameCamera();
    if (!camera) return;
    const Engine::Transform* eye = camera->transform();
    const Quaternion turned = Quaternion::AngleAxis(_currentRotation.x, eye->up()) *
                              Quaternion::AngleAxis(_currentRotation.y, -eye->right()) * transform()->localRotation();
    // An amount of 1 keeps the whole turned rotation, and lower amounts draw it toward identity a
    // little more each frame.
    transform()->SetLocalRotation(Quaternion::SlerpUnclamped(Quaternion::identity, turned, _rotateAmount));
    _rotateAmount = Engine::Mathf::MoveTowards(_rotateAmount, _rotateAmountTarget,
                                               Engine::Time::deltaTime() * 0.125f * rotateWeight);
    DrawOrbitPath();
}

}  // namespace Zephyn
