/*
 * Runs one state at a time out of a list of states it does not own. Adding a state links it to the
 * machine and its controller, changing state exits the old one and enters the new, and the two
 * frame callbacks step whichever is current. A state is reached through its owner's reference, so
 * it is no longer called once the owner is gone.
 */
#include "world/FastSM.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::FastSM)

FastSM* FastSM::Add(Engine::Component* parent) {
    if (!parent) return nullptr;
    return parent->gameObject()->AddComponent<FastSM>();
}

void FastSM::AddState(StateBase* newState, Engine::Behaviour* controller) {
    if (!newState) return;
    // The machine and controller are set before OnAdd, so that hook can already use both.
    newState->_machine = this;
    newState->Init(controller);
    newState->OnAdd();
    _states.push_back({newState, Engine::Ref<Engine::Behaviour>(controller)});
}

void FastSM::AddStates(const std::vector<StateBase*>& states, Engine::Behaviour* controller) {
    for (StateBase* s : states) AddState(s, controller);
}

void FastSM::ChangeState(StateBase* newState) {
    // The clocks restart before the exit, so a leaving state that reads them sees 0.
    stateTime = 0.0f;
    stateLateTime = 0.0f;
    if (StateBase* old = GetCurrentState()) old->OnExitState();
    _currentState = {};
    if (!newState) return;
    for (const Entry& e : _states)
        if (e.state == newState) _currentState = e;
    // A state that was never added still runs, owned by whoever holds it.
    if (!_currentState.state) _currentState = {newState, newState->_controller};
    newState->OnEnterState();
}

FastSM::StateBase* FastSM::GetCurrentState() const {
    // Testing the owner first avoids returning a pointer to a state destroyed along with it.
    return _currentState.owner ? _currentState.state : nullptr;
}

void FastSM::WarnMissingState() { Engine::Debug::LogWarning("Trying to switch a state that has not been added"); }

void FastSM::Update() {
    if (StateBase* s = GetCurrentState()) s->OnStateUpdate(stateTime);
    stateTime += Engine::Time::deltaTime();
}

void FastSM::LateUpdate() {
    if (StateBase* s = GetCurrentState()) s->OnStateLateUpdate(stateLateTime);
    stateLateTime += Engine::Time::deltaTime();
}

}  // namespace Zephyn
