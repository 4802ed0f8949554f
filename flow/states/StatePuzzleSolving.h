#pragma once
// Playing one puzzle of the current planet.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {
class PuzzleController;
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePuzzleSolving : public Heddlow::StateMachine::StateBase,
                           public Heddlow::IRemotePinchReceiver,
                           public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StatePuzzleSolving, "Zephyn.GameStates.StatePuzzleSolving", Heddlow::StateMachine::StateBase)

public:
    // Authored: the sway of the planet's turn toward a puzzle, over the turn's eased progress.
    Engine::AnimationCurve rotateCurve;
    // Authored: the sound of leaving the puzzle.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioZoomOut;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotateCurve", rotateCurve);
        v("audioZoomOut", audioZoomOut);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Moves play to another puzzle of the current planet without leaving the state: it becomes
    // the current and the planet's only active puzzle, is unlocked and looked at, and the planet
    // turns to it over 0.85 s. The calling puzzle goes on in the target after the call.
    void SwitchPuzzle(PuzzleController* targetPuzzle);
    // Turns the current planet so that the current puzzle faces the camera, over duration seconds.
    void ZoomToPuzzle(float duration);
    // Restarts the current puzzle and takes the retry button away until it is offered again.
    void Retry();
    // Leaves the puzzle for the planet view.
    void Exit();

    void PinchStart() override {}
    void PinchEnd(float amount) override;
    void PinchUpdate(float amount) override;
    void OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) override {}
    void OnControllerButton(XPlatButton button, bool state) override;

    // A turn to the current puzzle is running.
    bool PuzzleSwitching() const { return _puzzleSwitching; }
    bool RetryActive() const { return _retryActive; }
    bool DidSetMixer() const { return _didSetMixer; }
    float PinchValue() const { return _pinchValue; }

private:
    Heddlow::Utilities::Ticker::Tracker& RotateTracker();

    bool _didTriggerStuckSnapshot = false;
    bool _retryActive = false;
    float _pinchValue = 0.0f;
    bool _didSetMixer = false;
    bool _puzzleSwitching = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _rotateTracker;
};

}  // namespace Zephyn::GameStates
