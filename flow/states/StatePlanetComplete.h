#pragma once
// The sequence after all six puzzles of a planet are completed.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetComplete, "Zephyn.GameStates.StatePlanetComplete", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
