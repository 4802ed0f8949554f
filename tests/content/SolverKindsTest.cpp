// The solver's rules for the block kinds, move by move on one-row puzzles: where the head and the
// blocks end up after slides, ice drags and switch firings, and the moves the rules refuse. The
// pack's own puzzles are played in the game by PuzzlePackTest; these show each rule on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleSource.h"
#include "Solver.h"

namespace {

using namespace PuzzleTools;
using Engine::Vector2Int;

constexpr int kBlocks = 0;
constexpr int kSwitch = 1;
constexpr int kPush = 2;
constexpr int kFragments = 3;

SolverMove Slide(Vector2Int d) {
    SolverMove m;
    m.direction = d;
    return m;
}
// Drags the ice block that is the block-th sliding block of the map (map order) to the right.
SolverMove DragRight(int block) {
    SolverMove m;
    m.kind = kBlocks;
    m.action = block * 4 + 1;
    return m;
}
SolverMove Fire() {
    SolverMove m;
    m.kind = kSwitch;
    m.action = 0;
    return m;
}

SolverMove PushLine(int cube) {
    SolverMove m;
    m.kind = kPush;
    m.action = cube;
    return m;
}
const Vector2Int kUp(0, 1), kLeft(-1, 0);

struct Case {
    const char* name;
    const char* map;
    bool withSwitch;
    std::vector<SolverMove> moves;
    Vector2Int head;
    // Empty when every move acts; else the start of the refusal.
    std::string refused;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SolverKinds : public ::testing::TestWithParam<Case> {};

const Vector2Int kRight(1, 0);

TEST_P(SolverKinds, PlaysTheMoveAsTheBlocksGameCodeDoes) {
    const Case& c = GetParam();
    std::string text = "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\npuzzle P_Puzzle0\nnotes sequence 0\n";
    if (c.withSwitch) text += "switch\n";
    text += std::string("map\n") + c.map + "\nend\n";
    const PlanetSource planet = ParsePlanetSource(text, "P.txt", "Sys");
    SolverOptions options;
    options.kinds = GameKinds();
    ASSERT_EQ(options.kinds[kBlocks]->Name(), "blocks");
    ASSERT_EQ(options.kinds[kSwitch]->Name(), "switch");
    ASSERT_EQ(options.kinds[kPush]->Name(), "push");
    ASSERT_EQ(options.kinds[kFragments]->Name(), "fragments");
    const SolveResult r = Replay(planet, {&planet.puzzles[0]}, c.moves, options);
    if (!c.refused.empty()) {
        EXPECT_EQ(r.error.rfind(c.refused, 0), 0u) << r.error;
        return;
    }
    EXPECT_EQ(r.error, "the moves leave the loop open");
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records[0].points.back().position, c.head);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SolverKinds,
    ::testing::Values(
        Case{"IceStopsThePathBeforeIt", "S..I..", false, {Slide(kRight)}, {2, 0}, ""},
        Case{"DraggedIceSlidesToTheEdgeAndThePathFollows", "S..I..", false, {DragRight(0), Slide(kRight)}, {4, 0}, ""},
        Case{"BumpyBlockIsPushedToTheEdgeAndStopsTheSlide", "S.B...", false, {Slide(kRight)}, {1, 0}, ""},
        Case{"PushedBumpyBlockLeavesRoomForTheNextSlide", "S.B...", false, {Slide(kRight), Slide(kRight)}, {4, 0}, ""},
        // The ice block cannot move, yet it bumps the bumpy block beside it on to the edge, where
        // it then stops the path coming down.
        Case{"IceRunAgainstABumpyBlockPushesIt", ".....S\nIB....", false, {DragRight(0), Slide({0, -1})}, {5, 1}, ""},
        Case{"WithoutTheBumpThePathComesDown", ".....S\nIB....", false, {Slide({0, -1})}, {5, 0}, ""},
        Case{"ClosedToggleCellStopsThePath", "S..C..", true, {Slide(kRight)}, {2, 0}, ""},
        Case{"FiringTheSwitchOpensIt", "S..C..", true, {Fire(), Slide(kRight)}, {5, 0}, ""},
        Case{"FiringAgainClosesIt", "S..C..", true, {Fire(), Fire(), Slide(kRight)}, {2, 0}, ""},
        // The game would take the slide back; the solver leaves that switch alone.
        Case{"NoFiringThatClosesTheHeadsCell", "S..O", true, {Slide(kRight), Fire()}, {0, 0}, "move 2 does nothing"},
        // A drag that moves nothing is no move.
        Case{"AnIceBlockAgainstTheEdgeDoesNotMove", "S....I", false, {DragRight(0)}, {0, 0}, "move 1 does nothing"},
        // The top row's closed cell stops the path coming back along it; a push moves it one on,
        // the cube taking the near cell, and a second push puts the row back.
        Case{"UnpushedLineStopsThePathAtItsClosedCell", "P#...\n-S...", false, {Slide(kRight), Slide(kUp), Slide(kLeft)},
             {2, 1}, ""},
        Case{"PushShiftsTheLineIntoTheField", "P#...\n-S...", false,
             {PushLine(0), Slide(kRight), Slide(kUp), Slide(kLeft)}, {3, 1}, ""},
        Case{"PushingBackRestoresTheLine", "P#...\n-S...", false,
             {PushLine(0), PushLine(0), Slide(kRight), Slide(kUp), Slide(kLeft)}, {2, 1}, ""},
        // The game would move cells under the drawn path; the solver leaves such a line alone.
        // A displaced fragment blocks the path until the path lies on its button; the slide that
        // reaches the button still meets the group out, the next one runs over it.
        Case{"FragmentOutStopsThePath", "S.F.K", false, {Slide(kRight)}, {1, 0}, ""},
        Case{"TheSlideOntoTheButtonStillMeetsTheGroupOut", "S.KF.", false, {Slide(kRight)}, {2, 0}, ""},
        Case{"WithThePathOnTheButtonTheFragmentIsOpen", "S.KF.", false, {Slide(kRight), Slide(kRight)}, {4, 0}, ""},
        Case{"NoPushOfALineThePathTouches", "P#...\n-S...", false, {Slide(kRight), Slide(kUp), PushLine(0)}, {4, 1},
             "move 3 does nothing"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A puzzle with a block kind is refused by a solver that has no rule for it, rather than played
// as if the block were a plain cell.
TEST(SolverKindsMissing, APuzzleWithABlockKindNoRuleCoversIsRefused) {
    const PlanetSource planet = ParsePlanetSource(
        "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\npuzzle P_Puzzle0\n"
        "notes sequence 0\nmap\nS.I\n..E\nend\n",
        "P.txt", "Sys");
    const SolveResult r = SolveGroup(planet, {&planet.puzzles[0]}, SolverOptions{});
    EXPECT_FALSE(r.gold);
    EXPECT_NE(r.error.find("I cells: the solver has no rule for them"), std::string::npos) << r.error;
}

// The push rule keeps emitters and teleports where the map puts them, so a line holding one (or
// meeting another push line) is refused rather than solved on a wrong picture of the field.
TEST(SolverKindsMissing, APushLineTheRuleCannotMoveIsRefused) {
    for (const char* map : {"P.E.\n-S..", "-P--\nP...\n-..S"}) {
        const PlanetSource planet = ParsePlanetSource(
            std::string("planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\n"
                        "puzzle P_Puzzle0\nnotes sequence 0\nmap\n") + map + "\nend\n",
            "P.txt", "Sys");
        SolverOptions options;
        options.kinds = GameKinds();
        const SolveResult r = SolveGroup(planet, {&planet.puzzles[0]}, options);
        EXPECT_FALSE(r.gold) << map;
        EXPECT_NE(r.error.find("push line"), std::string::npos) << map << ": " << r.error;
    }
}

// Leaving a puzzle unsolved sends its fragment group out again, and a path coming back never
// touches the button anew; the solver refuses fragments there rather than play them wrongly.
TEST(SolverKindsMissing, FragmentsInAConnectedPuzzleAreRefused) {
    const PlanetSource planet = ParsePlanetSource(
        "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\n"
        "puzzle P_Puzzle0\nnotes sequence 0\nmap\nS.Ka\nF...\nend\nconnect a P_Puzzle1 a exit left\n\n"
        "puzzle P_Puzzle1\nnotes sequence 0\nmap\na.E\nend\nconnect a P_Puzzle0 a exit right\n",
        "P.txt", "Sys");
    SolverOptions options;
    options.kinds = GameKinds();
    const SolveResult r = SolveGroup(planet, PuzzleGroups(planet)[0], options);
    EXPECT_FALSE(r.gold);
    EXPECT_NE(r.error.find("fragments in a connected puzzle"), std::string::npos) << r.error;
}

}  // namespace
