/*
 * Plays the save sequence after a jam and then opens planet select or sun select. Each step works
 * in two halves: SetState zeroes the timer and lets EnterSubState store start and target poses,
 * then UpdateSubState blends between them every frame and moves on when the time is up. The path
 * is ShowRecord, RecordIdle, hover, flight to the crate, impact, crate out, Exit; only RecordIdle
 * waits for the player. The transforms must be gathered in OnEnterState before ShowRecord is set,
 * since the lerpers are built from them.
 */
#include "jam/states/StateJamModeComplete.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/XPlatInput.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "jam/crate/RecordBox.h"
#include "jam/crate/UIRecordBackDrawer.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/OrbitPlanet.h"
#include "world/OrbitSun.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/TransitionStars.h"
#include "world/VisualsManager.h"

using namespace Engine;
using Zephyn::AudioSystem::AudioEventTrigger;
using Zephyn::JamMode::JamModeHandler;

namespace Zephyn {

ZE_REGISTER(Zephyn::StateJamModeComplete)

namespace {

GameHandler* Root() { return GameHandler::UnsafeInstance(); }

Planet* CurrentPlanet() {
    const GameHandler* root = Root();
    return root ? root->CurrentPlanet() : nullptr;
}

// Curves may overshoot 0 to 1; clamping keeps positions between their two end points, so a curve
// value of 1.2 still gives the target.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Blends the rotations as quaternions, not angle by angle, so the path between two Euler triples
// need not pass through the angles in between.
Quaternion Turn(const Vector3& fromEuler, const Vector3& toEuler, float t) {
    return Quaternion::Slerp(Quaternion::Euler(fromEuler), Quaternion::Euler(toEuler), t);
}

void Play(AudioEventTrigger* trigger, GameObject* owner) {
    if (trigger) trigger->OnPlay(owner);
}

Transform* TransformOf(GameObject* object) { return object ? object->transform() : nullptr; }

}  // namespace

void StateJamModeComplete::OnEnterState() {
    Planet* planet = CurrentPlanet();
    JamModeHandler* handler = JamModeHandler::Instance();
    // What the last sequence moved belongs to its planet, not to this one.
    _currentCore.Reset();
    _sunTransform.Reset();
    _planetTransform.Reset();
    _coreTransform.Reset();
    // Without a jam set up on this planet there is nothing to save or show: saving now would write
    // an empty list over the jam file of the last planet jammed on.
    if (!planet || !handler || !handler->IsSetUp() || !handler->CurrentRecording()) {
        Debug::LogWarning("#Recorder# jam mode was not set up; nothing is saved");
        Exit();
        return;
    }
    const PlanetDataObject* data = planet->planetDataObject.get();
    // May be null, for a planet without data or instrument; the code below tests it before reading
    // covers.
    _jamObject = data ? data->jamModeInstrument : Ref<JamMode::JamModeObjectBase>();
    if (JamMode::RecordBox* box = recordBox.get()) box->Init(_jamObject.get());
    if (GameObject* canvas = canvasObject.get()) canvas->SetActive(true);

    const PlanetStyleObject* style = planet->PlanetStyleObject();
    if (JamMode::UIRecordBackDrawer* back = recordBackDrawer.get())
        back->ReadRecording(style ? style->planetCoreUnlockedColor : Color(1.0f, 1.0f, 1.0f, 1.0f), handler->CurrentRecording());

    // The first run stores the authored layout and later runs put it back, because the sequence
    // leaves the panel parented to the crate and the crate moved away. Calling Init again instead
    // would store those end poses as the authored ones.
    if (!_initialized)
        Init();
    else
        ResetObjects();

    if (VisualsManager* visuals = VisualsManager::Instance()) {
        visuals->SetSunLightDirection(Vector3(50.0f, 90.0f, 0.0f), 1.0f);
        visuals->DisableFog();
    }
    // Hidden until the hover step switches it on.
    if (GameObject* crate = recordCrateObject.get()) crate->SetActive(false);
    if (RectTransform* panel = saveJamPanel.get()) _saveRectInitialSize = panel->sizeDelta();
    if (CameraController* camera = CameraController::Instance()) camera->ChangeCameraMode(CameraController::CameraMode::None);

    _currentCore = planet->planetCore;
    const GameHandler* root = Root();
    const SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    _sunTransform = system ? TransformOf(system->sunObject.get()) : nullptr;
    _planetTransform = planet->GetPlanetHolderTransform();
    _coreTransform = _currentCore ? _currentCore->transform() : nullptr;
    if (CameraController* camera = CameraController::Instance()) {
        const auto& group = camera->jamModeJamming.CurrentGroup();
        _initialSettings.sunComposition = group.compositionSettingsSun;
        _initialSettings.planetComposition = group.compositionSettingsPlanet;
        _initialSettings.coreComposition = group.compositionSettingsCore;
    }
    _initialSettings.animationCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // Fresh blocks each time, so a jam object without a cover does not show the one from the
    // planet before.
    _materialPropertyFront = MaterialPropertyBlock();
    _materialPropertyBack = MaterialPropertyBlock();
    JamMode::JamModeObjectBase* jam = _jamObject.get();
    if (jam && jam->jamRecordCover.get())
        _materialPropertyFront.SetTexture("_BaseMap", jam->jamRecordCover.get());
    else
        Debug::Log("jam instrument cover not set");
    if (jam && jam->jamRecordCoverSpecular.get())
        _materialPropertyFront.SetTexture("_SpecGlossMap", jam->jamRecordCoverSpecular.get());
    else
        Debug::Log("jam instrument specular cover not set");
    if (Renderer* record = recordRenderer.get()) {
        // Material slot 0 takes the cover textures; slot 1 gets a block with nothing set in it.
        record->SetPropertyBlock(_materialPropertyFront, 0);
        record->SetPropertyBlock(_materialPropertyBack, 1);
    }

    // Entering this step also saves the recording, so everything it reads has to be in place by
    // now.
    SetState(States::ShowRecord);
    _skipBackIdle = handler->CurrentRecording()->events.empty();
}

void StateJamModeComplete::Init() {
    if (RectTransform* panel = saveJamPanel.get()) {
        _initialSavePanelParent = panel->transform()->parent();
        // Despite its name this holds the panel's sizeDelta, not its local scale; ResetObjects
        // writes it back the same way.
        _savePanelInitialScale = panel->sizeDelta();
    }
    if (Transform* crate = TransformOf(recordCrateObject.get())) {
        _initialRecordCrateObjectScale = crate->localScale();
        _initialRecordCrateRotation = crate->localRotation();
        _initialRecordCratePosition = crate->localPosition();
    }
    _initialized = true;
}

void StateJamModeComplete::ResetObjects() {
    if (RectTransform* panel = saveJamPanel.get()) {
        // The parent goes first: the local position and rotation below are relative to it, and
        // after an earlier run the panel still hangs under the crate.
        panel->transform()->SetParent(_initialSavePanelParent.get(), false);
        panel->SetSizeDelta(_savePanelInitialScale);
        panel->transform()->SetLocalPosition(Vector3::zero);
        panel->transform()->SetLocalRotation(Quaternion::identity);
    }
    if (Transform* crate = TransformOf(recordCrateObject.get())) {
        crate->SetLocalScale(_initialRecordCrateObjectScale);
        crate->SetLocalRotation(_initialRecordCrateRotation);
        crate->SetLocalPosition(_initialRecordCratePosition);
    }
}

void StateJamModeComplete::SetState(States newState) {
    if (int(newState) > int(States::AnimateRecordToCrateOut))
        throw ArgumentOutOfRangeException(
            "newState", Format("Specified argument was out of the range of valid values. Actual value was {0}.", int(newState)));
    _currentState = newState;
    // Zeroed before the step is entered, so its progress starts at 0. Time beyond the end of the
    // previous step is dropped, not carried over, and the new step first moves on the next frame.
    _timer = 0.0f;
    EnterSubState();
}

// Prepares a step once, on entry. Panel, crate and box may each be missing; their part is then
// skipped or replaced by a zero vector, and the steps still follow one another.
void StateJamModeComplete::EnterSubState() {
    RectTransform* panel = saveJamPanel.get();
    Transform* crate = TransformOf(recordCrateObject.get());
    JamMode::RecordBox* box = recordBox.get();
    switch (_currentState) {
        case States::ShowRecord:
            // One full screen height below the anchor: at a height of 1080 the panel rises from y
            // -1080 to 0.
            _saveJamStartPosition = Vector2(0.0f, -float(Screen::height()));
            Play(savePromptHideTrigger.get(), gameObject());
            Play(recordSpinTrigger.get(), gameObject());
            // Saved at the start of the sequence, so the recording does not depend on the player
            // going on from RecordIdle.
            if (Recorder* recorder = Recorder::Instance()) recorder->SaveRecording();
            if (CameraController* camera = CameraController::Instance()) camera->FadeInGalaxyBackground();
            // emplace replaces the lerpers of an earlier run, which were bound to another planet's
            // transforms.
            _sunLerp.emplace(_sunTransform.get(), showCoverSettings.sunComposition);
            _planetLerp.emplace(_planetTransform.get(), showCoverSettings.planetComposition);
            _coreLerp.emplace(_coreTransform.get(), showCoverSettings.coreComposition);
            _panelStartRotation = panel ? panel->transform()->localEulerAngles() : Vector3::zero;
            _panelTargetRotation = Vector3(0.0f, 180.0f, 0.0f);
            return;
        case States::AnimateRecordToCrateHover: {
            Play(recordTapTrigger.get(), gameObject());
            if (GameObject* c = recordCrateObject.get()) c->SetActive(true);
            if (panel) {
                const Vector2 anchored = panel->anchoredPosition();
                _panelInitialPosition = Vector3(anchored.x, anchored.y, 0.0f);
                const Vector2 size = panel->sizeDelta();
                // Width and height packed into a vector for the blend; the z part is not used when
                // the size is written.
                _panelInitialScale = Vector3(size.x, size.y, 0.0f);
                _panelStartRotation = panel->transform()->localEulerAngles();
            }
            // Finds a point 4 units above the record's slot, measured in the crate's own space: a
            // slot at (0, 1, 0) gives (0, 5, 0). That point goes to world space and then into the
            // space of the panel's parent, because the panel is not under the crate until the next
            // step. Without a crate or a parent the matching conversion is left out.
            Vector3 landing = (box ? box->GetRecordPosition(_jamObject.get()) : Vector3::zero) + Vector3(0.0f, 4.0f, 0.0f);
            if (crate) landing = crate->TransformPoint(landing);
            const Transform* parent = panel ? panel->transform()->parent() : nullptr;
            _panelTargetPosition = parent ? parent->InverseTransformPoint(landing) : landing;
            _panelTargetScale = Vector3(300.0f, 300.0f, 300.0f);
            _panelTargetRotation = Vector3(27.3f, -135.0f, 25.0f);
            return;
        }
        case States::AnimateRecordToCrate:
            if (Planet* planet = CurrentPlanet()) planet->StopMusic();
            if (JamModeHandler* handler = JamModeHandler::Instance()) handler->SetIsRecording(false);
            Play(recordFlyToCrateTrigger.get(), gameObject());
            _sunLerp.emplace(_sunTransform.get(), coverInCrateSettings.sunComposition);
            if (panel) {
                // The panel moves under the crate keeping its place in the world, and only then is
                // its local position read. Read before the move, the start would be in the old
                // parent's space while the target below is in the crate's.
                if (crate) panel->transform()->SetParent(crate, true);
                panel->transform()->SetLocalEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
                _panelInitialPosition = panel->transform()->localPosition();
            }
            _panelTargetPosition = box ? box->GetRecordPosition(_jamObject.get()) : Vector3::zero;
            return;
        case States::RecordToCrateImpact:
            Play(recordLandInCrateTrigger.get(), gameObject());
            if (crate) {
                _crateStartPosition = crate->localPosition();
                _crateStartRotation = crate->localEulerAngles();
            }
            // Relative to where the crate stands: from y -50 it sinks to -150. The rotation
            // target, by contrast, is absolute.
            _crateTargetPosition = _crateStartPosition + Vector3::down * 100.0f;
            _crateTargetRotation = Vector3(0.0f, 45.0f, -25.0f);
            return;
        case States::AnimateRecordToCrateOut:
            // Starts from wherever the impact step left the crate, so there is no jump between the
            // two. The target is absolute, one screen height up.
            if (crate) _crateStartPosition = crate->localPosition();
            _crateTargetPosition = Vector3(0.0f, float(Screen::height()), 0.0f);
            return;
        case States::ShowPrompt:
        case States::PromptIdle:
        case States::Return:
        case States::RecordIdle: return;
    }
}

bool StateJamModeComplete::LeavesIdle() const {
    // Exactly one finger counts as a tap; two or more at once do not leave the idle step.
    return XPlatInput::GetButtonDown(XPlatButton::Primary) ||
           XPlatInput::GetButtonDown(XPlatButton::Back) || Input::touchCount() == 1;
}

void StateJamModeComplete::OnStateUpdate(float) {
    // Advanced before the step is updated, so a step's first update already has one frame of
    // progress.
    _timer += Time::deltaTime();
    UpdateSubState();
}

void StateJamModeComplete::UpdateSubState() {
    RectTransform* panel = saveJamPanel.get();
    Transform* crate = TransformOf(recordCrateObject.get());
    switch (_currentState) {
        case States::ShowRecord: {
            // With a showRecordDuration of 2 s, a timer of 0.5 gives f = 0.25. Position uses the
            // value GetT makes of it, while the panel's turn follows its own curve from the same
            // f.
            const float f = _timer / showRecordDuration;
            const float c = showCoverSettings.GetT(f);
            for (auto* lerp : {&_sunLerp, &_planetLerp, &_coreLerp})
                if (*lerp) (*lerp)->LerpScaleAndPosition(c);
            if (panel) {
                panel->SetAnchoredPosition(Vector2::Lerp(_saveJamStartPosition, Vector2::zero, Clamp01(c)));
                panel->transform()->SetLocalRotation(Turn(_panelStartRotation, _panelTargetRotation, rotateRecordCurve.Evaluate(f)));
            }
            // Tested after the pose is written, so the last frame of the step has f just above 1
            // and the panel reaches the end of its curves before the idle begins.
            if (_timer > showRecordDuration) SetState(States::RecordIdle);
            return;
        }
        case States::RecordIdle: {
            if (panel) {
                const float t = Time::time();
                // Sine on x and cosine on y make the record sway about its target rotation: with
                // an xScale of 5 the x angle runs between -5 and 5. It reads the global time, not
                // the step timer, so the sway does not start at a fixed phase.
                const Quaternion wobble = Quaternion::Euler(xScale * std::sin(t * xSpeed), yScale * std::cos(t * ySpeed), 0.0f);
                panel->transform()->SetLocalRotation(Quaternion::Euler(_panelTargetRotation) * wobble);
            }
            if (LeavesIdle()) SetState(States::AnimateRecordToCrateHover);
            return;
        }
        case States::AnimateRecordToCrateHover: {
            // The step lasts one second, so the timer itself is the fraction: at 0.25 s a quarter
            // of the way is done.
            const float p = Clamp01(_timer);
            if (panel) {
                panel->transform()->SetLocalPosition(Vector3::Lerp(_panelInitialPosition, _panelTargetPosition, p));
                const Vector3 size = Vector3::Lerp(_panelInitialScale, _panelTargetScale, p);
                panel->SetSizeDelta(Vector2(size.x, size.y));
                panel->transform()->SetLocalRotation(Turn(_panelStartRotation, _panelTargetRotation, _timer));
            }
            if (_timer > 1.0f) SetState(States::AnimateRecordToCrate);
            return;
        }
        case States::AnimateRecordToCrate: {
            // Only the sun and the panel move here. The sun's lerper gets the raw curve value, the
            // panel the clamped one.
            const float c = coverToCrateCurve.Evaluate(_timer / recordToCrateDuration);
            if (_sunLerp) _sunLerp->LerpScaleAndPosition(c);
            if (panel) panel->transform()->SetLocalPosition(Vector3::Lerp(_panelInitialPosition, _panelTargetPosition, Clamp01(c)));
            if (_timer > recordToCrateDuration) SetState(States::RecordToCrateImpact);
            return;
        }
        case States::RecordToCrateImpact: {
            // Runs on every frame of the impact step, not just once; the recorder is needed no
            // longer, as it saved in ShowRecord.
            if (Recorder* recorder = Recorder::Instance()) recorder->SetActive(false);
            // The curve is read in seconds, not as a share of a duration, and the step ends after
            // one second.
            const float c = Clamp01(recordCrateImpactCurve.Evaluate(_timer));
            if (crate) {
                crate->SetLocalPosition(Vector3::Lerp(_crateStartPosition, _crateTargetPosition, c));
                crate->SetLocalRotation(Turn(_crateStartRotation, _crateTargetRotation, c));
            }
            if (_timer > 1.0f) SetState(States::AnimateRecordToCrateOut);
            return;
        }
        case States::AnimateRecordToCrateOut: {
            const float c = Clamp01(recordCrateAnimateOutCurve.Evaluate(_timer / recordToAnimateOutDuration));
            if (crate) crate->SetLocalPosition(Vector3::Lerp(_crateStartPosition, _crateTargetPosition, c));
            if (_timer > recordToAnimateOutDuration) Exit();
            return;
        }
        // These steps have no motion and no way on from here; returning keeps them from reaching
        // the throw below, which is for values outside the enum.
        case States::ShowPrompt:
        case States::PromptIdle:
        case States::Return: return;
    }
    throw ArgumentOutOfRangeException("_currentState", Format("Specified argument was out of the range of valid values. Actual value was {0}.",
                                                              int(_currentState)));
}

// Ends the sequence and picks the next state. OnEnterState also calls it directly when there is
// nothing to save; the sun and core references are then already empty, so those parts have nothing
// to act on, while the planet's music is still stopped.
void StateJamModeComplete::Exit() {
    JamModeHandler* handler = JamModeHandler::Instance();
    if (handler) handler->SetIsActive(false);
    Planet* planet = CurrentPlanet();
    CameraBaseZoom::ObjectLerper planetExit(planet ? planet->GetPlanetHolderTransform() : nullptr,
                                            exitSequenceSettings.planetComposition);
    CameraBaseZoom::ObjectLerper sunExit(_sunTransform.get(), exitSequenceSettings.sunComposition);
    // Applied once at 1, so the planet and sun are put at their exit composition in one go instead
    // of being animated there.
    planetExit.LerpScaleAndPosition(1.0f);
    sunExit.LerpScaleAndPosition(1.0f);
    if (planet) {
        // StateJamMode detached the core to place it on screen. It returns under the planet before
        // the state changes, keeping its place in the world, and OnExitState then resets it.
        if (PlanetCore* core = _currentCore.get()) core->transform()->SetParent(planet->transform(), true);
        planet->StopMusic();
    }
    if (RectTransform* panel = saveJamPanel.get()) panel->SetAnchoredPosition(Vector2(_panelInitialPosition.x, _panelInitialPosition.y));

    GameHandler* root = Root();
    CameraController* camera = CameraController::Instance();
    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    // Without a handler the game falls back to planet select.
    const JamModeHandler::ExitLocations location = handler ? handler->ExitLocation() : JamModeHandler::ExitLocations::PlanetSelect;
    switch (location) {
        case JamModeHandler::ExitLocations::PlanetSelect:
            if (camera) {
                camera->FadeOutGalaxyBackground(2.0f);
                camera->FadeInSunSystemBackground();
            }
            if (root) root->ChangeState<GameStates::StatePlanetSelect>();
            // The state is changed first and the planets are brought back after it; the sun branch
            // does it the other way round and changes state once suns and planets are set.
            if (system) {
                system->RevealPlanetsFromZoomedPlanet();
                for (const auto& ref : system->LoadedPlanets())
                    if (Planet* loaded = ref.get()) {
                        // Each loaded planet is hidden and then shown, in that order, so it ends
                        // up shown; null entries are skipped.
                        loaded->HidePlanet();
                        loaded->Show();
                    }
            }
            return;
        case JamModeHandler::ExitLocations::SunSelect: {
            if (system) system->HideSunSystem();
            if (TransitionStars* stars = TransitionStars::Instance()) stars->ZoomToSunSelect(0.5f);
            // UnsafeInstance: a galaxy made here on first read would have no suns to bring back.
            GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
            if (galaxy)
                for (const auto& ref : galaxy->suns)
                    if (SunObject* sun = ref.get(); sun && sun->orbitSun.get()) sun->orbitSun->ZoomFromPlanetSelect();
            if (system) {
                for (const auto& ref : system->LoadedPlanets())
                    if (Planet* loaded = ref.get(); loaded && loaded->OrbitPlanet()) loaded->OrbitPlanet()->ZoomToSunSelect();
                // The sun belonging to the current system becomes its track target. This lookup is
                // separate from CurrentSun below, and either may be null.
                SunObject* own = galaxy ? galaxy->GetSunObject(system) : nullptr;
                if (own && own->sunGFXHolder.get()) system->SetTrackTarget(own->sunGFXHolder.get());
            }
            if (SunObject* current = galaxy ? galaxy->CurrentSun() : nullptr) {
                // The current sun is held still at its idle scale in the origin before sun select
                // takes over.
                current->SetOrbitPaused(true);
                current->SetScale(current->GetIdleScale());
                current->SetPosition(Vector3::zero);
            }
            if (root) root->ChangeState<StateSunSelect>();
            if (camera) camera->FadeInGalaxyBackground();
            return;
        }
    }
    // Both known locations return above, so only a value outside them gets here.
    throw ArgumentOutOfRangeException("ExitLocation", Format("Specified argument was out of the range of valid values. Actual value was {0}.",
                                                             int(location)));
}

// Hides the crate and canvas again and moves the sunlight on from the direction set on entry. The
// core is reset only if this run picked one up; after an entry with nothing to save the reference
// is empty.
void StateJamModeComplete::OnExitState() {
    if (GameObject* crate = recordCrateObject.get()) crate->SetActive(false);
    if (GameObject* canvas = canvasObject.get()) canvas->SetActive(false);
    if (VisualsManager* visuals = VisualsManager::Instance()) visuals->SetSunLightDirection(Vector3(136.0f, 45.0f, 0.0f), 0.25f);
    if (PlanetCore* core = _currentCore.get()) core->ResetCore();
}

}  // namespace Zephyn
