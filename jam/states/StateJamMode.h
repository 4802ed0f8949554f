#pragma once
// Jam mode: playing and recording a completed planet's instrument.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateJamMode : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateJamMode, "Zephyn.StateJamMode", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
