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
constexpr int kBeat = 4;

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

// Waits for the next quarter tick of the musical clock.
SolverMove Wait() {
    SolverMove m;
    m.kind = kBeat;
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
    // Further puzzle settings ("beat double", "obstacle right").
    std::string settings = "";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SolverKinds : public ::testing::TestWithParam<Case> {};

const Vector2Int kRight(1, 0);

TEST_P(SolverKinds, PlaysTheMoveAsTheBlocksGameCodeDoes) {
    const Case& c = GetParam();
    std::string text = "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\npuzzle P_Puzzle0\nnotes sequence 0\n";
    if (c.withSwitch) text += "switch\n";
    text += c.settings;
    text += std::string("map\n") + c.map + "\nend\n";
    const PlanetSource planet = ParsePlanetSource(text, "P.txt", "Sys");
    SolverOptions options;
    options.kinds = GameKinds();
    ASSERT_EQ(options.kinds[kBlocks]->Name(), "blocks");
    ASSERT_EQ(options.kinds[kSwitch]->Name(), "switch");
    ASSERT_EQ(options.kinds[kPush]->Name(), "push");
    ASSERT_EQ(options.kinds[kFragments]->Name(), "fragments");
    ASSERT_EQ(options.kinds[kBeat]->Name(), "beat");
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
             "move 3 does nothing"},
        // A reversed beat cell is closed until the first quarter; a plain one flips on the 1st,
        // 3rd, 5th... quarter, a double-tempo one on every quarter.
        Case{"ReversedBeatCellStopsThePath", "S..R..", false, {Slide(kRight)}, {2, 0}, ""},
        Case{"TheFirstQuarterOpensIt", "S..R..", false, {Wait(), Slide(kRight)}, {5, 0}, ""},
        Case{"ThePlainBeatSkipsTheSecondQuarter", "S..Q..", false, {Wait(), Wait(), Slide(kRight)}, {2, 0}, ""},
        Case{"AndFlipsOnTheThird", "S..Q..", false, {Wait(), Wait(), Wait(), Slide(kRight)}, {5, 0}, ""},
        Case{"DoubleTempoFlipsOnEveryQuarter", "S..Q..", false, {Wait(), Wait(), Slide(kRight)}, {5, 0}, "", "beat double\n"},
        // The game would take the slide back; the solver does not wait into that.
        Case{"NoWaitThatClosesTheHeadsCell", "S.Q", false, {Slide(kRight), Wait()}, {0, 0}, "move 2 does nothing"},
        // The game would sink the ice block with its cell; the solver does not wait into that.
        Case{"NoWaitThatSinksABlock", "SI.Q", false, {DragRight(0), Wait()}, {0, 0}, "move 2 does nothing"},
        // A moving obstacle holds its cell against the path; it moves on the 1st, 3rd... quarter,
        // reversing before each move, and stops before a cell of the path.
        Case{"AMovingObstacleStopsThePath", "S...M.", false, {Slide(kRight)}, {3, 0}, "", "obstacle right\n"},
        Case{"TheFirstQuarterMovesItTheAuthoredWay", "S...M.", false, {Wait(), Slide(kRight)}, {4, 0}, "", "obstacle right\n"},
        Case{"ItStopsBeforeACellOfThePath", "......\nS....M", false,
             {Slide(kUp), Slide(kRight), Wait(), Slide({0, -1}), Slide(kLeft)}, {2, 0}, "", "obstacle left\n"},
        Case{"ItStaysPutOnTheSecondQuarter", "......\nS....M", false,
             {Slide(kUp), Slide(kRight), Wait(), Wait(), Slide({0, -1}), Slide(kLeft)}, {2, 0}, "", "obstacle left\n"},
        Case{"ItComesBackOnTheThird", "......\nS....M", false,
             {Slide(kUp), Slide(kRight), Wait(), Wait(), Wait(), Slide({0, -1})}, {5, 1}, "", "obstacle left\n"},
        Case{"ADoubleTempoObstacleMovesOnEveryQuarter", "S...M.", false, {Wait(), Wait(), Slide(kRight)}, {4, 0}, "",
             "obstacle left double\n"},
        Case{"AnObstacleStopsBeforeAnIceBlock", "S.....\n.I...M", false,
             {Wait(), Slide(kRight), Slide({0, -1}), Slide(kLeft)}, {3, 0}, "", "obstacle left\n"}),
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

// The beat rule plays a puzzle that hears the clock all along; connected puzzles stop hearing it
// while another is played, and an obstacle passes bumpy blocks, rides push lines and stands on
// closing toggle cells. Such puzzles are refused rather than played on a wrong picture.
TEST(SolverKindsMissing, BeatFeaturesTheRuleDoesNotPlayAreRefused) {
    const std::string head = "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\n";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"puzzle P_Puzzle0\nnotes sequence 0\nmap\nS.Qa\n...E\nend\nconnect a P_Puzzle1 a exit left\n\n"
         "puzzle P_Puzzle1\nnotes sequence 0\nmap\na.E\nend\nconnect a P_Puzzle0 a exit right\n",
         "beat cells or moving obstacles in a connected puzzle"},
        {"puzzle P_Puzzle0\nnotes sequence 0\nobstacle right\nmap\nS.M.B.\n.....E\nend\n", "a moving obstacle with bumpy blocks"},
        {"puzzle P_Puzzle0\nnotes sequence 0\nobstacle right\nmap\nP#....\n-S.M.E\nend\n", "a moving obstacle with push lines"},
        {"puzzle P_Puzzle0\nnotes sequence 0\nswitch\nobstacle right\nmap\nS.M.O.\n.....E\nend\n",
         "a moving obstacle with toggle cells"},
        {"puzzle P_Puzzle0\nnotes sequence 0\nmap\nS.M...\n.....E\nend\n", "the moving obstacle at (2, 1) has no obstacle line"},
    };
    SolverOptions options;
    options.kinds = GameKinds();
    for (const auto& c : cases) {
        const PlanetSource planet = ParsePlanetSource(head + c.text, "P.txt", "Sys");
        const SolveResult r = SolveGroup(planet, PuzzleGroups(planet)[0], options);
        EXPECT_FALSE(r.gold) << c.why;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
}

// A solution that needs the beat carries its waits as moves, and every move the quarter ticks
// heard before it, which is what a replay in the game fires before making the move.
TEST(SolverKindsTiming, AGoldSolutionCarriesItsWaitsAndTheQuarterOfEveryMove) {
    const PlanetSource planet = ParsePlanetSource(
        "planet P\nid PlanetP_11111111-2222-4333-8444-555555555555\ninstrument i\npattern p\n\n"
        "puzzle P_Puzzle0\nnotes sequence 0\nmap\nS.R.E\n.....\nend\n",
        "P.txt", "Sys");
    SolverOptions options;
    options.kinds = GameKinds();
    const SolveResult r = SolveGroup(planet, PuzzleGroups(planet)[0], options);
    ASSERT_TRUE(r.gold) << r.error;
    int waits = 0;
    for (const SolverMove& m : r.moves) {
        EXPECT_EQ(m.quarter, waits) << m.text;
        if (m.kind == kBeat) {
            EXPECT_EQ(m.text, "beat wait");
            ++waits;
        }
    }
    // The emitter lies behind the reversed cell, which opens on the first quarter.
    EXPECT_GE(waits, 1);
    EXPECT_TRUE(Replay(planet, PuzzleGroups(planet)[0], r.moves, options).gold);
}

}  // namespace
