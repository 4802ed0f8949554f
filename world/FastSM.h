#pragma once
// A minimal state machine for the camera rig's zoom modes. Its states are plain objects owned by
// the behaviour that adds them (the camera controller), not scene objects, so changing mode costs
// no allocation. The machine steps the current state once per frame and once late in each frame,
// each with the scaled seconds since the last change taken before this frame's increment, so the
// first call after an entry always sees 0.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Component;
}

namespace Zephyn {

class FastSM : public Engine::Behaviour {
    ZE_OBJECT(FastSM, "Zephyn.FastSM", Engine::Behaviour)

public:
    class StateBase {
    public:
        virtual ~StateBase() = default;

        virtual void OnAdd() {}
        virtual void OnEnterState() = 0;
        // stateTime: scaled seconds since the last change.
        virtual void OnStateUpdate(float stateTime) = 0;
        virtual void OnStateLateUpdate(float stateTime) { (void)stateTime; }
        virtual void OnExitState() {}

        void Init(Engine::Behaviour* controller) { _controller = controller; }
        // The owning behaviour as an M; null when it is not one or is gone.
        template <class M>
        M* GetController() const {
            return dynamic_cast<M*>(_controller.get());
        }
        // Asks the machine to change to its state of type T.
        template <class T>
        void ChangeState() {
            if (_machine) _machine->ChangeState<T>();
        }
        // The machine this state was added to; null before.
        FastSM* Machine() const { return _machine.get(); }

    private:
        friend class FastSM;
        Engine::Ref<Engine::Behaviour> _controller;
        Engine::Ref<FastSM> _machine;
    };

    // Scaled seconds since the last change, one clock for the update and one for the late update.
    float stateTime = 0.0f;
    float stateLateTime = 0.0f;

    // Adds a machine to the parent's object.
    static FastSM* Add(Engine::Component* parent);

    // newState stays owned by controller; the machine stops touching it once controller is gone.
    void AddState(StateBase* newState, Engine::Behaviour* controller);
    void AddStates(const std::vector<StateBase*>& states, Engine::Behaviour* controller);

    // Restarts both clocks, exits the current state and enters newState (null leaves none). There
    // is no same-state test: changing to the current state exits and re-enters it.
    void ChangeState(StateBase* newState);
    // The first added state that is a T; when none was added, warns and keeps the current one.
    template <class T>
    void ChangeState() {
        for (const Entry& e : _states)
            if (e.owner)
                if (T* t = dynamic_cast<T*>(e.state)) {
                    ChangeState(t);
                    return;
                }
        WarnMissingState();
    }
    // Null when no state is current or its owner is gone.
    StateBase* GetCurrentState() const;
    int stateCount() const { return static_cast<int>(_states.size()); }

    void Update() override;
    void LateUpdate() override;

private:
    struct Entry {
        StateBase* state = nullptr;
        Engine::Ref<Engine::Behaviour> owner;
    };
    static void WarnMissingState();

    std::vector<Entry> _states;
    Entry _currentState;
};

}  // namespace Zephyn
