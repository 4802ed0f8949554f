/*
 * Runs the view in which the player turns a planet and picks a puzzle on it. Entering prepares the
 * planet and attaches the input receivers; leaving detaches them. Drags and the stick feed one
 * impulse, _dragDelta, which the per-frame update damps, caps and applies as planet rotation
 * before it highlights the puzzle facing the camera. Taps, pinches and buttons choose a puzzle in
 * different ways but meet in ZoomToPuzzle, which hands over to StatePuzzleSolving, or in
 * ZoomToPlanetSelect for the way back. Planet and camera references may be empty, so they are
 * tested before use.
 */
#include "flow/states/StatePuzzleSelect.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSettings.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "publisher/screen/YuvoManager.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/SunDescriptionPanel.h"
#include "ui/SystemProgressPanel.h"
#include "ui/TutorialHandler.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIZoomButton.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"
#include "world/VisualsManager.h"

namespace Zephyn::GameStates {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Heddlow::InputHandler;

namespace {

Planet* CurrentPlanet() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentPlanet() : nullptr;
}

// The button belongs to the pointer layout; with another layout, or none, the cast gives null and
// callers skip the button.
UI::UIZoomButton* ZoomButton() {
    auto* touch = dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI());
    return touch ? touch->uiZoomButton.get() : nullptr;
}

bool PlanetEverCompleted() {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->DidCompleteAPlanet();
}

// True when the puzzle's path has a loop point. TapEnd and OnControllerButton use it to swap a
// puzzle without one for a connected puzzle that has one. Null counts as no loop.
bool HasLoop(const PuzzleController* puzzle) {
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    return path && path->hasLoopPoint;
}

}  // namespace

// Prefers the camera cached in Start and asks the controller again when that reference is empty.
// The result can still be null, so every caller has to test it.
Engine::Camera* StatePuzzleSelect::Cam() const {
    if (Engine::Camera* cam = _cam.get()) return cam;
    CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

void StatePuzzleSelect::Start() {
    StateBase::Start();
    if (CameraController* controller = CameraController::Instance()) _cam = controller->Camera();
    if (XPlatInputManager* input = XPlatInputManager::Instance())
        _modeToken = input->OnControllerModeChange.Add([this](bool) { _controllerModeChangedTime = Engine::Time::time(); });
}

// The mode-change handler captures a bare this, so it must be removed before the object goes away.
// Token 0 means not subscribed; resetting it turns a second call into a no-op.
void StatePuzzleSelect::OnDestroy() {
    if (_modeToken)
        if (XPlatInputManager* input = XPlatInputManager::UnsafeInstance()) input->OnControllerModeChange.Remove(_modeToken);
    _modeToken = 0;
}

void StatePuzzleSelect::OnEnterState() {
    UI::UIGroupBase* layout = UI::UIHandler::CurrentUI();
    if (UI::SunDescriptionPanel* description = layout ? layout->descriptionPanel.get() : nullptr) description->ClearText();
    XPlatInputManager::Instance()->EnableInputSwitching();
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    if (planet)
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->SetIsRendering(false);
    _stateTime = 0.0f;
    _zoomToPuzzle = false;
    // The router may have handed this view the start of a touch that left it (the settings button
    // acts as it comes down) after its exit; that tap would swallow the next real one.
    _tapDown = false;
    // Stored before the null test on purpose of order: with no planet this also drops the one from
    // the last visit, so the update and the picking methods return early.
    _thisPlanet = planet;
    if (!planet) {
        Engine::Debug::LogWarning("puzzle selection entered without a current planet");
        return;
    }
    planet->SetCoreBeating(true);
    for (const auto& p : planet->Puzzles())
        if (PuzzleController* puzzle = p.get()) puzzle->SetPuzzleActive(false);
    CameraController* camera = CameraController::Instance();
    if (camera) camera->ChangeCameraMode(CameraController::CameraMode::Orbit);
    planet->UnlockPuzzles();
    ProgressHandler* progress = ProgressHandler::Instance();
    // Shown when exactly one puzzle is completed; with none, or from the second on, entering
    // brings no message.
    if (progress && progress->CompletedPuzzlesCount() == 1)
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(tutorialRotatePlanet.get(), 0, {});
    InputHandler::AttachPinchReceiver(this, 0);
    InputHandler::AttachTapReceiver(this, 0);
    InputHandler::AttachControllerReceiver(this, 0);
    _dragDelta = Vector2::zero;
    // Drops the puzzle StatePuzzleSolving worked on; ZoomToPuzzle sets the next one.
    root->SetCurrentPuzzle(nullptr);
    if (PlanetHeaderLogo* logo = planet->planetHeaderLogo.get()) logo->Show();
    _inputSuspended = false;
    if (progress && progress->DidCompleteAPlanet())
        if (UI::UIZoomButton* zoom = ZoomButton()) zoom->Show(2.0f);
    VisualsManager* visuals = VisualsManager::Instance();
    if (PlanetStyleObject* style = planet->PlanetStyleObject()) {
        visuals->SetAmbientOcclusionColor(style->ambientOcclusionColor);
        visuals->SetRimLight(style->rimLightSettings);
        visuals->RimLightGetPlanetCompositionData(
            style->GetCompositionOrbitAspectGroup().compositionGroupOrbit.compositionSettingsPlanet);
    }
    if (camera) camera->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMixerState(AudioManager::MixerState::DefaultMix, 1.0f);
    // Read once per visit. It decides whether the update marks the centre puzzle in the progress
    // list and whether TapEnd lets a locked puzzle be entered.
    _isPlanetCompleted = progress && progress->GetIsPlanetCompleted(planet->PlanetID());
    planet->StartMusic();
    // Forgetting the last highlight makes the first SetLookAtPuzzle of this visit take effect even
    // for the same puzzle, which its early return would otherwise swallow.
    _currentLookAtPuzzle.Reset();
}

void StatePuzzleSelect::OnStateUpdate(float stateTime) {
    // Copied before the tutorial check, so the clock the controller guards read keeps running
    // while a message is up.
    _stateTime = stateTime;
    if (TutorialHandler::IsDisplaying()) return;
    Planet* planet = _thisPlanet.get();
    Engine::Camera* cam = Cam();
    if (!planet || !cam || _zoomToPuzzle) return;
    if (_isPlanetCompleted) UpdateCurrentPuzzle();

    if (PlanetEverCompleted() && stateTime > 2.0f)
        if (UI::UIZoomButton* zoom = ZoomButton(); zoom && !zoom->IsShown()) {
            zoom->Show(0.0f);
            // The handler lives on the button, not on this state, so it goes through a Ref and
            // tests it at tap time.
            Engine::Ref<StatePuzzleSelect> self(this);
            zoom->onTap = [self] {
                if (StatePuzzleSelect* state = self.get()) state->ZoomToPlanetSelect();
            };
        }

    Engine::Transform* turned = planet->transform();
    const Engine::Transform* eye = cam->transform();
    const float dt = Engine::Time::deltaTime();
    if (_trailerRotatePlanet) turned->Rotate(eye->up(), dt * 10.0f, Engine::Space::World);
    if (_trailerPuzzleLock) return;

    // The stick's share is scaled by frame time and negated to match TapUpdate, where moving right
    // gives a negative x. Full right (1.25 after scaling) at 60 frames per second adds about
    // -0.021 per frame.
    const Vector2 input = _controllerRotateInput.magnitude() > 0.0f ? _controllerRotateInput * -dt : Vector2::zero;
    _dragDelta = (_dragDelta + input) * (1.0f - dt);
    // Caps the length, not each axis, so the direction is kept. With the default rotationSpeed of
    // 100, one frame turns the planet by at most 12.5 degrees about each axis.
    if (_dragDelta.magnitude() > 0.125f) _dragDelta = _dragDelta.normalized() * 0.125f;

    // Vertical impulse turns about the authored axis, horizontal impulse about the camera's up,
    // both in world space, so the drag feels the same however the planet already lies.
    turned->Rotate(Quaternion::Euler(eulerVector) * Vector3::right, -rotationSpeed * _dragDelta.y, Engine::Space::World);
    turned->Rotate(eye->up(), rotationSpeed * _dragDelta.x, Engine::Space::World);

    PuzzleController* facing = nullptr;
    // A puzzle facing the camera straight on has a dot of -1. Starting at -0.5 admits those within
    // 60 degrees of that; when none qualifies, the previous highlight stays.
    float best = -0.5f;
    for (const auto& p : planet->Puzzles()) {
        PuzzleController* puzzle = p.get();
        if (!puzzle) continue;
        const float dot = Vector3::Dot(puzzle->transform()->up(), eye->forward());
        if (dot < best) {
            best = dot;
            facing = puzzle;
        }
    }
    if (facing) SetLookAtPuzzle(facing);
    // After release the impulse fades by 4 percent per update on top of the damping above, so the
    // planet coasts to rest. While a finger is down this extra fade is left out.
    if (!_tapDown) _dragDelta = _dragDelta * 0.96f;
}

// Marks the puzzle nearest the screen centre in the progress list. This is separate from the
// highlight, which goes by angle alone. When no puzzle is near enough, the old mark stays; an
// unchanged puzzle returns early, so the list is not touched each frame.
void StatePuzzleSelect::UpdateCurrentPuzzle() {
    PuzzleController* centre =
        GetCurrentLookAtPuzzle(float(Engine::Screen::width()) * 0.5f, float(Engine::Screen::height()) * 0.5f);
    if (!centre || centre == _currentPuzzle.get()) return;
    _currentPuzzle = centre;
    UI::UIGroupBase* layout = UI::UIHandler::CurrentUI();
    Planet* planet = _thisPlanet.get();
    if (UI::SystemProgressPanel* list = layout ? layout->planetProgressPanel.get() : nullptr)
        list->SetPuzzleIconSelected(planet ? planet->planetDataObject.get() : nullptr, centre->puzzleID);
}

// Moves the highlight, switching the old puzzle off before the new one on so that two are not lit
// together. The early return lets the update call this every frame without repeating the calls on
// the puzzle and the mixer.
void StatePuzzleSelect::SetLookAtPuzzle(PuzzleController* puzzle) {
    if (puzzle == _currentLookAtPuzzle.get()) return;
    if (PuzzleController* previous = _currentLookAtPuzzle.get()) previous->SetLookAt(false);
    _currentLookAtPuzzle = puzzle;
    if (puzzle) puzzle->SetLookAt(true);
    Planet* planet = CurrentPlanet();
    if (AudioManager* audio = AudioManager::Instance(); audio && planet)
        audio->SetLookAtPuzzleIndex(planet->GetPuzzleIndex(puzzle));
}

PuzzleController* StatePuzzleSelect::GetCurrentLookAtPuzzle(float x, float y) const {
    Planet* planet = _thisPlanet.get();
    Engine::Camera* cam = Cam();
    if (!planet || !cam) return nullptr;
    const Vector3 forward = cam->transform()->forward();
    PuzzleController* nearest = nullptr;
    // The search radius scales with the screen: 180 pixels at a width of 1080. Only a strictly
    // smaller distance wins, so of two equally near puzzles the first in the list is kept.
    float best = float(Engine::Screen::width()) / 6.0f;
    for (const auto& p : planet->Puzzles()) {
        PuzzleController* puzzle = p.get();
        // Puzzles on the far side can project close to the same pixel, so they are dropped by
        // angle before distances are compared. The limit of -0.25 allows about 75 degrees away
        // from straight on.
        if (!puzzle || Vector3::Dot(puzzle->transform()->up(), forward) >= -0.25f) continue;
        const Vector3 screen = cam->WorldToScreenPoint(puzzle->GetWorldPositionCenter());
        const float distance = Vector2::Distance(Vector2(screen.x, screen.y), Vector2(x, y));
        if (distance < best) {
            best = distance;
            nearest = puzzle;
        }
    }
    return nearest;
}

// Compares angles only, without a limit, so it finds a puzzle even when none faces the camera
// well. Pinch and controller picks use it because they have no screen position to search from.
PuzzleController* StatePuzzleSelect::GetMostCameraFacingPuzzle() const {
    Planet* planet = _thisPlanet.get();
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam) cam = Cam();
    if (!planet || !cam) return nullptr;
    const Vector3 forward = cam->transform()->forward();
    PuzzleController* facing = nullptr;
    float best = 1.0f;
    for (const auto& p : planet->Puzzles()) {
        PuzzleController* puzzle = p.get();
        if (!puzzle) continue;
        const float dot = Vector3::Dot(puzzle->transform()->up(), forward);
        // The second test accepts the first puzzle whatever its dot; one pointing exactly away
        // scores 1.0 and would fail the comparison alone.
        if (dot < best || !facing) {
            best = dot;
            facing = puzzle;
        }
    }
    return facing;
}

Vector3 StatePuzzleSelect::GetViewPosition(float x, float y) const {
    Engine::Camera* cam = Cam();
    if (!cam) return Vector3(x / float(Engine::Screen::width()), y / float(Engine::Screen::height()), 0.0f);
    Vector3 v = cam->ScreenToViewportPoint(Vector3(x, y, 0.0f));
    v.z = 0.0f;
    return v;
}

Vector3 StatePuzzleSelect::GetWorldPosition(float x, float y) const {
    Engine::Camera* cam = Cam();
    return cam ? cam->ScreenToWorldPoint(Vector3(x, y, -11.0f)) : Vector3::zero;
}

// Stores the start in viewport units, which makes the tap threshold in TapEnd independent of
// resolution. A second start while one is down is ignored, so the first keeps its origin.
void StatePuzzleSelect::TapStart(Vector2 position) {
    if (_tapDown) return;
    _tapStart = GetViewPosition(position.x, position.y);
    _oldDragPos = Vector2(_tapStart.x, _tapStart.y);
    _tapDown = true;
}

void StatePuzzleSelect::TapUpdate(Vector2 position) {
    if (!_tapDown) return;
    const Vector3 view = GetViewPosition(position.x, position.y);
    // Old minus new, and replaced rather than summed: each event's movement becomes the impulse.
    // Moving right by 0.1 of the view gives x = -0.1, which OnStateUpdate turns into roughly -10
    // degrees at the default speed.
    _dragDelta = _oldDragPos - Vector2(view.x, view.y);
    _oldDragPos = Vector2(view.x, view.y);
}

void StatePuzzleSelect::TapEnd(Vector2 position) {
    if (!_tapDown) return;
    // The tap always ends: one left down would keep the planet turning at full impulse and refuse
    // the next tap. Only the puzzle pick is skipped.
    _tapDown = false;
    if (TutorialHandler::IsDisplaying()) return;
    const Vector3 view = GetViewPosition(position.x, position.y);
    // Compares start and end, not the path between. Ending 0.05 or more away, 54 pixels sideways
    // on a view 1080 wide, counts as a drag and picks nothing.
    if (Vector3::Distance(view, _tapStart) >= 0.05f) return;
    PuzzleController* puzzle = GetCurrentLookAtPuzzle(position.x, position.y);
    if (puzzle && !HasLoop(puzzle)) {
        PuzzleController* loop = nullptr;
        // If several connected puzzles have a loop point, the last one in the list is taken. The
        // lock test below then applies to that puzzle, not to the one tapped.
        for (const auto& c : puzzle->connectedPuzzleControllers)
            if (HasLoop(c.get())) loop = c.get();
        if (!loop) return;
        puzzle = loop;
    }
    if (_isPlanetCompleted || (puzzle && !puzzle->IsLocked())) ZoomToPuzzle(puzzle);
}

// Common entry for tap, pinch and controller picks. Callers do the lock test themselves; this
// method checks only for null, suspended input and a tutorial on screen.
void StatePuzzleSelect::ZoomToPuzzle(PuzzleController* puzzle) {
    if (!puzzle) return;
    Planet* planet = puzzle->Planet();
    Engine::Debug::Log("puzzle name: " + puzzle->gameObject()->name());
    Engine::Debug::Log("planet name: " + (planet ? planet->gameObject()->name() : std::string()));
    YuvoManager::CurrentPuzzle = puzzle;
    if (_inputSuspended || TutorialHandler::IsDisplaying()) return;
    GameHandler* root = GameHandler::Instance();
    // Must come before ChangeState, because StatePuzzleSolving reads the puzzle to activate and
    // turn to from GameHandler when it is entered.
    root->SetCurrentPuzzle(puzzle);
    Engine::Haptics::Success();
    root->ChangeState<StatePuzzleSolving>();
    if (AudioSystem::AudioEventTrigger* zoomIn = zoomInTrigger.get()) zoomIn->OnPlay(gameObject());
    SetLookAtPuzzle(puzzle);
    YuvoManager::GetInstance()->ShowTipButton();
}

void StatePuzzleSelect::ZoomToPlanetSelect() {
    if (StateTime() < 0.25f) return;
    Engine::Debug::Log("back");
    if (CameraController* camera = CameraController::Instance()) camera->FadeInSunSystemBackground();
    GameHandler* root = GameHandler::Instance();
    root->ChangeState<StatePlanetSelect>();
    if (SunSystem* system = root->CurrentSunSystem()) system->RevealPlanetsFromZoomedPlanet();
    if (AudioSystem::AudioEventTrigger* zoomOut = zoomOutTrigger.get()) zoomOut->OnPlay(gameObject());
}

void StatePuzzleSelect::RotateToPuzzle(PuzzleController* puzzle) {
    Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    if (!planet) return;
    Engine::Ref<Planet> turned(planet);
    const Quaternion start = planet->transform()->rotation();
    // Inverse(puzzle) * planet cancels the planet's present rotation and leaves the inverse of the
    // puzzle's rotation relative to it. With the planet at that rotation, the puzzle's own world
    // rotation becomes identity, wherever the planet started.
    const Quaternion target =
        Quaternion::Inverse(puzzle->transform()->rotation()) * planet->transform()->rotation();
    Heddlow::Utilities::Ticker::Tween(0.35f, Heddlow::Utilities::Easing::SineEaseInOut, [turned, start, target](float t) {
        if (Planet* p = turned.get()) p->transform()->SetRotation(Quaternion::Lerp(start, target, t));
    });
}

void StatePuzzleSelect::StopPlanetAudio() {
    if (Planet* planet = CurrentPlanet()) planet->StopMusic();
}

void StatePuzzleSelect::PinchUpdate(float amount) {
    if (TutorialHandler::IsDisplaying()) return;
    // The sum over the whole pinch is kept and clamped, and it is the sum, not this step, that
    // goes to the camera. Amounts totalling 400 bring it to -2.0, the edge of the zoom-in range in
    // PinchEnd.
    _pinchValue = std::clamp(_pinchValue - 0.005f * amount, -6.0f, 6.0f);
    if (CameraController* camera = CameraController::Instance()) camera->AddOrthoSize(_pinchValue);
}

void StatePuzzleSelect::PinchEnd(float) {
    if (TutorialHandler::IsDisplaying()) return;
    // Reset on every end, so the next pinch starts from rest; acting still needs a completed planet.
    const float value = _pinchValue;
    _pinchValue = 0.0f;
    if (!PlanetEverCompleted()) return;
    // Between -2 and 2 the pinch is too small and does nothing beyond the reset. Below, it enters
    // the best-facing puzzle if unlocked; above, it leaves the planet.
    if (value < -2.0f) {
        PuzzleController* puzzle = GetMostCameraFacingPuzzle();
        if (puzzle && !puzzle->IsLocked()) ZoomToPuzzle(puzzle);
    } else if (value > 2.0f) {
        ZoomToPlanetSelect();
    }
}

void StatePuzzleSelect::OnControllerAnalog(XPlatButton button, Vector2 direction, Vector2) {
    if (_stateTime < 0.05f || button != XPlatButton::Pan || TutorialHandler::IsDisplaying()) return;
    // Kept until the next analog event and applied every frame by OnStateUpdate, so the turning
    // ends when an event with zero direction arrives.
    _controllerRotateInput = direction * 1.25f;
}

void StatePuzzleSelect::OnControllerButton(XPlatButton button, bool pressed) {
    if (_stateTime < 0.2f || TutorialHandler::IsDisplaying()) return;
    // A press that comes with the switch of control mode should not act as well. The field starts
    // far in the past, so without a switch this never blocks.
    if (Engine::Time::time() - _controllerModeChangedTime < 0.2f) return;
    Engine::Debug::Log("button " + XPlatInputManager::Instance()->ButtonName(button));
    if (button == XPlatButton::Primary && pressed) {
        PuzzleController* puzzle = GetMostCameraFacingPuzzle();
        if (puzzle && !puzzle->IsLocked()) {
            // Here the lock was tested on the facing puzzle before the swap, and the first
            // connected puzzle with a loop point wins. Without one, puzzle becomes null and the
            // press does nothing.
            if (!HasLoop(puzzle)) {
                PuzzleController* loop = nullptr;
                for (const auto& c : puzzle->connectedPuzzleControllers)
                    if (HasLoop(c.get())) {
                        loop = c.get();
                        break;
                    }
                puzzle = loop;
            }
            if (puzzle) ZoomToPuzzle(puzzle);
        }
    }
    if (!PlanetEverCompleted()) return;
    if (button == XPlatButton::Back)
        ZoomToPlanetSelect();
    else if (button == XPlatButton::Settings && pressed)
        GameHandler::Instance()->ChangeState<StateSettings>();
}

// Detaches what OnEnterState attached. The removals also run after an entry that returned early
// for lack of a planet and so attached nothing.
void StatePuzzleSelect::OnExitState() {
    XPlatInputManager::Instance()->DisableInputSwitching();
    if (UI::UIZoomButton* zoom = ZoomButton()) zoom->Hide();
    InputHandler::RemoveTapReceiver(this);
    InputHandler::RemovePinchReceiver(this);
    InputHandler::RemoveControllerReceiver(this);
    if (Planet* planet = CurrentPlanet()) planet->SetFirstPuzzleAttention(false);
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSelect)
