#pragma once
// Offers to replay the current puzzle or to go back to the planet. No code enters it.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StateReplayPuzzle : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateReplayPuzzle, "Zephyn.GameStates.StateReplayPuzzle", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override {}
    void OnEnterState() override {}
    // From 0.5 s: Primary replays, Back cancels; either only once per object.
    void OnStateUpdate(float stateTime) override;

private:
    bool _didSelect = false;
};

}  // namespace Zephyn::GameStates
