#pragma once
// The development menu.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateDebugMenu : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateDebugMenu, "Zephyn.StateDebugMenu", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
