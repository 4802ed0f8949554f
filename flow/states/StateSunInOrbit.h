#pragma once
// A sun-system sequence without steps of its own.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSunInOrbit : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunInOrbit, "Zephyn.StateSunInOrbit", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
