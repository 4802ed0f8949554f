#pragma once
// One picked sun close up, with its description.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSunInfo : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunInfo, "Zephyn.StateSunInfo", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn
