#pragma once
// The prompt for a planet that another sun system unlocks: it names the planet to complete first,
// and the galaxy view is told which system to point at. Any press returns to the system view.
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {
class Planet;
namespace UI {
class UIPlanetLockedPrompt;
}
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePlanetLocked : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetLocked, "Zephyn.GameStates.StatePlanetLocked", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Called by the planet selection right after it changed to this state.
    void SetFocusedPlanet(Planet* planet);
    // Returns to the system view, once; bound to the prompt's OK button.
    void Cancel();

private:
    bool _didSelect = false;
    Engine::Ref<UI::UIPlanetLockedPrompt> _lockedPrompt;
};

}  // namespace Zephyn::GameStates
