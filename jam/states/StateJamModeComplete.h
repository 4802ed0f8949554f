#pragma once
// The save sequence after a jam.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateJamModeComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateJamModeComplete, "Zephyn.StateJamModeComplete", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
