#pragma once
// Offers to replay the current puzzle or to go back to the planet.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StateReplayPuzzle : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateReplayPuzzle, "Zephyn.GameStates.StateReplayPuzzle", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
