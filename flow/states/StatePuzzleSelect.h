#pragma once
// The planet view, where the player picks a puzzle.
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePuzzleSelect : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePuzzleSelect, "Zephyn.GameStates.StatePuzzleSelect", Heddlow::StateMachine::StateBase)

public:
    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // Leaves the planet for the sun-system view.
    void ZoomToPlanetSelect();
    // Stops the current planet's music; the credits call it when they open over the planet's settings.
    void StopPlanetAudio();
};

}  // namespace Zephyn::GameStates
