#pragma once
// The sequence after the third planet of a sun system is completed.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateAllPlanetsInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateAllPlanetsInOrbit, "Zephyn.StateAllPlanetsInOrbit", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
