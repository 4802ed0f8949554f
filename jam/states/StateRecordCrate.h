#pragma once
// The record crate of saved jams.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateRecordCrate : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateRecordCrate, "Zephyn.StateRecordCrate", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
