/*
 * Keeps one state current at a time. Start-up fills the list that the typed lookups search,
 * ChangeState moves the current reference, and the per-frame update feeds that state its time.
 */
#include "foundation/statemachine/StateMachineBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Heddlow::StateMachine {

void StateMachineBase::Awake() {
    for (StateBase* state : gameObject()->GetComponentsInChildren<StateBase>(true)) {
        _states.emplace_back(state);
        state->_stateMachineBase = this;
        state->gameObject()->SetActive(false);
    }
}

void StateMachineBase::ChangeState(StateBase* state) {
    // A missing state would fail half-way, after the old state was already left; refuse it first.
    if (!Engine::Live(state)) throw Engine::ArgumentNullException("state");
    if (state == _currentState.get()) return;
    StateBase* previous = _currentState.get();
    _prevState = _currentState;
    _currentState = state;
    // Both references have already moved, so OnExitState sees the new state as current.
    if (previous) {
        previous->OnExitState();
        previous->gameObject()->SetActive(false);
    }
    state->gameObject()->SetActive(true);
    state->OnEnterState();
    if (onStateEnter.HasHandlers()) onStateEnter.Invoke(_currentState.get());
    // Restarted last, so OnEnterState and the handlers still read the previous state's time from
    // StateTime().
    _stateTime = 0.0f;
    Engine::Debug::Log(std::string("#StateMachineBase#change state ") + state->GetTypeName());
}

void StateMachineBase::Update() {
    StateBase* current = _currentState.get();
    if (!current) return;
    // Added before the call, so a state's first update gets one frame's delta, not 0.
    _stateTime += Engine::Time::unscaledDeltaTime();
    current->OnStateUpdate(_stateTime);
}

}  // namespace Heddlow::StateMachine

ZE_REGISTER(Heddlow::StateMachine::StateMachineBase)
