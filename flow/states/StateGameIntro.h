#pragma once
// The intro sequence of the first run.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateGameIntro : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateGameIntro, "Zephyn.StateGameIntro", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
