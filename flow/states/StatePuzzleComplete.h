#pragma once
// Right after the player closed a loop.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePuzzleComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePuzzleComplete, "Zephyn.GameStates.StatePuzzleComplete", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
