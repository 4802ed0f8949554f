#pragma once
// A picked planet with its information panel.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetInfo : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetInfo, "Zephyn.GameStates.StatePlanetInfo", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;
};

}  // namespace Zephyn::GameStates
