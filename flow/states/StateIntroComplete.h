#pragma once
// The end of the intro sequence, reached from its timeline; its explosion leads into the galaxy view.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateIntroComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateIntroComplete, "Zephyn.StateIntroComplete", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
