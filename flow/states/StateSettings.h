#pragma once
// The settings menu, entered as a state of its own. Closing it re-enters the state it was opened
// from.
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSettings : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSettings, "Zephyn.StateSettings", Heddlow::StateMachine::StateBase)

public:
    // Re-enters the state the settings were opened from when it is one of the views that open
    // them, the debug menu, or a view whose entry writes no progress; any other (or none) goes to
    // the galaxy view, so the machine never stays here without a menu. Then hides the menu.
    void Exit();
    // The state that was left to open the settings; can be null.
    Heddlow::StateMachine::StateBase* PrevState() const { return _prevState.get(); }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

private:
    Engine::Ref<Heddlow::StateMachine::StateBase> _prevState;
};

}  // namespace Zephyn
