#pragma once
// Playing one puzzle of the current planet.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "foundation/statemachine/StateBase.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::GameStates {

class StatePuzzleSolving : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePuzzleSolving, "Zephyn.GameStates.StatePuzzleSolving", Heddlow::StateMachine::StateBase)

public:
    // Authored: the sway of the planet's turn toward a puzzle, over the turn's eased progress.
    Engine::AnimationCurve rotateCurve;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotateCurve", rotateCurve);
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

    // A turn to the current puzzle is running.
    bool PuzzleSwitching() const { return _puzzleSwitching; }

private:
    Heddlow::Utilities::Ticker::Tracker& RotateTracker();

    bool _puzzleSwitching = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _rotateTracker;
};

}  // namespace Zephyn::GameStates
