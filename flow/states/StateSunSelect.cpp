/*
 * Runs the galaxy view, in which the player turns the galaxy and picks a sun by touch or with a
 * controller cursor. Entry prepares the galaxy and marks a cut scene that lasts until its
 * animation ends; after that, updates can bring up the cursor. Touch and stick input write
 * _dragDelta, which OnStateUpdate turns into rotation. A picked sun leads to StateSunInfo when
 * unlocked, or to StateSunLocked when it waits for other systems. The selection, the tap and the
 * attached receivers are all cleared on exit.
 */
#include "flow/states/StateSunSelect.h"

#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllSunsInOrbit.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunLocked.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/OrbitSun.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/VisualsManager.h"

namespace Zephyn {

namespace {

bool SettingsMenuOpen() {
    const UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
    return ui && ui->SettingsMenuActive();
}

const std::vector<Engine::Ref<SunObject>>& Suns() {
    // The function returns a reference, so the empty list is static and stays valid after the call
    // when there is no galaxy.
    static const std::vector<Engine::Ref<SunObject>> none;
    const GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    return galaxy ? galaxy->suns : none;
}

}  // namespace

void StateSunSelect::Start() {
    StateBase::Start();
    GameCamera();
    // The flag keeps a repeated Start from adding the handler twice, and tells OnDestroy whether
    // there is one to remove.
    if (!_subscribedModeChange) {
        XPlatInputManager::Instance()->OnControllerModeChange.Add(this, &StateSunSelect::OnControllerModeChange);
        _subscribedModeChange = true;
    }
}

void StateSunSelect::OnDestroy() {
    if (_subscribedModeChange)
        if (XPlatInputManager* input = XPlatInputManager::UnsafeInstance())
            input->OnControllerModeChange.Remove(this, &StateSunSelect::OnControllerModeChange);
    _subscribedModeChange = false;
}

// Only notes the moment. OnStateUpdate reports the change once 0.25 s have passed, and
// OnControllerButton ignores presses for the first 0.2 s.
void StateSunSelect::OnControllerModeChange(bool) {
    _controllerModeChanged = true;
    _controllerModeChangedTime = Engine::Time::time();
}

Engine::Camera* StateSunSelect::GameCamera() {
    // Looked up again whenever the cached camera is null, so a camera that wasn't there in Start
    // is still found later.
    if (!_camera.get())
        if (CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
    return _camera.get();
}

void StateSunSelect::OnEnterState() {
    _playerHasVisited = true;
    // A touch that left this view (the settings button acts as it comes down) is still handed to
    // it by the router in the same pass, after the exit cleared the tap: coming back, that stale
    // tap would swallow the next real one as a drag from where it began.
    _tapDown = false;
    XPlatInputManager::Instance()->EnableInputSwitching();
    _currentSelectedSun.Reset();
    // Holds back the controller cursor and the mode change report until OnStateUpdate finds the
    // galaxy no longer animating.
    _isDoingCutScene = true;
    _stateTime = 0.0f;
    VisualsManager::Instance()->SetAmbientOcclusionActive(false);
    GalaxyManager* galaxy = GalaxyManager::Instance();
    galaxy->Init();
    _zooming = false;

    // Seconds before the controller cursor may appear: 0.5 normally, 2.0 when the player comes
    // back with a sun system still loaded.
    _selectSunDelayDuration = 0.5f;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (SunSystem* system = root ? root->CurrentSunSystem() : nullptr) {
        _selectSunDelayDuration = 2.0f;
        system->HidePlanets(false);
        if (Engine::GameObject* sun = system->sunObject.get()) sun->SetActive(false);
        ProgressHandler* progress = ProgressHandler::Instance();
        // With every sun completed and the "GameComplete" scene not yet unlocked, the visit is
        // handed to StateAllSunsInOrbit. The early return matters: the code below would attach
        // this view's receivers and start its sounds after that change was requested.
        if (IsAllSunsInOrbit() && progress && !progress->GetIsCutSceneUnlocked("GameComplete")) {
            root->ChangeState<StateAllSunsInOrbit>();
            return;
        }
    }

    CameraController* camera = CameraController::Instance();
    if (camera) camera->ChangeCameraMode(CameraController::CameraMode::GalaxySelect);
    Heddlow::InputHandler::AttachTapReceiver(this, 0);
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    _dragDelta = Engine::Vector2(0, 0);

    galaxy->Show();
    galaxy->UpdateSunCompleted();
    galaxy->EnterGalaxy();
    galaxy->UpdateSunsUnlocked();
    galaxy->SetRotationPaused(false);

    // Completed suns add their own ambience to the space sound. Both play on this state's object,
    // which is also where StopAmbienceAudio stops them.
    for (const Engine::Ref<SunObject>& s : galaxy->suns)
        if (SunObject* sun = s.get(); sun && sun->IsCompleted())
            if (AudioSystem::AudioEventTrigger* ambience = sun->audioCompletedAmbience.get()) ambience->OnPlay(gameObject());
    if (AudioSystem::AudioEventTrigger* space = spaceAmbientTrigger.get()) space->OnPlay(gameObject());
    if (camera) camera->SetCameraClipping(CameraController::CameraClippingStyles::SunSelect);

    // Only the pointer layout has a zoom button; with other layouts the cast gives null and
    // nothing is hooked up.
    if (auto* touch = dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI()))
        if (UI::UIZoomButton* zoom = touch->uiZoomButton.get()) zoom->onTap = [this] { Exit(); };
}

void StateSunSelect::OnStateUpdate(float stateTime) {
    if (SettingsMenuOpen()) return;
    GalaxyManager* galaxy = GalaxyManager::Instance();
    // This clock adds up only past the settings check, so it stands still while that menu is open.
    // The stateTime argument is the machine's own and serves the delays below.
    _stateTime += Engine::Time::deltaTime();
    const float now = Engine::Time::time();

    // A change at 10.0 s is reported from 10.25 s on, and later if the entry animation is still
    // running. Further changes in between restart the wait, so quick toggling gives one report.
    if (_controllerModeChanged && !_isDoingCutScene && now - _controllerModeChangedTime >= 0.25f) {
        if (OnCutSceneDone) OnCutSceneDone();
        _controllerModeChanged = false;
    }
    if (!_isDoingCutScene && stateTime > _selectSunDelayDuration && !_currentSelectedSun.get()) ActivateControllerCursor();
    // Once the player has left controller mode the cursor has no use, so the selected sun is
    // released. _prevSelectedSun stays, and the cursor can come back to it.
    if (!GameManager::InControllerMode() && _currentSelectedSun.get()) {
        _currentSelectedSun->DeSelect();
        _currentSelectedSun.Reset();
    }
    // Runs once per entry, on the first update that finds the galaxy at rest.
    if (_isDoingCutScene && !galaxy->GetIsAnimating()) {
        _isDoingCutScene = false;
        if (OnCutSceneDone) OnCutSceneDone();
    }
    if (stateTime >= 0.05f) {
        // After the finger lifts, the turn glides out by 2 percent per update: 10 becomes 9.8,
        // then 9.604. While a finger is down the delta is kept whole.
        _dragDelta = _dragDelta * (_tapDown ? 1.0f : 0.98f);
        // The galaxy swings back only when no finger is down, the glide has nearly died and the
        // last rotation input is more than 1.5 s old.
        if (!_tapDown && _dragDelta.magnitude() < 0.1f && now - _lastTimeRotationInput > 1.5f)
            galaxy->ResetRotation();
        else
            galaxy->RotateGalaxy(_dragDelta * rotateSpeed);
    }
}

void StateSunSelect::ActivateControllerCursor() {
    if (!GameManager::InControllerMode()) return;
    const std::vector<Engine::Ref<SunObject>>& suns = Suns();
    // The cursor returns to the sun it was last on; on a first visit it takes the first sun in the
    // galaxy's list.
    SunObject* sun = _prevSelectedSun.get();
    if (!sun && !suns.empty()) sun = suns.front().get();
    if (!sun) return;
    if (AudioSystem::AudioEventTrigger* sound = audioControllerCursorAppear.get()) sound->OnPlay(gameObject());
    sun->SetSelected(Engine::Vector2(0, 0));
    _currentSelectedSun = sun;
    _prevSelectedSun = sun;
}

Engine::Vector2 StateSunSelect::GetViewPosition(Engine::Vector2 screen) {
    Engine::Camera* camera = GameCamera();
    if (!camera) return screen;
    const Engine::Vector3 v = camera->ScreenToViewportPoint(Engine::Vector3(screen.x, screen.y, 0.0f));
    return Engine::Vector2(v.x, v.y);
}

void StateSunSelect::TapStart(Engine::Vector2 position) {
    // While one touch is down a second is ignored, so the drag keeps its starting point.
    if (_tapDown) return;
    const Engine::Vector2 view = GetViewPosition(position);
    _tapStart = view;
    _oldDragPos = view;
    _tapDown = true;
}

void StateSunSelect::TapUpdate(Engine::Vector2 position) {
    if (!_tapDown) return;
    _lastTimeRotationInput = Engine::Time::time();
    const Engine::Vector2 view = GetViewPosition(position);
    // The difference is old minus new: a finger moving from x = 0.50 to 0.53 gives -0.03. Each
    // call replaces the delta, so it holds the latest step and not the whole drag.
    _dragDelta = _oldDragPos - view;
    _oldDragPos = view;
}

void StateSunSelect::TapEnd(Engine::Vector2 position) {
    if (SettingsMenuOpen() || _zooming || !_tapDown) return;
    _tapDown = false;
    // The distance is measured from where the touch began, in view coordinates. A touch that ends
    // at DragThreshold or farther was a drag and picks nothing.
    if (Engine::Vector2::Distance(GetViewPosition(position), _tapStart) >= DragThreshold) return;
    SunObject* sun = GetSunAtPosition(position, float(Engine::Screen::width()) * 0.5f);
    if (!sun || !sun->IsSelectable()) return;
    if (sun->IsUnlocked()) {
        _currentSelectedSun = sun;
        GotoSunInfo();
    } else if (sun->GetRequiredSystemsToUnlock()) {
        GameHandler* root = GameHandler::UnsafeInstance();
        StateSunLocked* locked = root ? root->GetStateOfType<StateSunLocked>() : nullptr;
        if (locked) {
            root->ChangeState(locked);
            locked->SetFocusedSun(sun);
        }
        if (SunObject* selected = _currentSelectedSun.get()) {
            selected->DeSelect();
            _currentSelectedSun.Reset();
        }
    }
}

SunObject* StateSunSelect::GetSunAtPosition(Engine::Vector2 screenPosition, float maxDistance) const {
    SunObject* best = nullptr;
    for (const Engine::Ref<SunObject>& s : Suns()) {
        SunObject* sun = s.get();
        if (!sun) continue;
        const float d = Engine::Vector2::Distance(sun->GetSunScreenPosition(), screenPosition);
        // maxDistance shrinks with each hit, so the nearest sun wins. If both lie within the
        // limits, a sun 25 pixels away replaces one at 40; at equal distance the earlier in the
        // list stays.
        if (d < SunTapRadius && d < maxDistance) {
            best = sun;
            maxDistance = d;
        }
    }
    return best;
}

SunObject* StateSunSelect::GetSunInDirection(Engine::Vector2 origin, Engine::Vector2 direction) const {
    const Engine::Vector2 along = direction.normalized();
    SunObject* best = nullptr;
    float bestDistance = 1000.0f;
    for (const Engine::Ref<SunObject>& s : Suns()) {
        SunObject* sun = s.get();
        if (!sun || sun == _currentSelectedSun.get()) continue;
        const Engine::Vector2 offset = sun->GetSunScreenPosition() - origin;
        // Accepts suns within about 41 degrees of the stick's direction. For a push along (1, 0),
        // an offset of (100, 80) gives 0.78 and counts, while (100, 100) gives 0.71 and doesn't.
        if (Engine::Vector2::Dot(offset.normalized(), along) <= 0.75f) continue;
        const float d = offset.magnitude();
        if (d < bestDistance) {
            best = sun;
            bestDistance = d;
        }
    }
    return best;
}

bool StateSunSelect::IsAllSunsInOrbit() const {
    const std::vector<Engine::Ref<SunObject>>& suns = Suns();
    // An empty list would pass the loop below and count as a finished galaxy, so it is ruled out
    // first.
    if (suns.empty()) return false;
    for (const Engine::Ref<SunObject>& s : suns)
        if (!s.get() || !s->IsCompleted()) return false;
    return true;
}

// Expects _currentSelectedSun to be set by the caller. The _zooming flag lets only one call
// through until the view is entered again.
void StateSunSelect::GotoSunInfo() {
    if (_zooming) return;
    _zooming = true;
    for (const Engine::Ref<SunObject>& s : Suns())
        if (SunObject* sun = s.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->ZoomToSunInfo();
    Engine::Haptics::Success();
    GalaxyManager* galaxy = GalaxyManager::Instance();
    // Has to come before the state change: leaving this view clears _currentSelectedSun, and
    // StateSunInfo focuses on the galaxy's current sun as it is entered.
    galaxy->SetCurrentSun(_currentSelectedSun.get());
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSunInfo>();
    galaxy->SetRotationPaused(true);
    if (AudioSystem::AudioEventTrigger* sound = zoomInTrigger.get()) sound->OnPlay(gameObject());
}

void StateSunSelect::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (SettingsMenuOpen()) return;
    const bool counts = direction.magnitude() > StickDeadZone;
    const float now = Engine::Time::time();
    if (button == XPlatButton::Rotate) {
        // A stick push of (0.4, 0) sets the delta to (-10, 0). Letting go sets it to zero, so the
        // turn stops at once instead of gliding as it does after a touch.
        if (counts) {
            _dragDelta = direction * -25.0f;
            _lastTimeRotationInput = now;
        } else {
            _dragDelta = Engine::Vector2(0, 0);
        }
        return;
    }
    // At most one cursor step per 0.25 s, so a stick held over moves from sun to sun at a steady
    // pace.
    if (button != XPlatButton::Pan || !counts || now - _lastTimeSelectionInput < 0.25f) return;
    _lastTimeSelectionInput = now;
    if (AudioSystem::AudioEventTrigger* sound = audioControllerCursorMove.get()) sound->OnPlay(gameObject());
    SunObject* selected = _currentSelectedSun.get();
    // With nothing selected the search starts from the screen's origin, so the push still finds a
    // sun lying in that direction.
    const Engine::Vector2 origin = selected ? selected->GetSunScreenPosition() : Engine::Vector2(0, 0);
    SunObject* next = GetSunInDirection(origin, direction);
    // Before the cursor has appeared nothing is selected to bounce away.
    if (selected) selected->DeSelect(direction, next == nullptr);
    if (!next) return;
    next->SetSelected(direction);
    _currentSelectedSun = next;
    // Remembered beyond this visit, as leaving the view clears only _currentSelectedSun.
    _prevSelectedSun = next;
    Engine::Haptics::Selection();
    const Engine::Vector2 at = next->GetSunScreenPosition();
    for (const Engine::Ref<SunObject>& s : Suns())
        if (SunObject* sun = s.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->PushDots(at, 20, 160, 1.0f);
}

void StateSunSelect::OnControllerButton(XPlatButton button, bool state) {
    // Releases, presses under the settings menu or during a zoom, and those in the first 0.125 s
    // of the view are dropped.
    if (!state || SettingsMenuOpen() || _zooming || _stateTime < 0.125f) return;
    // A press that itself caused the switch of input mode falls within this 0.2 s and doesn't act
    // as well.
    if (Engine::Time::time() - _controllerModeChangedTime < 0.2f) return;
    const GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    if (galaxy && !galaxy->AllSunsStarted()) return;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    SunObject* selected = _currentSelectedSun.get();
    switch (button) {
        case XPlatButton::Primary:
            // A selected sun that is unlocked opens its info; otherwise one with required systems
            // opens the locked prompt, provided that state exists.
            if (selected && selected->IsSelected() && selected->IsUnlocked()) {
                GotoSunInfo();
            } else if (selected && selected->GetRequiredSystemsToUnlock()) {
                if (StateSunLocked* locked = root->GetStateOfType<StateSunLocked>()) {
                    locked->SetFocusedSun(selected);
                    root->ChangeState(locked);
                }
            }
            break;
        case XPlatButton::Settings:
        case XPlatButton::Back:
            root->ChangeState<StateSettings>();
            break;
        case XPlatButton::Retry:
            // Uses the handler's state time, not _stateTime, so this wait isn't tied to the clock
            // that stops under the settings menu.
            if (root->StateTime() > 1.5f) root->ChangeState<StateRecordCrate>();
            break;
        default:
            break;
    }
}

// The state changes before the galaxy is unloaded, because leaving this view still resets the
// galaxy's rotation and goes through its suns to stop their sounds.
void StateSunSelect::Exit() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateGameTitle>();
    if (GalaxyManager* galaxy = GalaxyManager::UnsafeInstance()) galaxy->UnloadGalaxy();
}

// Stops the ambience of all suns without asking which are completed, so it doesn't depend on what
// was started at entry.
void StateSunSelect::StopAmbienceAudio() {
    if (AudioSystem::AudioEventTrigger* space = spaceAmbientTrigger.get()) space->OnStop(gameObject());
    for (const Engine::Ref<SunObject>& s : Suns())
        if (SunObject* sun = s.get())
            if (AudioSystem::AudioEventTrigger* ambience = sun->audioCompletedAmbience.get()) ambience->OnStop(gameObject());
}

void StateSunSelect::OnExitState() {
    // Uses UnsafeInstance and a null test, so leaving also works when the galaxy is already gone.
    if (GalaxyManager* galaxy = GalaxyManager::UnsafeInstance()) galaxy->ResetRotation();
    _tapDown = false;
    XPlatInputManager::Instance()->DisableInputSwitching();
    _stateTime = 0.0f;
    Heddlow::InputHandler::RemoveTapReceiver(this);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    // The sun is told before the reference is dropped, so it doesn't keep its selected look in the
    // next view.
    if (SunObject* selected = _currentSelectedSun.get()) selected->DeSelect();
    _currentSelectedSun.Reset();
    // The machine already holds the state being entered: the settings and the locked prompt
    // keep the galaxy's sound going under them.
    GameHandler* root = GameHandler::UnsafeInstance();
    const Heddlow::StateMachine::StateBase* next = root ? root->GetCurrentState() : nullptr;
    // Only these four destinations silence the galaxy. A new state that should be quiet has to be
    // added here, or the ambience plays on under it.
    if (dynamic_cast<const StateSunInfo*>(next) || dynamic_cast<const StateRecordCrate*>(next) ||
        dynamic_cast<const StateAllSunsInOrbit*>(next) || dynamic_cast<const StateGameTitle*>(next))
        StopAmbienceAudio();
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunSelect)
