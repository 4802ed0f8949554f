#pragma once
// The record crate of saved jams.
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateRecordCrate : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateRecordCrate, "Zephyn.StateRecordCrate", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // The state the crate returns to when it closes; can be null.
    void SetPreviousState(Heddlow::StateMachine::StateBase* state) { _previousState = state; }
    Heddlow::StateMachine::StateBase* PreviousState() const { return _previousState.get(); }

private:
    Engine::Ref<Heddlow::StateMachine::StateBase> _previousState;
};

}  // namespace Zephyn
