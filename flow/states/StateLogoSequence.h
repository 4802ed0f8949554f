#pragma once
// The logo video before the title.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateLogoSequence : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateLogoSequence, "Zephyn.StateLogoSequence", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
