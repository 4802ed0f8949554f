#pragma once
// The settings menu, entered as a state of its own. Closing it re-enters the state it was opened
// from.
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSettings : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSettings, "Zephyn.StateSettings", Heddlow::StateMachine::StateBase)

public:
    // Re-enters the state the settings were opened from (when it is one of the views that open
    // them), then hides the menu.
    void Exit();

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

private:
    Engine::Ref<Heddlow::StateMachine::StateBase> _prevState;
};

}  // namespace Zephyn
