#pragma once
// The prompt shown for a planet that is still locked.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetLocked : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetLocked, "Zephyn.GameStates.StatePlanetLocked", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
