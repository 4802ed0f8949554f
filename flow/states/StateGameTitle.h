#pragma once
// The title screen, waiting for the player to start.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateGameTitle : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateGameTitle, "Zephyn.StateGameTitle", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
