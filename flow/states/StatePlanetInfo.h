#pragma once
// A picked planet with its information panel.
#include "engine/core/Ref.h"
#include "flow/WorldForward.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePlanetInfo : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePlanetInfo, "Zephyn.GameStates.StatePlanetInfo", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // The planet to preview, set by the planet selection; can be null.
    template <class P>
    void SetFocusedPlanet(P* planet) {
        _focusedPlanet = Engine::Ref<Planet>(planet);
    }
    Planet* GetFocusedPlanet() const { return _focusedPlanet.get(); }
    Planet* FocusedPlanet() const { return _focusedPlanet.get(); }

private:
    Engine::Ref<Planet> _focusedPlanet;
};

}  // namespace Zephyn::GameStates
