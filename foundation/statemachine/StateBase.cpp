/*
 * Links a state to its machine: the state keeps no clock and reads its time through the stored
 * reference.
 */
#include "foundation/statemachine/StateBase.h"

#include "foundation/statemachine/StateMachineBase.h"

namespace Heddlow::StateMachine {

float StateBase::StateTime() const {
    StateMachineBase* machine = _stateMachineBase.get();
    return machine ? machine->StateTime() : 0.0f;
}

void StateBase::Init(StateMachineBase* machine) { _stateMachineBase = machine; }

void StateBase::OnAdd() { Start(); }

}  // namespace Heddlow::StateMachine
