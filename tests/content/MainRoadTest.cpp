// The main road played headless (tests/MainRoad.h): from the start-up scene on the demo pack to
// jam mode through the first planet's sixth puzzle, with the state lines in order, the progress
// that a next start loads, and not one complaint on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainRoad.h"

namespace {

using MainRoad = ::MainRoad::Road;

TEST_F(MainRoad, FromTheStartUpSceneToJamModeThroughTheFirstPlanetsSixthPuzzle) {
    ASSERT_NO_FATAL_FAILURE(Play());
    EXPECT_EQ(Complaints(), "") << "nothing complained on the way";
    EXPECT_EQ(StateLines(), (std::vector<std::string>{
                                "Zephyn.StateGameTitle", "Zephyn.StateSunSelect", "Zephyn.StateSunInfo",
                                "Zephyn.GameStates.StatePlanetSelect", "Zephyn.GameStates.StatePlanetInfo",
                                "Zephyn.GameStates.StatePuzzleSelect", "Zephyn.GameStates.StatePuzzleSolving",
                                "Zephyn.GameStates.StatePuzzleComplete", "Zephyn.GameStates.StatePlanetComplete",
                                "Zephyn.StateJamMode"}));
    ExpectPlanetCompletedOnDisk();
}

}  // namespace
