/*
 * Runs the sun-system view: it prepares the planets, waits for their reveal animation, then turns
 * taps, pinches, stick pushes and buttons into a system turn, a planet pick or a change of state.
 * Entry resets the flags and attaches the input receivers, the update notices the end of the
 * reveal and applies the drag impulse, and exit detaches the receivers and stops the audio. Touch
 * and controller share _currentSelectedPlanet for the pick and _dragDelta for the turn, and both
 * kinds of pick end in SetLookAtPlanet. Input callbacks leave impulses and time stamps that the
 * update reads later.
 */
#include "flow/states/StatePlanetSelect.h"

#include <algorithm>
#include <limits>

#include "audio/AudioEventTrigger.h"
#include "audio/Conductor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetLocked.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/TutorialHandler.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIZoomButton.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/OrbitPlanet.h"
#include "world/OrbitSun.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"
#include "world/TransitionStars.h"
#include "world/VisualsManager.h"

namespace Zephyn::GameStates {

using Engine::Vector2;
using Engine::Vector3;
using Heddlow::InputHandler;


namespace {

SunSystem* CurrentSystem() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentSunSystem() : nullptr;
}

// Skips empty slots, so an index counts loaded planets only, in the system's own order;
// DoDelayedUnlockCheck relies on that order to find a planet's predecessor. The list is empty
// without a system, which lets callers loop over it without a check.
std::vector<Planet*> LoadedPlanets() {
    std::vector<Planet*> planets;
    if (SunSystem* system = CurrentSystem())
        for (const auto& p : system->LoadedPlanets())
            if (Planet* planet = p.get()) planets.push_back(planet);
    return planets;
}

UI::UIGroupPointer* TouchLayout() { return dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI()); }

UI::UIZoomButton* ZoomButton() {
    UI::UIGroupPointer* touch = TouchLayout();
    return touch ? touch->uiZoomButton.get() : nullptr;
}

void Play(const Engine::Ref<AudioSystem::AudioEventTrigger>& trigger, Engine::GameObject* on) {
    if (AudioSystem::AudioEventTrigger* t = trigger.get()) t->OnPlay(on);
}

bool SystemEverCompleted() {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->DidCompleteASystem();
}

}  // namespace

bool StatePlanetSelect::InControllerMode() const {
    XPlatInputManager* input = XPlatInputManager::Instance();
    return input && input->IsInControllerMode();
}

void StatePlanetSelect::Start() {
    StateBase::Start();
    if (CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
    // The handler captures this, so the token is kept for OnDestroy to remove it; otherwise a mode
    // change could call into a destroyed state. The mode passed in is ignored, as InControllerMode
    // asks for it when needed.
    if (XPlatInputManager* input = XPlatInputManager::Instance())
        _modeToken = input->OnControllerModeChange.Add([this](bool) { OnControllerModeChanged(true); });
}

void StatePlanetSelect::OnDestroy() {
    if (_modeToken)
        if (XPlatInputManager* input = XPlatInputManager::UnsafeInstance()) input->OnControllerModeChange.Remove(_modeToken);
    _modeToken = 0;
}

// Only notes the change and its time. OnStateUpdate acts on it 0.25 s after the latest change, so
// quick flips between touch and controller end in one refresh, and OnControllerButton ignores
// presses for 0.2 s.
void StatePlanetSelect::OnControllerModeChanged(bool) {
    _controllerModeChanged = true;
    _controllerModeChangedTime = Engine::Time::time();
}

// The order matters: the planets are reset first, then a planet due its orbit sequence leaves at
// once, and only the remaining path sets up the camera for this view, attaches the receivers and
// clears _cameFromSunSelect.
void StatePlanetSelect::OnEnterState() {
    XPlatInputManager::Instance()->EnableInputSwitching();
    _isDoingCutScene = true;
    VisualsManager* visuals = VisualsManager::Instance();
    visuals->SetAmbientOcclusionActive(false);
    visuals->DisableFog();

    SunSystem* system = CurrentSystem();
    GameHandler* root = GameHandler::Instance();
    if (system) {
        if (AudioSystem::Conductor* conductor = AudioSystem::Conductor::Instance()) {
            conductor->OverrideScale(system->sunSystemScale.get());
            conductor->OverridePattern(system->sunSystemPattern.get());
        }
        system->ResetRotation();
    }
    for (Planet* planet : LoadedPlanets()) {
        planet->SetIsRendering(true);
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ZoomFromPlanet();
        planet->PlayOrbitAudio();
        planet->DeSelect();
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->SetIsRendering(true);
    }
    _didDelayedUnlockCheck = false;
    _tapDown = false;
    if (!_camera)
        if (CameraController* controller = CameraController::Instance()) _camera = controller->Camera();

    SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr;
    if (data && data->planetSelectAmbienceTrigger) _spaceAudio = data->planetSelectAmbienceTrigger;
    if (!_cameFromSunSelect) Play(_spaceAudio, root->gameObject());

    root->DeactivateCurrentPlanet();
    ProgressHandler* progress = ProgressHandler::Instance();
    if (Planet* current = root->CurrentPlanet()) {
        current->HandleZoomOutPosition();
        const bool completed = current->PlanetIsCompleted();
        const bool cutSceneSeen = progress && progress->GetIsCutSceneUnlocked(current->PlanetID());
        if (current->PlanetScoreUpdated()) {
            Engine::Debug::Log("planet score updated");
            if (cutSceneSeen) Engine::Debug::Log("but cutscene had already played");
        } else if (completed && !cutSceneSeen) {
            Engine::Debug::Log("cutscene not yet seen");
        }
        // A completed planet whose cut scene is not yet unlocked goes to its orbit sequence,
        // whether or not its score was just updated; the branches above only log. Returning here
        // skips the tutorials, the receivers and the activation of the system below.
        if (completed && !cutSceneSeen) {
            GotoPlanetInOrbitSequence();
            return;
        }
    } else {
        Engine::Debug::Log("Current planet is null");
    }

    if (system && system->AllPlanetsCleared() && !system->SunSystemCompletedFully())
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(allPlanetsInOrbit.get(), 0, {});
    if (!_cameFromSunSelect && progress && progress->GetPlanetsCompletedCount() == 1)
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(tutorialGetGold.get(), 0, [] {});

    if (CameraController* camera = CameraController::Instance()) {
        camera->ChangeCameraMode(CameraController::CameraMode::PlanetSelect);
        camera->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    }
    if (data) visuals->SetRimLight(data->rimLightSettings);
    visuals->SetAmbientOcclusionColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));

    InputHandler::AttachPinchReceiver(this, 0);
    InputHandler::AttachTapReceiver(this, 0);
    InputHandler::AttachControllerReceiver(this, 0);
    _dragDelta = Vector2::zero;

    if (system) {
        system->Activate();
        if (data) system->SetSunColor(data->defaultSunColor);
    }
    // Drops a pick made before entry, so the cursor chooses again through GetPlanetToSelect when
    // the reveal ends in controller mode. _cameFromSunSelect is cleared only now because the
    // ambience and the gold tutorial above both read it.
    _currentSelectedPlanet.Reset();
    _cameFromSunSelect = false;
    // The first loaded planet is unlocked here whatever the progress says, so DoDelayedUnlockCheck
    // can begin with the second.
    const std::vector<Planet*> planets = LoadedPlanets();
    if (!planets.empty())
        if (PlanetCore* core = planets.front()->planetCore.get()) core->SetUnlocked(true, true);
}

void StatePlanetSelect::GotoPlanetInOrbitSequence() {
    if (CameraController* camera = CameraController::Instance()) {
        camera->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
        camera->ChangeCameraMode(CameraController::CameraMode::PlanetSelect);
    }
    GameHandler::Instance()->ChangeState<StatePlanetInOrbit>();
}

void StatePlanetSelect::OnStateUpdate(float stateTime) {
    if (TutorialHandler::IsDisplaying()) return;
    const float now = Engine::Time::time();
    SunSystem* system = CurrentSystem();
    const bool animating = system && system->GetIsAnimating();

    // Runs the layout's callback again once the new input mode has held for 0.25 s. A change
    // during the reveal stays pending until the reveal is over, as the flag is cleared only here.
    if (_controllerModeChanged && !_isDoingCutScene && now - _controllerModeChangedTime > 0.25f) {
        if (OnCutSceneDone) OnCutSceneDone();
        _controllerModeChanged = false;
    }
    if (stateTime > 1.5f && !_didDelayedUnlockCheck && !animating) DoDelayedUnlockCheck();

    const bool controller = InControllerMode();
    // The time is renewed by updates in controller mode, so TapStart refuses touches for 0.1 s
    // after the switch to touch. In touch mode a leftover selection is removed, since the cursor
    // belongs to the controller.
    if (controller) {
        _gamePadLastTime = now;
    } else if (Planet* selected = _currentSelectedPlanet.get()) {
        selected->DeSelect();
        _currentSelectedPlanet.Reset();
    }

    if (_isDoingCutScene) {
        // Without a sun system there is no reveal to wait for, and none that ends.
        if (system && !animating) {
            _isDoingCutScene = false;
            if (OnCutSceneDone) OnCutSceneDone();
            ActivateControllerCursor();
        }
    } else if (controller && !_currentSelectedPlanet) {
        ActivateControllerCursor();
    }

    if (SystemEverCompleted() && TouchLayout() && !_isDoingCutScene)
        if (UI::UIZoomButton* zoom = ZoomButton(); zoom && !zoom->IsShown()) {
            Engine::Debug::Log("forcing the zoom button");
            zoom->Show(0.0f);
        }

    if (system) {
        // The system turns back only when the impulse has faded below 0.1, no rotation input came
        // for 0.5 s and no tap is held; one failing test keeps it turning. A stick impulse of 20
        // needs about 174 updates of decay to get there.
        if (_dragDelta.magnitude() < 0.1f && now - _lastTimeRotationInput > 0.5f && !_tapDown)
            system->ResetRotation();
        else
            system->RotateSunSystem(Vector2(_dragDelta.x * rotateSpeed, _dragDelta.y * rotateSpeed));
    }
    // Lets the turn coast after release: 0.97 per update leaves about half the impulse after 23
    // updates. While a tap is held, TapUpdate alone sets the value.
    if (!_tapDown) _dragDelta = _dragDelta * 0.97f;
}

void StatePlanetSelect::DoDelayedUnlockCheck() {
    const std::vector<Planet*> planets = LoadedPlanets();
    const Heddlow::StateMachine::StateMachineBase* machine = stateMachine();
    // After a return from the locked prompt, a completed predecessor is not enough to assemble a
    // planet; it must be unlocked itself.
    const bool fromLockedPrompt = machine && dynamic_cast<const StatePlanetLocked*>(machine->PreviousState());
    // Starts at 1 because each planet here looks at its predecessor, and stops after index 2, the
    // third planet. Arriving from elsewhere with the first completed and the second not, the
    // second is assembled and marked for attention, while a locked third is left alone.
    for (size_t i = 1; i < planets.size() && i < 3; ++i) {
        Planet* planet = planets[i];
        const Planet* previous = planets[i - 1];
        if (planet->UnLocked() || (previous->PlanetIsCompleted() && !fromLockedPrompt)) {
            planet->SetIsAssembled(true, 0.0f);
            planet->SetNeedsAttention(!planet->PlanetIsCompleted(), 0.0f);
        }
    }
    _didDelayedUnlockCheck = true;
}

void StatePlanetSelect::ActivateControllerCursor() {
    if (!InControllerMode()) return;
    Play(audioControllerCursorAppear, gameObject());
    if (!_currentSelectedPlanet) _currentSelectedPlanet = GetPlanetToSelect();
    if (Planet* selected = _currentSelectedPlanet.get()) selected->SetSelected(Vector2::zero);
}

Planet* StatePlanetSelect::GetPlanetToSelect() const {
    const std::vector<Planet*> planets = LoadedPlanets();
    // Walks back from the last planet, so the furthest open one wins: with the first completed,
    // the second open and the third locked, the second is returned. When none is open and
    // uncompleted, the first is the fallback.
    for (auto it = planets.rbegin(); it != planets.rend(); ++it)
        if ((*it)->UnLocked() && !(*it)->PlanetIsCompleted()) return *it;
    return planets.empty() ? nullptr : planets.front();
}

Planet* StatePlanetSelect::GetClosestPlanet(Vector2 position, float maxDistance) const {
    Planet* closest = nullptr;
    float best = maxDistance;
    for (Planet* planet : LoadedPlanets()) {
        const float distance = Vector2::Distance(planet->GetScreenPosition(), position);
        if (distance < best) {
            best = distance;
            closest = planet;
            Engine::Debug::Log("closest planet " + planet->gameObject()->name() + " at " + std::to_string(distance));
        }
    }
    return closest;
}

Planet* StatePlanetSelect::GetPlanetInDirection(Vector2 origin, Vector2 direction) {
    _objectsInDirection.clear();
    const Vector2 stick = direction.normalized();
    for (Planet* planet : LoadedPlanets()) {
        if (planet == _currentSelectedPlanet.get()) continue;
        const Vector2 toPlanet = (planet->GetScreenPosition() - origin).normalized();
        // Both vectors are normalized, so the dot product is the cosine of the angle between them:
        // 45 degrees gives about 0.71 and passes, 90 degrees gives 0 and fails.
        if (Vector2::Dot(toPlanet, stick) > 0.5f) _objectsInDirection.emplace_back(planet);
    }
    Planet* nearest = nullptr;
    float best = 1000.0f;
    for (const auto& p : _objectsInDirection) {
        const float distance = Vector2::Distance(p->GetScreenPosition(), origin);
        if (distance < best) {
            best = distance;
            nearest = p.get();
        }
    }
    return nearest;
}

void StatePlanetSelect::SetLookAtPlanet(Planet* planet) {
    if (!planet) return;
    GameHandler* root = GameHandler::Instance();
    if (planet->UnLocked()) {
        Engine::Haptics::Success();
        if (SunSystem* system = CurrentSystem()) system->StopAnimation();
        // The info state is given its planet before the change, so the planet is already set when
        // that state is entered; the locked prompt below gets its planet after the change.
        if (StatePlanetInfo* info = root->GetStateOfType<StatePlanetInfo>()) info->SetFocusedPlanet(planet);
        root->ChangeState<StatePlanetInfo>();
    } else {
        // A locked planet opens the prompt only if another system unlocks it and some system was
        // completed before. Otherwise the return leaves the selection as it is, skipping the
        // deselect at the end.
        if (!SystemEverCompleted() || !planet->UnlockedFromAnotherSunSystem()) return;
        root->ChangeState<StatePlanetLocked>();
        if (StatePlanetLocked* locked = root->GetStateOfType<StatePlanetLocked>()) locked->SetFocusedPlanet(planet);
    }
    if (Planet* selected = _currentSelectedPlanet.get()) selected->DeSelect(Vector2::zero, false);
}

void StatePlanetSelect::SetCameFromSunSelect(bool state) {
    _cameFromSunSelect = state;
    SunSystem* system = CurrentSystem();
    Engine::Camera* cam = _camera.get();
    if (!cam)
        if (CameraController* controller = CameraController::Instance()) cam = controller->Camera();
    if (system && cam)
        if (Engine::GameObject* sun = system->sunObject.get()) {
            Engine::Transform* t = sun->transform();
            const Engine::Transform* eye = cam->transform();
            // Placed from the world origin, not from the camera's position: ten units along the
            // view direction, then turned to face back against it.
            t->SetPosition(Vector3::zero + eye->forward() * 10.0f);
            const float size = UI::UIHandler::IsLandScape() ? 300.0f : 180.0f;
            t->SetLocalScale(Vector3(size, size, size));
            t->SetRotation(Engine::Quaternion::LookRotation(-eye->forward()));
        }
    for (Planet* planet : LoadedPlanets())
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ZoomFromSunSelect();
    _currentSelectedPlanet = GetPlanetToSelect();
}

Vector2 StatePlanetSelect::GetViewPosition(float x, float y) const {
    Engine::Camera* cam = _camera.get();
    if (!cam)
        if (CameraController* controller = CameraController::Instance()) cam = controller->Camera();
    // Without a camera the pixels are divided by the screen size: (500, 250) on a 1000 by 500
    // screen gives (0.5, 0.5).
    if (!cam) return Vector2(x / float(Engine::Screen::width()), y / float(Engine::Screen::height()));
    const Vector3 v = cam->ScreenToViewportPoint(Vector3(x, y, 0.0f));
    return Vector2(v.x, v.y);
}

bool StatePlanetSelect::AllPlanetsIntroduced() const {
    for (Planet* planet : LoadedPlanets())
        if (planet->IsAnimating() || planet->IsDoingVictoryLap()) return false;
    return true;
}

void StatePlanetSelect::TapStart(Vector2 position) {
    if (TutorialHandler::IsDisplaying() || InControllerMode()) return;
    // Ignoring a start while a tap is down keeps a second touch from moving _tapStart, which
    // TapEnd measures against.
    if (Engine::Time::time() - _gamePadLastTime < 0.1f || _tapDown) return;
    _tapStart = _oldDragPos = GetViewPosition(position.x, position.y);
    _tapDown = true;
}

void StatePlanetSelect::TapUpdate(Vector2 position) {
    ProgressHandler* progress = ProgressHandler::Instance();
    if ((progress && progress->FirstPlay()) || !_tapDown) return;
    const Vector2 view = GetViewPosition(position.x, position.y);
    // Replaces the impulse rather than adding to it, as old minus new: a move from x 0.50 to 0.52
    // gives -0.02. The time stamp below holds off the turn back to rest for 0.5 s.
    _dragDelta = _oldDragPos - view;
    _oldDragPos = view;
    _lastTimeRotationInput = Engine::Time::time();
}

void StatePlanetSelect::TapEnd(Vector2 position) {
    if (!_tapDown) return;
    // The tap always ends here: one left down would stop the drag impulse decaying and refuse the
    // next tap. Only the pick is skipped while the view cannot take it.
    _tapDown = false;
    SunSystem* system = CurrentSystem();
    if (StateTime() < 1.0f || (system && system->GetIsAnimating())) return;
    // A move of 0.1 viewport units, a tenth of the screen width when purely sideways, counts as a
    // drag and picks nothing. The pick radius is in pixels instead: a width of 1000 px allows less
    // than 50 px.
    if (Vector2::Distance(GetViewPosition(position.x, position.y), _tapStart) >= 0.1f) return;
    Planet* planet = GetClosestPlanet(position, float(Engine::Screen::width()) / 20.0f);
    if (!planet || !planet->IsSelectable()) return;
    _currentSelectedPlanet = planet;
    planet->SetSelected(Vector2::zero);
    SetLookAtPlanet(planet);
}

void StatePlanetSelect::PinchUpdate(float amount) {
    // Negative amounts raise the value: steps that sum to -840 bring it from 0 to 21, past the 20
    // that PinchEnd needs to leave. The running total, not the single step, goes to AddOrthoSize.
    _pinchValue = std::clamp(_pinchValue - 0.025f * amount, -20.0f, 50.0f);
    if (CameraController* camera = CameraController::Instance()) camera->AddOrthoSize(_pinchValue);
}

void StatePlanetSelect::PinchEnd(float) {
    // Reset on every end, so the next pinch starts from rest; leaving still needs a completed system.
    const bool leave = SystemEverCompleted() && _pinchValue > 20.0f;
    _pinchValue = 0.0f;
    if (leave) GoToSunSystemSelect();
}

void StatePlanetSelect::GoToSunSystemSelect() {
    Engine::Debug::Log("GOTO SYSTEM SELECT");
    if (TransitionStars* stars = TransitionStars::Instance()) stars->ZoomToSunSelect(0.5f);
    GalaxyManager* galaxy = GalaxyManager::Instance();
    for (const auto& s : galaxy->suns)
        if (SunObject* sun = s.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->ZoomFromPlanetSelect();
    for (Planet* planet : LoadedPlanets())
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ZoomToSunSelect();
    if (SunSystem* system = CurrentSystem()) {
        // The current sun becomes the anchor: the system tracks its holder, its orbit is paused
        // and it moves to the origin. Its idle scale goes to the other suns too, so they share one
        // scale. Without a matching sun this is skipped, and the change of state still happens.
        SunObject* current = galaxy->GetSunObject(system);
        if (current) {
            if (Engine::GameObject* holder = current->sunGFXHolder.get()) system->SetTrackTarget(holder->transform());
            current->SetOrbitPaused(true);
            const Vector3 idle = current->GetIdleScale();
            for (const auto& s : galaxy->suns)
                if (SunObject* sun = s.get()) sun->SetScale(idle);
            current->SetPosition(Vector3::zero);
        }
    }
    GameHandler::Instance()->ChangeState<StateSunSelect>();
    if (CameraController* camera = CameraController::Instance()) camera->FadeInGalaxyBackground();
    Play(zoomOutTrigger, gameObject());
}

void StatePlanetSelect::OnControllerAnalog(XPlatButton button, Vector2 direction, Vector2) {
    if (TutorialHandler::IsDisplaying() || direction.magnitude() < 0.15f) return;
    const float now = Engine::Time::time();
    if (button == XPlatButton::Rotate) {
        // Scales the stick to an impulse: full right, (1, 0), gives (-20, 0), which replaces the
        // old one and fades in OnStateUpdate once the stick is released.
        _dragDelta = direction * -20.0f;
        _lastTimeRotationInput = now;
        return;
    }
    if (button != XPlatButton::Pan || now - _lastTimeSelectionInput < 0.25f) return;
    _lastTimeSelectionInput = now;
    Play(audioControllerCursorMove, gameObject());
    Planet* selected = _currentSelectedPlanet.get();
    const Vector2 origin = selected ? selected->GetScreenPosition() : Vector2::zero;
    Planet* target = GetPlanetInDirection(origin, direction);
    // The second argument is true when no planet lies that way. _currentSelectedPlanet then stays
    // set, so the next push starts from the same planet and OnStateUpdate does not bring the
    // cursor up anew.
    if (selected) selected->DeSelect(direction, target == nullptr);
    if (!target) return;
    _currentSelectedPlanet = target;
    target->SetSelected(direction);
    if (SunSystem* system = CurrentSystem()) system->PingPlanet(target, 0.85f);
    Engine::Haptics::Selection();
}

void StatePlanetSelect::OnControllerButton(XPlatButton button, bool pressed) {
    const float stateTime = StateTime();
    SunSystem* system = CurrentSystem();
    if (TutorialHandler::IsDisplaying() || stateTime < 0.2f || (system && system->GetIsAnimating())) return;
    if (Engine::Time::time() - _controllerModeChangedTime < 0.2f) return;
    GameHandler* root = GameHandler::Instance();
    if (button == XPlatButton::Primary && pressed) {
        if (Planet* selected = _currentSelectedPlanet.get(); selected && selected->IsSelectable()) SetLookAtPlanet(selected);
    } else if (button == XPlatButton::Settings && pressed) {
        root->ChangeState<StateSettings>();
    } else if (button == XPlatButton::Back && pressed) {
        GoToSunSystemSelect();
    } else if (button == XPlatButton::Retry && pressed && stateTime > 1.5f) {
        root->ChangeState<StateRecordCrate>();
    }
}

void StatePlanetSelect::OnExitState() {
    if (SunSystem* system = CurrentSystem()) system->ResetRotation();
    XPlatInputManager::Instance()->DisableInputSwitching();
    InputHandler::RemoveTapReceiver(this);
    InputHandler::RemovePinchReceiver(this);
    InputHandler::RemoveControllerReceiver(this);
    GameHandler* root = GameHandler::UnsafeInstance();
    // Entry plays the ambience on the game handler's object, so it is stopped on that object and
    // not on this state's own.
    Engine::GameObject* rootObject = root ? root->gameObject() : nullptr;
    if (AudioSystem::AudioEventTrigger* space = _spaceAudio.get()) space->OnStop(rootObject);
    if (AudioSystem::AudioEventTrigger* ambience = _planetAmbienceTrigger.get()) ambience->OnStop(rootObject);
    for (Planet* planet : LoadedPlanets()) {
        planet->SetNeedsAttention(false, 0.0f);
        planet->StopOrbitAudio();
    }
    if (UI::UIZoomButton* zoom = ZoomButton()) zoom->Hide();
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetSelect)
