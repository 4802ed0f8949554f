#pragma once
// The galaxy view, where the player picks a sun.
#include <functional>

#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateSunSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateSunSelect, "Zephyn.StateSunSelect", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Set by the layout entering this state; run once the suns' fly-in has ended. Can be empty.
    std::function<void()> OnCutSceneDone;
    // The state was entered at least once in this run.
    bool PlayerHasVisited() const { return _playerHasVisited; }

private:
    bool _playerHasVisited = false;
};

}  // namespace Zephyn
