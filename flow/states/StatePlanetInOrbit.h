#pragma once
// The score sequence of a completed planet in the sun-system view.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetInOrbit, "Zephyn.GameStates.StatePlanetInOrbit", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
