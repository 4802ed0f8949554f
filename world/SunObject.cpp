/*
 * Drives one sun marker in the galaxy view, from set-up through unlocking and picking to orbiting.
 * Init comes first, since it fixes the radius, angle and depth from which the idle position is
 * computed. Timed changes run as tweens on trackers split by purpose; scale changes, flights and
 * pushes share one and stop whatever it was running. The step callbacks hold a Ref and check it
 * each time, because the sun may be gone by then. The per-frame update moves the holder only in
 * orbit and while not focused, hidden or paused, so it does not fight the flights.
 */
#include "world/SunObject.h"

#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyObject.h"
#include "world/OrbitSun.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::SunObject)

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

// Every sun's colour fade writes through this one block: each step sets the colour and applies it
// at once, so sharing it between suns fading together is harmless.
Engine::MaterialPropertyBlock& SharedBlock() {
    static Engine::MaterialPropertyBlock block;
    return block;
}

int BaseColorId() {
    // Resolved once, so the fade steps reuse the id instead of looking the name up each time.
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

const Color kLockedGrey{0.5f, 0.5f, 0.5f, 1.0f};

ProgressHandler* Progress() { return ProgressHandler::Instance(); }

// Asks GetSunSystemCompleted, not the SunSystemIsCompleted call behind IsCompleted, which may
// register a completion and save. Missing data or a missing store counts as not completed.
bool SystemCompleted(const SunSystemDataObject* data) {
    ProgressHandler* progress = Progress();
    return data && progress && progress->GetSunSystemCompleted(data->systemID);
}

bool Landscape() { return UI::UIHandler::IsLandScape(); }

Vector3 Uniform(float s) { return {s, s, s}; }

}  // namespace

bool SunObject::IsCompleted() const {
    const SunSystemDataObject* data = sunSystemData.get();
    ProgressHandler* progress = Progress();
    return data && progress && progress->SunSystemIsCompleted(data->systemID);
}

bool SunObject::IsUnlocked() const {
    const SunSystemDataObject* data = sunSystemData.get();
    if (!data) return false;
    // Checked before the requirements, so any authored on the first system have no effect here.
    if (data->systemID == FirstSunSystemID) return true;
    if (data->requiredToUnlock.empty()) return true;
    for (const RequiredSunData& required : data->requiredToUnlock) {
        const SunSystemDataObject* needed = required.sunDataObject.get();
        if (needed && !SystemCompleted(needed)) return false;
    }
    ProgressHandler* progress = Progress();
    // Reached only when a non-empty requirement list is met. A sun that requires just system B
    // therefore still waits for the first system too, and without a store it stays closed.
    return progress && progress->GetSunSystemCompleted(FirstSunSystemID);
}

// The pointer leads into the data asset's own list, so it is good only while that asset lives and
// the list is unchanged. Null also comes back for a sun without data, and when only the first
// system is still missing, so null alone does not mean IsUnlocked.
const SunObject::RequiredSunData* SunObject::GetRequiredSystemsToUnlock() const {
    const SunSystemDataObject* data = sunSystemData.get();
    if (!data) return nullptr;
    for (const RequiredSunData& required : data->requiredToUnlock) {
        const SunSystemDataObject* needed = required.sunDataObject.get();
        if (needed && !SystemCompleted(needed)) return &required;
    }
    return nullptr;
}

Vector3 SunObject::GetLockedScale() const { return Uniform(Landscape() ? 8.0f : 6.0f); }

Vector3 SunObject::GetUnlockedScale() const { return Uniform(Landscape() ? 15.0f : 10.0f); }

Vector3 SunObject::GetIdleScale() const {
    // In landscape a sun shown unlocked and selected gets 15 * 2 = 30, a locked and selected one 8
    // * 2 = 16.
    const Vector3 size = _isUnlocked || _isCompleted ? GetUnlockedScale() : GetLockedScale();
    return _isSelected ? size * 2.0f : size;
}

Vector3 SunObject::GetLocalIdlePosition() const {
    const float radians = _currentAngle * Engine::Mathf::Deg2Rad;
    // Angle 0 lies to the right and 90 straight up: a radius of 10 at 90 degrees gives (0, 10, 0)
    // in orbit. The camera's local rotation then tilts that circle into the view plane.
    const Vector3 point(orbitDistance * std::cos(radians), orbitDistance * std::sin(radians), _isInOrbit ? 0.0f : _depth);
    const Engine::Camera* camera = GameCamera();
    return camera ? camera->transform()->localRotation() * point : point;
}

Vector2 SunObject::GetSunScreenPosition() const {
    const Engine::Camera* camera = GameCamera();
    const Engine::GameObject* holder = sunGFXHolder.get();
    // A missing holder answers zero as well, which a caller cannot tell from a sun projected onto
    // the screen origin.
    if (!camera || !holder) return Vector2();
    const Vector3 screen = camera->WorldToScreenPoint(holder->transform()->position());
    return {screen.x, screen.y};
}

void SunObject::Init(int index) {
    _index = index;
    GameHandler* root = GameHandler::UnsafeInstance();
    // Sun 0 sits at the centre distance and each further one a step out: step 5, centre distance
    // 20 and index 3 give 5 * 3 + 20 = 35. Without a current galaxy the authored orbitDistance
    // stays.
    if (const GalaxyObject* galaxy = root ? root->CurrentGalaxy() : nullptr)
        orbitDistance = galaxy->GetOrbitDistance() * float(index) + galaxy->GetCenterDistance();
    // Depth before angle: the order of the draws is what makes a seeded galaxy repeat.
    _depth = float(Engine::Random::Range(-50, 50));
    _currentAngle = float(Engine::Random::Range(0, 360));
    // Both results are dropped; the calls build the shared block and try to cache the camera ahead
    // of first use.
    SharedBlock();
    GameCamera();
    SetScaleAndColor(false);
    _currentOrbitSpeed = initialOrbitSpeed;
    // Overrides the idle size set just above, which would be the unlocked one if the sun were
    // already marked completed.
    SetScale(GetLockedScale());
    // The ring comes after radius, angle and speed are set, so it can read them from the sun.
    if (OrbitSun* ring = orbitSun.get()) ring->Init(this, index);
    _orbitIsPaused = true;
}

void SunObject::SetUnlocked(float delay) {
    // A sun whose data asset is missing can never be entered, so it keeps the locked look.
    if (_isUnlocked || !sunSystemData.get()) return;
    // Approximately also sends tiny positive delays down the immediate path.
    if (delay <= 0.0f || Engine::Mathf::Approximately(delay, 0.0f)) {
        _isUnlocked = true;
        SetScaleAndColor(false);
        return;
    }
    // A second call during the wait replaces the first, so the delay starts over.
    UnlockTracker().Stop();
    Engine::Ref<SunObject> self(this);
    UnlockTracker().DelayedAction(delay, [self] {
        SunObject* sun = self.get();
        if (!sun) return;
        sun->_isUnlocked = true;
        sun->_isSelectable = true;
        // A focused sun takes the flags only. The animated scale below would stop its flight,
        // which runs on the same size tracker.
        if (sun->_isFocused) return;
        GameHandler* root = GameHandler::UnsafeInstance();
        Heddlow::StateMachine::StateBase* state = root ? root->GetCurrentState() : nullptr;
        // Sound and haptics belong to the sun selection state; in other states the look changes
        // silently.
        if (state && state->IsA<StateSunSelect>()) {
            if (AudioSystem::AudioEventTrigger* sound = sun->audioEventUnlock.get()) sound->OnPlay(sun->gameObject());
            Engine::Haptics::SoftImpact();
        }
        sun->SetScaleAndColor(true);
    });
}

Engine::Material* SunObject::FinalMaterial() const {
    // The unlocked look comes from the system's data asset, the locked one from the sun itself.
    if (_isUnlocked) {
        const SunSystemDataObject* data = sunSystemData.get();
        return data ? data->unlockedSunMaterial.get() : nullptr;
    }
    return sunColorLockedMaterial.get();
}

void SunObject::SetSunColor(bool animate) {
    Engine::Renderer* body = sunRenderer.get();
    if (!animate) {
        if (body) body->SetSharedMaterial(FinalMaterial());
        return;
    }
    ColorTracker().Stop();
    const Engine::Material* current = body ? body->sharedMaterial() : nullptr;
    // Read before the transition material replaces the current one, so the fade starts from the
    // colour on show. Without a material it starts from transparent black.
    const Color start = current ? current->color() : Color(0, 0, 0, 0);
    const SunSystemDataObject* data = sunSystemData.get();
    _sunColor = _isUnlocked ? (data ? data->defaultSunColor : Color::white) : kLockedGrey;
    // The transition material can be shared between suns, so the changing colour goes into a
    // property block on the renderer and not into the material.
    if (body) body->SetSharedMaterial(sunColorTransitionMaterial.get());
    Engine::Ref<SunObject> self(this);
    const Color target = _sunColor;
    ColorTracker().Tween(
        1.0f,
        [self, start, target](float t) {
            SunObject* sun = self.get();
            if (!sun) return;
            Engine::MaterialPropertyBlock& block = SharedBlock();
            block.SetColor(BaseColorId(), Color::Lerp(start, target, t));
            if (Engine::Renderer* r = sun->sunRenderer.get()) r->SetPropertyBlock(block);
            if (Engine::Renderer* r = sun->sunBackgroundRenderer.get()) r->SetPropertyBlock(block);
        },
        [self] {
            SunObject* sun = self.get();
            if (!sun) return;
            if (Engine::Renderer* r = sun->sunRenderer.get()) {
                r->SetSharedMaterial(sun->FinalMaterial());
                // The empty block drops the _BaseColor override, which would otherwise keep
                // tinting the final material. The background renderer gets no new material and
                // keeps its block, so the glow holds the target colour.
                r->SetPropertyBlock(Engine::MaterialPropertyBlock());
            }
        });
}

// Tween steps call this overload, so it must not stop the size tracker itself.
void SunObject::SetScale(const Vector3& size) {
    if (Engine::GameObject* body = sunGFX.get()) body->transform()->SetLocalScale(size);
}

void SunObject::SetScale(const Vector3& size, bool animate) {
    if (!animate) {
        SetScale(size);
        return;
    }
    Engine::GameObject* body = sunGFX.get();
    if (!body) return;
    SizeTracker().Stop();
    // Read after the stop, so the new tween carries on from the size the last one left.
    const Vector3 from = body->transform()->localScale();
    Engine::Ref<SunObject> self(this);
    SizeTracker().Tween(0.5f, Easing::BounceEaseOut, [self, from, size](float t) {
        if (SunObject* sun = self.get()) sun->SetScale(Vector3::LerpUnclamped(from, size, t));
    });
}

void SunObject::SetScaleAndColor(bool animate) {
    SetScale(GetIdleScale(), animate);
    SetSunColor(animate);
}

void SunObject::SetFocus(bool state, std::function<void()> callback) {
    // Cleared by OnEnter and ExplosionDone. While it is set, UpdatePosition leaves the holder to
    // the flight.
    if (state) _isFocused = true;
    VictoryLapTracker().Stop();
    Engine::Camera* camera = GameCamera();
    Vector3 targetPosition = GetLocalIdlePosition();
    Vector3 targetSize = GetIdleScale();
    if (state) {
        if (camera) {
            const Engine::Transform* eye = camera->transform();
            // A point 50 units in front of the camera, converted to the sun's space because the
            // holder is placed by local position.
            targetPosition = transform()->InverseTransformPoint(eye->position() + eye->forward() * 50.0f);
            const float aspect = float(Engine::Screen::width()) / float(Engine::Screen::height());
            // The orthographic size is half the visible height: size 5 at an aspect of 1.6 shows
            // 1.6 * 2 * 5 = 16 units across.
            const float visibleWidth = aspect * 2.0f * camera->orthographicSize;
            const UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
            const float canvasScale = ui ? ui->CanvasScale() : 0.0f;
            // Without a layout there is no canvas to size against; the sun keeps its idle size.
            if (canvasScale > 0.0f) {
                float size = 0.0f;
                if (Landscape()) {
                    // A visible width of 16 and a canvas scale of 1600 give 16 * 800 / 1600 = 8.
                    size = visibleWidth * 800.0f / canvasScale;
                } else {
                    const float blend = Engine::Mathf::Clamp01(ui->CanvasHeightWidthFactor());
                    // Width divided by aspect is the visible height, so the factor blends from
                    // width at 0 to height at 1. Width 9, aspect 0.5 and factor 0.5 give 13.5; at
                    // a canvas scale of 1300 the size is 13.5 * 650 / 1300 = 6.75.
                    size = Engine::Mathf::Lerp(visibleWidth, visibleWidth / aspect, blend) * 650.0f / canvasScale;
                }
                targetSize = Uniform(size);
            }
        }
    } else {
        Engine::Debug::Log(targetSize.ToString());
    }
    SizeTracker().Stop();
    Engine::GameObject* holder = sunGFXHolder.get();
    Engine::GameObject* body = sunGFX.get();
    // Start values are taken from the present transforms, so a flight begun in the middle of
    // another animation continues without a jump.
    const Vector3 fromPosition = holder ? holder->transform()->localPosition() : Vector3();
    const Vector3 fromSize = body ? body->transform()->localScale() : Vector3();
    Engine::Ref<SunObject> self(this);
    SizeTracker().Tween(
        0.75f, Easing::SineEaseOut,
        [self, fromPosition, targetPosition, fromSize, targetSize](float t) {
            SunObject* sun = self.get();
            if (!sun) return;
            sun->SetPosition(Vector3::LerpUnclamped(fromPosition, targetPosition, t));
            sun->SetScale(Vector3::LerpUnclamped(fromSize, targetSize, t));
        },
        [callback = std::move(callback)] {
            if (callback) callback();
        });
}

void SunObject::SetHidden(bool state) {
    if (!state) return;
    _isHidden = true;
    VictoryLapTracker().Stop();
    Engine::GameObject* holder = sunGFXHolder.get();
    if (!holder) return;
    // The push keeps the direction from the centre and changes only the distance: in landscape (3,
    // 4, 0) goes to (0.6, 0.8, 0) * 800 = (480, 640, 0).
    const Vector3 from = holder->transform()->localPosition();
    // Vector3::Normalize answers zero for a point within 1e-5 of the centre, which sends it to the
    // origin.
    const Vector3 to = Vector3::Normalize(from) * (Landscape() ? 800.0f : 300.0f);
    // On the size tracker, so that a focus started before the push ends takes over cleanly.
    SizeTracker().Stop();
    Engine::Ref<SunObject> self(this);
    SizeTracker().Tween(0.5f, Easing::SineEaseOut, [self, from, to](float t) {
        if (SunObject* sun = self.get()) sun->SetPosition(Vector3::LerpUnclamped(from, to, t));
    });
}

void SunObject::OnEnter() {
    // Both flags must be down, and the orbit running, before UpdatePosition below, which otherwise
    // returns without placing the sun.
    _isFocused = false;
    _isHidden = false;
    SetScale(GetIdleScale());
    if (IsCompleted()) {
        _isInOrbit = true;
        _orbitIsPaused = false;
        UpdatePosition();
        DoVictoryLap();
        if (OrbitSun* ring = orbitSun.get()) ring->BeginOrbit();
    }
}

void SunObject::ExplosionDone() {
    _isFocused = false;
    _isHidden = false;
    if (IsCompleted()) {
        _isInOrbit = true;
        _orbitIsPaused = false;
        UpdatePosition();
        DoVictoryLap();
        if (OrbitSun* ring = orbitSun.get()) ring->BeginOrbit();
    } else {
        // With the flag down the per-frame update skips this sun, and its idle position uses the
        // random depth.
        _isInOrbit = false;
    }
    // Runs for finished and unfinished suns alike, since the target colour depends on _isUnlocked
    // and not on completion.
    SetSunColor(true);
}

void SunObject::DoVictoryLap() {
    // The flag is raised by the completion callback, not at the start of the lap.
    if (_didVictoryLap) return;
    if (AudioSystem::AudioEventTrigger* sound = audioVictoryLap.get()) sound->OnPlay(gameObject());
    _doingVictoryLap = true;
    _isSelectable = false;
    Engine::Ref<SunObject> self(this);
    VictoryLapTracker().Tween(
        5.0f,
        [self](float t) {
            // A base speed of 10 and a curve value of 0.5 give 10 + 200 * 0.5 = 110 degrees per
            // second. The completion callback does not reset the speed, so the curve has to end at
            // 0 for the orbit to settle at its initial speed.
            if (SunObject* sun = self.get())
                sun->_currentOrbitSpeed =
                    sun->initialOrbitSpeed + 200.0f * Engine::Mathf::Clamp01(sun->victoryLapCurve.Evaluate(t));
        },
        [self] {
            SunObject* sun = self.get();
            if (!sun) return;
            sun->_isSelectable = true;
            sun->_didVictoryLap = true;
            sun->_doingVictoryLap = false;
        });
}

void SunObject::UpdatePosition() {
    if (!GameCamera() || !_isInOrbit || _isFocused || _isHidden || _orbitIsPaused) return;
    // At speed 30 a frame of 0.02 s turns the sun by 0.6 degrees. The angle is not wrapped and
    // runs on below zero, which sine and cosine accept.
    if (IsCompleted()) _currentAngle -= Engine::Time::deltaTime() * _currentOrbitSpeed;
    SetPosition(GetLocalIdlePosition());
}

void SunObject::SetPosition(const Vector3& local) {
    // Moves the holder only. Bounce offsets the body inside it, so orbit and bounce can run
    // together.
    if (Engine::GameObject* holder = sunGFXHolder.get()) holder->transform()->SetLocalPosition(local);
}

void SunObject::Bounce(const Vector2& direction, float distance, float duration, const Engine::AnimationCurve* curve) {
    Engine::GameObject* body = sunGFX.get();
    if (!body) return;
    const Engine::Camera* camera = GameCamera();
    Vector3 along(direction.x, direction.y, 0.0f);
    if (camera) along = camera->transform()->localRotation() * along;
    // Normalizing makes distance alone set the reach, whatever the length of direction; a zero
    // direction gives no offset.
    const Vector3 target = Vector3::Normalize(along) * distance;
    SelectTracker().Stop();
    Engine::Ref<SunObject> self(this);
    // The curve is captured as a raw pointer and read at each step, so it must live as long as the
    // tween. The callers pass members of this same sun, and the step checks the sun before reading
    // it.
    SelectTracker().Tween(duration, [self, target, curve](float t) {
        SunObject* sun = self.get();
        Engine::GameObject* gfx = sun ? sun->sunGFX.get() : nullptr;
        // The offset is set, not added, so the body comes back to the holder's centre only if the
        // curve ends at 0.
        if (gfx) gfx->transform()->SetLocalPosition(target * Engine::Mathf::Clamp01(curve->Evaluate(t)));
    });
}

void SunObject::SetSelected(const Vector2& direction) {
    if (!GameManager::InControllerMode()) return;
    // Set before the scale call, because GetIdleScale doubles the size only while this flag is up.
    _isSelected = true;
    Bounce(direction, 6.0f, 0.5f, &selectBounceCurve);
    SetScale(GetIdleScale());
    if (Engine::VisualEffect* sparkle = selectedParticles.get()) sparkle->SetBool("IsSelected", true);
}

void SunObject::DeSelect() {
    _isSelected = false;
    SetScale(GetIdleScale());
    if (Engine::VisualEffect* sparkle = selectedParticles.get()) sparkle->SetBool("IsSelected", false);
}

void SunObject::DeSelect(const Vector2& direction, bool staySelected) {
    _isSelected = false;
    if (direction != Vector2()) Bounce(direction, 10.0f, 0.85f, &deSelectCurve);
    // With staySelected the flag is already down while the body keeps its doubled size, so the
    // next use of GetIdleScale brings back the single size.
    if (!staySelected) DeSelect();
}

void SunObject::Bump() {
    // Works on the sun's own transform and not on sunGFX, so a tap does not disturb the size
    // tracker's animations.
    const Vector3 rest = transform()->localScale();
    const Vector3 from = rest * 1.125f;
    Engine::Ref<SunObject> self(this);
    Ticker::Tween(0.5f, [self, from, rest](float t) {
        if (SunObject* sun = self.get()) sun->transform()->SetLocalScale(Vector3::LerpUnclamped(from, rest, t));
    });
}

void SunObject::Start() { GameCamera(); }

void SunObject::LateUpdate() { UpdatePosition(); }

Engine::Camera* SunObject::GameCamera() const {
    // The cached camera serves while its Ref resolves. Once it is gone, or if there was no
    // controller yet, each call asks the controller again, so null is a possible answer.
    if (Engine::Camera* camera = _camera.get()) return camera;
    CameraController* controller = CameraController::Instance();
    _camera = controller ? controller->Camera() : nullptr;
    return _camera.get();
}

SunObject::Tracker& SunObject::ColorTracker() {
    // Built on first use and not reset afterwards, so the returned reference holds for the sun's
    // lifetime.
    if (!_colorTracker) _colorTracker.emplace("ColorFadeTick " + ToString());
    return *_colorTracker;
}

SunObject::Tracker& SunObject::SelectTracker() {
    if (!_selectTracker) _selectTracker.emplace("SelectTick " + ToString());
    return *_selectTracker;
}

SunObject::Tracker& SunObject::SizeTracker() {
    // One tracker for scale changes, flights and pushes: each stops it before starting, so two
    // never write the holder or body at once.
    if (!_sizeTracker) _sizeTracker.emplace();
    return *_sizeTracker;
}

SunObject::Tracker& SunObject::UnlockTracker() {
    if (!_unlockTracker) _unlockTracker.emplace();
    return *_unlockTracker;
}

SunObject::Tracker& SunObject::VictoryLapTracker() {
    // Apart from the size tracker, so a scale change does not cut the lap short; SetFocus and
    // SetHidden stop it explicitly.
    if (!_victoryLapTracker) _victoryLapTracker.emplace();
    return *_victoryLapTracker;
}

}  // namespace Zephyn
