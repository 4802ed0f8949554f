/*
 * Runs the solving of one puzzle, from turning the planet to it until the player goes back.
 * GameHandler holds the current puzzle; entering and SwitchPuzzle both activate it and let
 * ZoomToPuzzle turn the planet. The turns of ZoomToPuzzle and Exit share one tracker, stopped
 * before each new turn so that two never steer the planet at once. Zoom button, pinch and Back all
 * leave through Exit, which changes to StatePuzzleSelect, while OnExitState clears the progress of
 * an unfinished puzzle.
 */
#include "flow/states/StatePuzzleSolving.h"

#include <algorithm>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "flow/states/StatePuzzleSelect.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/TutorialHandler.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIRetryButton.h"
#include "ui/UIZoomButton.h"
#include "world/CameraController.h"
#include "world/PlanetStyleObject.h"
#include "world/VisualsManager.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"

namespace Zephyn::GameStates {

using Engine::Quaternion;

using Heddlow::InputHandler;

namespace {
constexpr float kEntryTurnSeconds = 1.25f;
constexpr float kSwitchTurnSeconds = 0.85f;

UI::UIGroupPointer* TouchLayout() { return dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI()); }

// Gates the ways out. Until a first puzzle is completed the zoom button is not shown from here, a
// pinch does not leave, and OnControllerButton refuses both retry and back.
bool PuzzleEverCompleted() {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->DidCompleteAPuzzle();
}
}  // namespace

// Created on first use. OnEnterState tests the optional directly, so entering without an earlier
// turn does not create one just to stop it.
Heddlow::Utilities::Ticker::Tracker& StatePuzzleSolving::RotateTracker() {
    if (!_rotateTracker) _rotateTracker.emplace();
    return *_rotateTracker;
}

void StatePuzzleSolving::OnEnterState() {
    // The turn started by Exit lasts a second and goes on in the planet view; a quick return could
    // find it still running.
    if (_rotateTracker) _rotateTracker->Stop();
    _puzzleSwitching = false;
    _didSetMixer = false;
    _retryActive = false;
    ProgressHandler* progress = ProgressHandler::Instance();
    if (progress) progress->RegisterFirstPlayComplete();
    CameraController* camera = CameraController::Instance();
    if (camera) camera->ChangeCameraMode(CameraController::CameraMode::PuzzleSolving);
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    PuzzleController* puzzle = root->CurrentPuzzle();
    if (planet) planet->ActivatePuzzle(puzzle);
    InputHandler::AttachPinchReceiver(this, 0);
    InputHandler::AttachControllerReceiver(this, 0);
    if (planet) planet->SetFirstPuzzleAttention(false);
    if (UI::UIGroupPointer* touch = TouchLayout(); touch && PuzzleEverCompleted())
        if (UI::UIZoomButton* zoom = touch->uiZoomButton.get()) zoom->Show(2.0f);
    // Only puzzles that carry a message bring up the tutorial.
    if (puzzle && puzzle->tutorialMessageObject)
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(puzzle->tutorialMessageObject.get(), 0, {});
    if (PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr)
        VisualsManager::Instance()->RimLightGetPlanetCompositionData(
            style->GetCompositionOrbitAspectGroup().compositionGroupPuzzle.compositionSettingsPlanet);
    ZoomToPuzzle(kEntryTurnSeconds);
    if (camera) camera->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMixerState(AudioManager::MixerState::PuzzleSolving, 5.0f);
        if (planet) audio->SetLookAtPuzzleIndex(planet->GetPuzzleIndex(puzzle));
    }
    _didTriggerStuckSnapshot = false;
}

void StatePuzzleSolving::OnStateUpdate(float stateTime) {
    GameHandler* root = GameHandler::UnsafeInstance();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    const PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    // One point is just the start of a path; from two on there is something to undo. The flag
    // limits this to one call until Retry clears it, after which the button returns with the next
    // drawn path.
    if (!_retryActive && drawer && drawer->PathPoints().size() > 1) {
        if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->SetRetryButtonActive(true, 0.0f);
        _retryActive = true;
    }
    if (PuzzleEverCompleted() && stateTime > 2.0f)
        if (UI::UIGroupPointer* touch = TouchLayout())
            if (UI::UIZoomButton* zoom = touch->uiZoomButton.get(); zoom && !zoom->IsShown()) {
                zoom->Show(0.0f);
                Engine::Ref<StatePuzzleSolving> self(this);
                zoom->onTap = [self] {
                    if (StatePuzzleSolving* state = self.get()) state->Exit();
                };
            }
    // Fires once per entry, after a minute in the state. Retry does not touch the flag or the
    // time, so starting over does not put it off.
    if (stateTime > 60.0f && !_didSetMixer) {
        if (AudioManager* audio = AudioManager::Instance()) audio->SetMixerState(AudioManager::MixerState::PuzzleStuck, 300.0f);
        _didSetMixer = true;
    }
}

void StatePuzzleSolving::OnExitState() {
    if (UI::UIGroupPointer* touch = TouchLayout()) {
        if (UI::UIZoomButton* zoom = touch->uiZoomButton.get()) zoom->Hide();
        if (UI::UIRetryButton* retry = touch->retryButton.get()) retry->Hide();
    }
    InputHandler::RemovePinchReceiver(this);
    InputHandler::RemoveControllerReceiver(this);
    GameHandler* root = GameHandler::UnsafeInstance();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    // A completed puzzle keeps its progress, and the mixer's look-at index is left as it is.
    if (!puzzle || puzzle->IsCompleted()) return;
    puzzle->ClearProgress();
    // Connected puzzles are cleared along with the current one, so no part of an unfinished
    // attempt stays on them.
    for (const auto& c : puzzle->connectedPuzzleControllers)
        if (PuzzleController* connected = c.get()) connected->ClearProgress();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetLookAtPuzzleIndex(-1);
}

void StatePuzzleSolving::Retry() {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr) puzzle->Restart();
    if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->SetRetryButtonActive(false, 0.0f);
    _retryActive = false;
}

// Starts a swaying turn of the planet, restarts an unfinished puzzle and changes to the planet
// view. The sound plays even when there is no GameHandler to change state on.
void StatePuzzleSolving::Exit() {
    if (AudioSystem::AudioEventTrigger* sound = audioZoomOut.get()) sound->OnPlay(gameObject());
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    if (Planet* planet = root->CurrentPlanet()) {
        const Quaternion start = planet->transform()->rotation();
        // Picks a random orientation and goes only 10 to 25 percent of the way to it, so the
        // planet sways away from the puzzle rather than spinning off.
        const Quaternion random = Quaternion::Slerp(start, Quaternion::Euler(Engine::Random::onUnitSphere() * 90.0f),
                                                    Engine::Random::Range(0.1f, 0.25f));
        RotateTracker().Stop();
        Engine::Ref<StatePuzzleSolving> self(this);
        Engine::Ref<Planet> planetRef(planet);
        // Runs on after the state change below, hence the Refs tested at each step. The curve
        // alone sets the position: 0 is the starting rotation, 1 the random one, so its end value
        // decides where the planet comes to rest.
        RotateTracker().Tween(1.0f, Heddlow::Utilities::Easing::SineEaseInOut, [self, planetRef, start, random](float t) {
            StatePuzzleSolving* state = self.get();
            Planet* p = planetRef.get();
            if (!state || !p) return;
            p->transform()->SetRotation(Quaternion::Slerp(start, random, state->rotateCurve.Evaluate(t)));
        });
    }
    // Has to precede ChangeState, since entering StatePuzzleSelect sets the current puzzle to
    // null.
    if (PuzzleController* puzzle = root->CurrentPuzzle(); puzzle && !puzzle->IsCompleted()) puzzle->Restart();
    root->ChangeState<StatePuzzleSelect>();
}

void StatePuzzleSolving::PinchUpdate(float amount) {
    Engine::Debug::Log("#InputHandler#pinch amount: " + Engine::ToString(amount));
    // The lower bound of 0 keeps movement the other way from building up a debt that would have to
    // be undone first. Amounts totalling -800 reach 2.0; leaving takes more than that.
    _pinchValue = std::clamp(_pinchValue - 0.0025f * amount, 0.0f, 6.0f);
    if (CameraController* camera = CameraController::Instance()) camera->AddOrthoSize(_pinchValue);
}

void StatePuzzleSolving::PinchEnd(float) {
    // Reset on every end, so the next pinch starts from rest; leaving still needs a completed puzzle.
    const bool leave = PuzzleEverCompleted() && _pinchValue > 2.0f;
    _pinchValue = 0.0f;
    if (leave) Exit();
}

void StatePuzzleSolving::OnControllerButton(XPlatButton button, bool pressed) {
    if (!pressed || TutorialHandler::IsDisplaying() || StateTime() < 0.5f || _puzzleSwitching) return;
    if (!PuzzleEverCompleted()) return;
    GameHandler* root = GameHandler::UnsafeInstance();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    // Once the path is complete, neither button may restart or abandon the puzzle.
    if (path && path->DidCompletePuzzle()) return;
    if (button == XPlatButton::Retry)
        Retry();
    else if (button == XPlatButton::Back)
        Exit();
}

// Changes to another puzzle without leaving the state. The flag blocks controller buttons until
// the turn ends. GameHandler must get the target first, because ZoomToPuzzle reads it from there;
// a null target makes ZoomToPuzzle drop the flag at once.
void StatePuzzleSolving::SwitchPuzzle(PuzzleController* targetPuzzle) {
    _puzzleSwitching = true;
    GameHandler* root = GameHandler::Instance();
    root->SetCurrentPuzzle(targetPuzzle);
    if (Planet* planet = root->CurrentPlanet()) planet->ActivatePuzzle(targetPuzzle);
    if (targetPuzzle) {
        targetPuzzle->SetIsLocked(false);
        targetPuzzle->SetLookAt(true);
    }
    ZoomToPuzzle(kSwitchTurnSeconds);
}

void StatePuzzleSolving::ZoomToPuzzle(float duration) {
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    PuzzleController* puzzle = root->CurrentPuzzle();
    if (!planet || !puzzle) {
        _puzzleSwitching = false;
        return;
    }
    Engine::Transform* turned = planet->transform();
    const Quaternion start = turned->rotation();
    // Taken in the planet's own space, so the target does not depend on how the planet lies now.
    const Engine::Vector3 up = turned->InverseTransformDirection(puzzle->transform()->up());
    // The right factor applies first: the custom rotation, then the turn that brings the puzzle's
    // up to world up. With no custom rotation, a puzzle on the planet's x axis gives a quarter
    // turn about z.
    const Quaternion target = Quaternion::FromToRotation(up, Engine::Vector3::up) * Quaternion::Euler(puzzle->customRotation);
    const Engine::Vector3 wobble = Engine::Random::onUnitSphere() * 90.0f;
    const float amount = Engine::Random::Range(0.1f, 0.2f);
    // A point 10 to 20 percent of the way from the target to a random orientation, so each
    // approach sways a little differently.
    const Quaternion random = Quaternion::Slerp(target, Quaternion::Euler(wobble), amount);

    RotateTracker().Stop();
    Engine::Ref<StatePuzzleSolving> self(this);
    Engine::Ref<Planet> planetRef(planet);
    RotateTracker().Tween(
        duration, Heddlow::Utilities::Easing::SineEaseInOut,
        [self, planetRef, start, target, random](float t) {
            StatePuzzleSolving* state = self.get();
            Planet* p = planetRef.get();
            if (!state || !p) return;
            // Curve value 0 aims straight at the target, 1 at the random orientation; unclamped,
            // so the curve may overshoot either. With value 1 at t = 0.5, the planet is halfway
            // between start and the random orientation.
            const Quaternion swayed = Quaternion::LerpUnclamped(target, random, state->rotateCurve.Evaluate(t));
            p->transform()->SetRotation(Quaternion::Lerp(start, swayed, t));
        },
        [self, planetRef, target] {
            // Sets the exact target, so a curve that does not end at 0 leaves no tilt. The planet
            // is tested apart from the state and gets its final rotation even if the state is
            // gone.
            if (Planet* p = planetRef.get()) p->transform()->SetRotation(target);
            if (StatePuzzleSolving* state = self.get()) state->_puzzleSwitching = false;
        });
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSolving)
