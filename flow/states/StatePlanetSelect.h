#pragma once
// The sun-system view, where the player picks a planet.
#include <functional>

#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetSelect, "Zephyn.GameStates.StatePlanetSelect", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Set by the layout entering this state; run once the planets' reveal has ended. Can be empty.
    std::function<void()> OnCutSceneDone;
    // Leaves the sun system for the galaxy.
    void GoToSunSystemSelect();
    // Told by the sun information view just before it changes to this state.
    void SetCameFromSunSelect(bool state) { _cameFromSunSelect = state; }
    bool CameFromSunSelect() const { return _cameFromSunSelect; }

private:
    bool _cameFromSunSelect = false;
};

}  // namespace Zephyn::GameStates
