#pragma once
// The state machine the whole game flow runs on. At start-up it collects every state beneath its
// object and switches them all off; a change exits and switches off the old state, switches on and
// enters the new one, raises onStateEnter with the state then current, restarts the state time and
// logs the change. Once per frame the current state is updated with the unscaled time spent in it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Heddlow::StateMachine {

class StateMachineBase : public Engine::Behaviour {
    ZE_OBJECT(StateMachineBase, "Heddlow.StateMachine.StateMachineBase", Engine::Behaviour)

public:
    // Raised once per change with the machine's current state at that moment.
    Engine::Event<StateBase*> onStateEnter;

    // Start-up: collects the states (inactive ones included, in hierarchy order), binds them and
    // switches their objects off. Overrides call the base.
    void Awake() override;
    // A change to the current state does nothing. The state need not be one of this machine's.
    // Throws ArgumentNullException for a null or destroyed state, before anything changes.
    virtual void ChangeState(StateBase* state);
    // The per-frame step: state time += unscaled frame time, then the current state's update.
    void Update() override;

    // Changes to the first collected state that is a T; nothing when none is.
    template <class T>
    void ChangeState() {
        if (T* state = GetStateOfType<T>()) ChangeState(state);
    }
    // The first collected state that is a T (or derives from it), or null.
    template <class T>
    T* GetStateOfType() const {
        for (const auto& s : _states)
            if (StateBase* state = s.get())
                if (T* t = dynamic_cast<T*>(state)) return t;
        return nullptr;
    }

    // Null before the first change.
    StateBase* GetCurrentState() const { return _currentState.get(); }
    // Null until the second change.
    StateBase* PreviousState() const { return _prevState.get(); }
    // Seconds of unscaled time since the last change.
    float StateTime() const { return _stateTime; }
    const std::vector<Engine::Ref<StateBase>>& States() const { return _states; }

protected:
    std::vector<Engine::Ref<StateBase>> _states;
    Engine::Ref<StateBase> _currentState;
    Engine::Ref<StateBase> _prevState;
    float _stateTime = 0.0f;
};

}  // namespace Heddlow::StateMachine
