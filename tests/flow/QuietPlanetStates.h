#pragma once
// The planet and puzzle states with their entry, exit and per-frame step switched off, for tests
// of other pieces that only need the machine to be in one of them. The states' other operations
// stay as they are.
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetLocked.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"

namespace QuietPlanetStates {

#define QUIET_PLANET_STATE(Name, Base)                        \
    class Name : public Base {                                \
        ZE_OBJECT(Name, "QuietPlanetStates.State" #Name, Base)\
                                                              \
    public:                                                   \
        void OnEnterState() override {}                       \
        void OnExitState() override {}                        \
        void OnStateUpdate(float) override {}                 \
    };
QUIET_PLANET_STATE(PlanetSelect, Zephyn::GameStates::StatePlanetSelect)
QUIET_PLANET_STATE(PlanetInfo, Zephyn::GameStates::StatePlanetInfo)
QUIET_PLANET_STATE(PlanetLocked, Zephyn::GameStates::StatePlanetLocked)
QUIET_PLANET_STATE(PuzzleSelect, Zephyn::GameStates::StatePuzzleSelect)
QUIET_PLANET_STATE(PuzzleSolving, Zephyn::GameStates::StatePuzzleSolving)
QUIET_PLANET_STATE(PuzzleComplete, Zephyn::GameStates::StatePuzzleComplete)
QUIET_PLANET_STATE(PlanetInOrbit, Zephyn::GameStates::StatePlanetInOrbit)
QUIET_PLANET_STATE(PlanetComplete, Zephyn::GameStates::StatePlanetComplete)
#undef QUIET_PLANET_STATE

}  // namespace QuietPlanetStates
