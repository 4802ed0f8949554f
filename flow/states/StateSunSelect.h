#pragma once
// The galaxy view, where the player picks a sun.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSunSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunSelect, "Zephyn.StateSunSelect", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
