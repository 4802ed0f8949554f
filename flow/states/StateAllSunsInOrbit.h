#pragma once
// The outro, once every sun system of the galaxy is completed.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateAllSunsInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateAllSunsInOrbit, "Zephyn.StateAllSunsInOrbit", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
