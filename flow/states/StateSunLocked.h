#pragma once
// The prompt shown for a sun that is still locked.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSunLocked : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunLocked, "Zephyn.StateSunLocked", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
