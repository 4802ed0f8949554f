#pragma once
// The sun-system view, where the player picks a planet.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetSelect, "Zephyn.GameStates.StatePlanetSelect", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
