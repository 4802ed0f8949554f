#pragma once
// The settings menu, entered as a state of its own.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSettings : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSettings, "Zephyn.StateSettings", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
