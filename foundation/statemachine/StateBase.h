#pragma once
// Base of every game state. A state lives as a component on its own child object of its machine and
// is "on" exactly while that object is active; the machine switches the objects and calls the three
// state operations. The set-up hook is the engine's Start: it runs once, the first time the state's
// object is active, before that object's first per-frame call, and so after the state's first
// OnEnterState.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Heddlow::StateMachine {

class StateMachineBase;

class StateBase : public Engine::Behaviour {
    ZE_OBJECT(StateBase, "Heddlow.StateMachine.StateBase", Engine::Behaviour)

public:
    // The set-up hook; overrides call the base.
    void Start() override {}
    virtual void OnExitState() = 0;
    virtual void OnEnterState() = 0;
    // stateTime: seconds of unscaled time since this state was entered.
    virtual void OnStateUpdate(float stateTime) = 0;

    // The owning machine's state time; 0 when the state has no machine.
    float StateTime() const;
    void Init(StateMachineBase* machine);
    // Runs the set-up hook.
    void OnAdd();
    // The owning machine, null before the machine's start-up.
    StateMachineBase* stateMachine() const { return _stateMachineBase.get(); }

protected:
    friend class StateMachineBase;
    Engine::Ref<StateMachineBase> _stateMachineBase;
};

}  // namespace Heddlow::StateMachine
