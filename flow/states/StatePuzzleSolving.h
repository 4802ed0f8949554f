#pragma once
// Playing one puzzle of the current planet.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePuzzleSolving : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePuzzleSolving, "Zephyn.GameStates.StatePuzzleSolving", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
