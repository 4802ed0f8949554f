// The planet's looks in the sun-system view: reveals, focus and hiding for the preview, the return
// from a planet, the un-explode into the sun, the victory lap and the controller selection bounce.
#include "audio/AudioEventTrigger.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/input/GameManager.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"

namespace Zephyn {

using Engine::Quaternion;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

// A spin about axis at degreesPerSecond for this frame.
void Spin(Engine::Transform* t, const Vector3& axis, float degreesPerSecond) {
    // The axis is fixed in world space, so the spin keeps its direction however far the planet has
    // already turned.
    t->Rotate(axis, degreesPerSecond * Engine::Time::deltaTime(), Engine::Space::World);
}

}  // namespace

// Created on first use, then kept for the planet's later tweens.
Ticker::Tracker& Planet::ZoomTracker() {
    if (!_zoomAnimationTracker) _zoomAnimationTracker.emplace("Planet zoom");
    return *_zoomAnimationTracker;
}

// Separate from the zoom tracker, so a reveal that is still waiting and a tween that is already
// running can be stopped independently.
Ticker::Tracker& Planet::DelayedTracker() {
    if (!_delayedAnimationTracker) _delayedAnimationTracker.emplace("Planet delayed");
    return *_delayedAnimationTracker;
}

// Call this before StartZoomTween and before raising any flags for the new tween: StartZoomTween
// does not clear what the replaced tween left set, and a later call here could clear the new
// flags.
void Planet::StopZoomTracker() {
    ZoomTracker().Stop(false);
    // The stopped tween still takes one last step but never reaches its end, so what it would have
    // cleared there is cleared now, before the caller's own tween raises its flags.
    switch (_zoomTween) {
        case ZoomTween::ZoomOut: _zoomingOut = false; break;
        case ZoomTween::UnExplode: _isExploding = false; break;
        case ZoomTween::Reveal:
            _isExploding = false;
            _isAnimating = false;
            break;
        case ZoomTween::RevealFromZoomed:
        case ZoomTween::FocusOn: _isAnimating = false; break;
        // A planet counts as focused until its way back has ended, so cutting that way short must
        // drop the focus here.
        case ZoomTween::FocusOff:
            _isFocused = false;
            _isAnimating = false;
            break;
        // Likewise, the planet stays marked hidden until it is back, and an interrupted return
        // ends that state here.
        case ZoomTween::Unhide:
            _isAnimating = false;
            _isHidden = false;
            break;
        // These kinds leave no flag for their end to clear. A Hide that is cut short keeps
        // _isHidden, which was set at its start.
        case ZoomTween::None:
        case ZoomTween::Bump:
        case ZoomTween::Hide:
        case ZoomTween::Select: break;
    }
    _zoomTween = ZoomTween::None;
    // Outdates the stopped tween's callbacks at once, even when no new tween follows.
    ++_zoomTweenSerial;
}

void Planet::StopDelayedTracker() {
    DelayedTracker().Stop(false);
    // Set between RevealFromSunSelect and the start of its tween. In that gap the flags are
    // already up, but no zoom tween exists through which StopZoomTracker could lower them.
    if (_revealPending) {
        _revealPending = false;
        _isExploding = false;
        _isAnimating = false;
    }
}

void Planet::StartZoomTween(ZoomTween kind, float duration, Ticker::EasingFunction easing, Ticker::UpdateCallback onUpdate,
                            Ticker::Callback onDone) {
    _zoomTween = kind;
    // If a bump runs as number 5, stopping it makes the number 6 and the next tween takes 7. The
    // bump's late callbacks still compare 5 with 7 and do nothing.
    const uint64_t serial = ++_zoomTweenSerial;
    Engine::Ref<Planet> self(this);
    // A stopped tween takes one more step; it must not write over what its successor set.
    auto update = [self, serial, step = std::move(onUpdate)](float t) {
        Planet* planet = self.get();
        if (planet && planet->_zoomTweenSerial == serial && step) step(t);
    };
    ZoomTracker().Tween(duration, std::move(easing), std::move(update), [self, serial, done = std::move(onDone)] {
        Planet* planet = self.get();
        if (!planet) return;
        // A stop that lands on the last step still ends the tween; its successor owns the planet.
        if (planet->_zoomTweenSerial != serial) return;
        // Cleared before done runs, so that a tween started from within done keeps its own kind.
        planet->_zoomTween = ZoomTween::None;
        if (done) done();
    });
}

// Grows towards 1.1 times the scale found at the start; a curve value of 0.5 gives 1.05 times. No
// end step restores the scale, so the size the planet is left with follows from the curve's last
// value.
void Planet::Bump() {
    StopZoomTracker();
    const Vector3 from = transform()->localScale();
    Engine::Ref<Planet> self(this);
    StartZoomTween(ZoomTween::Bump, 1.0f, {}, [self, from](float t) {
        Planet* planet = self.get();
        if (!planet) return;
        const float k = Engine::Mathf::Clamp01(planet->bumpCurve.Evaluate(t));
        planet->transform()->SetLocalScale(Vector3::Lerp(from, from * 1.1f, k));
    }, {});
}

void Planet::HandleZoomOutPosition() {
    StopZoomTracker();
    _zoomingOut = true;
    Engine::Transform* holder = HolderTransform();
    const Vector3 fromPosition = holder ? holder->localPosition() : Vector3::zero;
    const Vector3 fromScale = transform()->localScale();
    Engine::Ref<Planet> self(this);
    StartZoomTween(
        ZoomTween::ZoomOut, 0.75f, &Easing::SineEaseOut,
        [self, fromPosition, fromScale](float t) {
            Planet* planet = self.get();
            if (!planet) return;
            // The idle position and the resting scale are asked for again at each step, so the
            // tween still arrives correctly if they change on the way.
            const Vector3 idle = planet->GetIdlePosition();
            if (Engine::Transform* h = planet->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(fromPosition, idle, t));
            planet->transform()->SetLocalScale(Vector3::Lerp(fromScale, planet->GetCurrentScale(), t));
        },
        [self] {
            if (Planet* planet = self.get()) planet->_zoomingOut = false;
        });
}

void Planet::UnExplode() {
    SetPlanetActive(false);
    StopZoomTracker();
    // While this is set, SetFocused and SetHidden return without doing anything, so neither can
    // break into the move.
    _isExploding = true;
    Engine::Transform* holder = HolderTransform();
    const Vector3 from = holder ? holder->localPosition() : Vector3::zero;
    Engine::Ref<Planet> self(this);
    StartZoomTween(
        ZoomTween::UnExplode, 0.5f, &Easing::SineEaseIn,
        [self, from](float t) {
            if (Planet* planet = self.get())
                if (Engine::Transform* h = planet->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(from, Vector3::zero, t));
        },
        [self] {
            Planet* planet = self.get();
            if (!planet) return;
            // Paths and ring go only once the planet has reached the centre, so they remain during
            // the move.
            planet->HidePlanet();
            planet->_isExploding = false;
        });
}

void Planet::Show() {
    _isHidden = false;
    if (Zephyn::OrbitPlanet* orbit = _orbitPlanet.get()) orbit->Show();
    gameObject()->SetActive(true);
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzlePathDrawer* drawer = puzzle->PuzzlePathDrawer()) drawer->Show();
}

// Not the full opposite of Show: _isHidden and the planet's own object stay as they are.
void Planet::HidePlanet() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzlePathDrawer* drawer = puzzle->PuzzlePathDrawer()) drawer->Hide();
    if (Zephyn::OrbitPlanet* orbit = _orbitPlanet.get()) orbit->Hide();
}

void Planet::SetIsRendering(bool state) {
    if (Zephyn::OrbitPlanet* orbit = _orbitPlanet.get()) orbit->gameObject()->SetActive(state);
}

// Works in two stages: the planet is first placed tiny at the centre with its flags raised, then
// after a random wait a tween carries it out to its idle position. OnPlanetRevealed finishes the
// job.
void Planet::RevealFromSunSelect() {
    Show();
    if (Engine::Transform* holder = HolderTransform()) holder->SetLocalPosition(Vector3::zero);
    transform()->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
    // Has to come before the flags are raised: with an earlier reveal still waiting, this call
    // would clear them again.
    StopDelayedTracker();
    _isHidden = false;
    _isSelectable = false;
    _isExploding = true;
    _isFocused = false;
    _isAnimating = true;
    // Stays paused after the reveal unless OnPlanetRevealed finds the planet fully completed and
    // the planet selection on screen.
    if (CurrentPlanetIsThis()) _orbitIsPaused = true;
    _revealPending = true;
    Engine::Ref<Planet> self(this);
    // Each planet draws its own wait, so planets revealed together set off at different moments.
    DelayedTracker().DelayedAction(Engine::Random::Range(0.6f, 1.2f), [self] {
        Planet* planet = self.get();
        if (!planet) return;
        planet->_revealPending = false;
        // Another tween may have started during the wait, and stopping it can clear the two flags
        // raised beforehand. That is why they are raised again right after.
        planet->StopZoomTracker();
        planet->_isExploding = true;
        planet->_isAnimating = true;
        const Vector3 axis = Engine::Random::onUnitSphere();
        planet->StartZoomTween(
            ZoomTween::Reveal, 1.0f, &Easing::SineEaseOut,
            [self, axis](float t) {
                Planet* p = self.get();
                if (!p) return;
                const Vector3 idle = p->GetIdlePosition();
                if (Engine::Transform* h = p->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(Vector3::zero, idle, t));
                p->transform()->SetLocalScale(Vector3::Lerp(Vector3(0.1f, 0.1f, 0.1f), p->GetCurrentScale(), t));
                // The spin slows as the planet arrives: 500 degrees per second at t = 0, 250 at
                // 0.5 and none at 1.
                Spin(p->transform(), axis, 500.0f - t * 500.0f);
            },
            [self] {
                if (Planet* p = self.get()) p->OnPlanetRevealed();
            });
    });
}

// Starts at once from the planet's present place and size, without the wait and the jump to the
// centre. _isExploding is not raised here, so SetFocused and SetHidden can take over before the
// end.
void Planet::RevealFromZoomedPlanet() {
    StopZoomTracker();
    _isHidden = false;
    _isFocused = false;
    _isAnimating = true;
    if (CurrentPlanetIsThis()) _orbitIsPaused = true;
    Engine::Transform* holder = HolderTransform();
    const Vector3 fromPosition = holder ? holder->localPosition() : Vector3::zero;
    const Vector3 fromScale = transform()->localScale();
    const Vector3 axis = Engine::Random::onUnitSphere();
    Engine::Ref<Planet> self(this);
    StartZoomTween(
        ZoomTween::RevealFromZoomed, 1.0f, &Easing::SineEaseInOut,
        [self, fromPosition, fromScale, axis](float t) {
            Planet* p = self.get();
            if (!p) return;
            const Vector3 idle = p->GetIdlePosition();
            if (Engine::Transform* h = p->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(fromPosition, idle, t));
            p->transform()->SetLocalScale(Vector3::Lerp(fromScale, p->GetCurrentScale(), t));
            Spin(p->transform(), axis, 250.0f - t * 250.0f);
        },
        [self] {
            if (Planet* p = self.get()) p->OnPlanetRevealed();
        });
}

// Common end of both reveals, run only when their tween completes. A stopped reveal has its flags
// lowered by StopZoomTracker but skips the orbit, victory lap and attention updates made here.
void Planet::OnPlanetRevealed() {
    Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    if (orbit) orbit->SetRotationIsPaused(false);
    _isExploding = false;
    _isFocused = false;
    _isSelectable = true;
    _isAnimating = false;
    const bool fullyCompleted = PlanetIsFullyCompleted();
    if (orbit) orbit->UpdatePlanetIsInOrbit(fullyCompleted, false);
    if (fullyCompleted) {
        const GameHandler* root = GameHandler::UnsafeInstance();
        // The player may have moved on during the tween, so the state is checked now and not when
        // the reveal began.
        if (root && dynamic_cast<const GameStates::StatePlanetSelect*>(root->GetCurrentState())) _orbitIsPaused = false;
        if (!_didVictoryLap) DoVictoryLap();
    }
    const bool completed = PlanetIsCompleted();
    // The first planet is set assembled and broken whether completed or not, and while incomplete
    // it also asks for attention. The other planets are touched here only while incomplete.
    if (indexInSunSystem == 0) {
        SetIsAssembled(true, 0.0f);
        SetIsBroken(true, false);
        if (!completed) {
            SetNeedsAttention(true, 0.0f);
            if (PlanetCore* core = planetCore.get()) core->SetIsPulsing(true);
        }
    } else if (!completed) {
        SetIsBroken(true, false);
        _isSelectable = true;
    }
}

void Planet::DoVictoryLap() {
    // _didVictoryLap is raised only when the lap ends, so the second flag has to keep out a
    // repeated call during the three seconds before that.
    if (_didVictoryLap || _isDoingVictoryLap) return;
    if (AudioSystem::AudioEventTrigger* sound = audioVictoryLap.get()) sound->OnPlay(gameObject());
    _isSelectable = false;
    _isDoingVictoryLap = true;
    Engine::Ref<Planet> self(this);
    // Untracked: the lap drives the orbit speed, which no view tween touches.
    Ticker::Tween(
        3.0f,
        [self](float t) {
            // Computed from the initial speed at each step and not added up: a curve value of 0.5
            // gives the initial speed plus 150.
            if (Planet* p = self.get())
                p->_currentOrbitSpeed = p->_initialOrbitSpeed + 300.0f * Engine::Mathf::Clamp01(p->victoryLapCurve.Evaluate(t));
        },
        [self] {
            Planet* p = self.get();
            if (!p) return;
            p->_isDoingVictoryLap = false;
            p->_isSelectable = true;
            p->_didVictoryLap = true;
        });
}

// _isFocused rises at the start of focusing but falls only at the end of the way back. Until then
// the planet still counts as focused for the guard below.
void Planet::SetFocused(bool state) {
    if (state == _isFocused || _isExploding) return;
    if (state) SetNeedsAttention(false, 0.0f);
    StopZoomTracker();
    StopDelayedTracker();
    Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    if (orbit) orbit->SetRotationIsPaused(state);
    Engine::Ref<Planet> self(this);
    const Vector3 fromScale = transform()->localScale();
    if (state) {
        _isFocused = true;
        _isAnimating = true;
        const Vector3 axis = Engine::Random::onUnitSphere();
        StartZoomTween(
            ZoomTween::FocusOn, 2.0f, &Easing::SineEaseInOut,
            [self, fromScale, axis](float t) {
                Planet* p = self.get();
                if (!p) return;
                Spin(p->transform(), axis, 250.0f - t * 250.0f);
                // Focusing changes only size and spin. The target is scale one, whatever the
                // planet's resting scale is.
                p->transform()->SetLocalScale(Vector3::Lerp(fromScale, Vector3::one, t));
            },
            [self] {
                if (Planet* p = self.get()) p->_isAnimating = false;
            });
        return;
    }
    _isAnimating = true;
    Engine::Transform* holder = HolderTransform();
    const Vector3 fromPosition = holder ? holder->localPosition() : Vector3::zero;
    StartZoomTween(
        ZoomTween::FocusOff, 0.75f, &Easing::SineEaseInOut,
        [self, fromPosition, fromScale](float t) {
            Planet* p = self.get();
            if (!p) return;
            const Vector3 idle = p->GetIdlePosition();
            if (Engine::Transform* h = p->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(fromPosition, idle, t));
            p->transform()->SetLocalScale(Vector3::Lerp(fromScale, p->GetCurrentScale(), t));
        },
        [self] {
            Planet* p = self.get();
            if (!p) return;
            p->_isFocused = false;
            p->_isAnimating = false;
            // Left to the end, when the planet is back at its idle position.
            if (Zephyn::OrbitPlanet* o = p->_orbitPlanet.get()) o->UpdatePlanetIsInOrbit(p->PlanetIsFullyCompleted(), false);
        });
    // Runs for 1.5 seconds against 0.75 for the move, so the planet keeps turning after it has
    // arrived. Being untracked, it is not cut off by StopZoomTracker.
    const Vector3 axis = Engine::Random::onUnitSphere();
    Ticker::Tween(1.5f, &Easing::SineEaseInOut, [self, axis](float t) {
        if (Planet* p = self.get()) Spin(p->transform(), axis, 250.0f - t * 250.0f);
    });
}

void Planet::SetHidden(bool state) {
    if (state == _isHidden || _isExploding) return;
    Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    if (orbit) orbit->SetRotationIsPaused(state);
    StopDelayedTracker();
    StopZoomTracker();
    Engine::Transform* holder = HolderTransform();
    const Vector3 from = holder ? holder->localPosition() : Vector3::zero;
    Engine::Ref<Planet> self(this);
    if (state) {
        // Set before the move out but cleared only after the move back, so the planet counts as
        // hidden throughout both.
        _isHidden = true;
        Vector3 away = from.normalized();
        if (const Engine::Camera* camera = GameCamera()) away = (camera->transform()->rotation() * away).normalized();
        // The holder's offset from the centre, turned by the camera, gives the way out. With an
        // unrotated camera, a holder at (3, 4, 0) has the direction (0.6, 0.8, 0) and ends at (33,
        // 44, 0).
        const Vector3 to = from + away * 50.0f;
        StartZoomTween(
            ZoomTween::Hide, 0.75f, &Easing::SineEaseInOut,
            [self, from, to](float t) {
                if (Planet* p = self.get())
                    if (Engine::Transform* h = p->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(from, to, t));
            },
            [self] {
                // The ring's object is switched off only at the end, so it stays active while the
                // planet moves away.
                if (Planet* p = self.get())
                    if (Zephyn::OrbitPlanet* o = p->_orbitPlanet.get()) o->gameObject()->SetActive(false);
            });
        return;
    }
    _isAnimating = true;
    StartZoomTween(
        ZoomTween::Unhide, 0.75f, &Easing::SineEaseInOut,
        [self, from](float t) {
            // Hiding moved the holder and left the scale alone, so only the position has to be
            // brought back.
            Planet* p = self.get();
            if (!p) return;
            const Vector3 idle = p->GetIdlePosition();
            if (Engine::Transform* h = p->HolderTransform()) h->SetLocalPosition(Vector3::Lerp(from, idle, t));
        },
        [self] {
            Planet* p = self.get();
            if (!p) return;
            p->_isAnimating = false;
            if (Zephyn::OrbitPlanet* o = p->_orbitPlanet.get()) o->UpdatePlanetIsInOrbit(p->PlanetIsFullyCompleted(), false);
            p->_isHidden = false;
        });
}

void Planet::SetSelected(Engine::Vector2 direction) {
    if (!GameManager::InControllerMode()) return;
    Engine::Debug::Log("set selected");
    Vector3 bounce(direction.x, direction.y, 0.0f);
    // Turned by the camera's rotation, so the bounce follows the directions of the view and not
    // the world's axes.
    if (const Engine::Camera* camera = GameCamera()) bounce = camera->transform()->rotation() * bounce;
    Engine::Ref<Planet> self(this);
    // The bounce moves the planet within its holder; the scale is the zoom tracker's.
    Ticker::Tween(0.75f, [self, bounce](float t) {
        if (Planet* p = self.get())
            p->transform()->SetLocalPosition(
                Vector3::Lerp(Vector3::zero, bounce * 1.85f, Engine::Mathf::Clamp01(p->selectAnimationCurve.Evaluate(t))));
    });
    StopZoomTracker();
    const Vector3 fromScale = transform()->localScale();
    StartZoomTween(ZoomTween::Select, 0.5f, &Easing::BackEaseOut, [self, fromScale](float t) {
        // The clamp holds the scale between its start value and one, even where the back easing
        // runs past its end.
        if (Planet* p = self.get())
            p->transform()->SetLocalScale(Vector3::Lerp(fromScale, Vector3::one, Engine::Mathf::Clamp01(t)));
    }, {});
    if (Engine::VisualEffect* particles = selectedParticles.get()) particles->SetBool("IsSelected", true);
}

// The nudge back is played in either case; staySelected decides whether size and particles are
// reset as well.
void Planet::DeSelect(Engine::Vector2 direction, bool staySelected) {
    if (!GameManager::InControllerMode()) return;
    Vector3 bounce(direction.x, direction.y, 0.0f);
    if (const Engine::Camera* camera = GameCamera()) bounce = camera->transform()->rotation() * bounce;
    Engine::Ref<Planet> self(this);
    // The curve is deliberately not clamped here, so it can swing the planet past its rest point:
    // a value of -0.2 puts it a tenth of the bounce to the other side.
    Ticker::Tween(0.35f, [self, bounce](float t) {
        if (Planet* p = self.get())
            p->transform()->SetLocalPosition(
                Vector3::LerpUnclamped(Vector3::zero, bounce * 0.5f, p->deSelectAnimationCurve.Evaluate(t)));
    });
    if (staySelected) return;
    Engine::Debug::Log("deselect");
    // A selection grow still running would take the planet back up after the drop.
    if (_zoomTween == ZoomTween::Select) StopZoomTracker();
    // The resting size: a locked planet rests smaller than an unlocked one.
    transform()->SetLocalScale(GetCurrentScale());
    DeSelect();
}

// Has no check for controller mode, so the particles can also be switched off after the player has
// left that mode.
void Planet::DeSelect() {
    if (Engine::VisualEffect* particles = selectedParticles.get()) particles->SetBool("IsSelected", false);
}

// Reaches only the tracked animations. The victory lap, the selection bounces and the spin after
// losing focus run untracked and continue to their end.
void Planet::StopAnimationTrackers() {
    StopDelayedTracker();
    StopZoomTracker();
}

}  // namespace Zephyn
