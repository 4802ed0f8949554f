#pragma once
// A picked planet with its information panel.
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {
class Planet;
}

namespace Zephyn::GameStates {

class StatePlanetInfo : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetInfo, "Zephyn.GameStates.StatePlanetInfo", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // The planet to preview; set by the planet selection right after it changed to this state.
    // Can be null.
    Planet* FocusedPlanet() const { return _focusedPlanet.get(); }
    Planet* GetFocusedPlanet() const { return FocusedPlanet(); }
    void SetFocusedPlanet(Planet* planet);

private:
    Engine::Ref<Planet> _focusedPlanet;
};

}  // namespace Zephyn::GameStates
