// Bumpy blocks on live puzzles: 0.2 s per cell and the push in front at the end, two in a row,
// pushes they refuse, restarts, repeated activations and row pushes that carry them.
#include <algorithm>

#include "puzzle/blocks/MoversFixture.h"

using namespace MoversTest;

namespace {

// Tests call Build first, because it fills planet and p, then add blocks, cues and trace features
// to p, and call Start last so that set-up finds them all.
class BumpyBlocks : public BlocksWorld {
protected:
    // The last string is row y = 0 and the first is the highest row. With {"S.....", "......#"}
    // the path starts at (0, 1), out of the way, and the wall stands at (6, 0).
    void Build(const std::vector<std::string>& rows) {
        planet = MakePlanet();
        p = MakePathPuzzle(planet, "Puzzle", rows);
    }
    // The 40 frames let activation finish: the tests below compare exact local positions at the
    // rest height y = 1, which a block still on its way up would miss.
    void Start() {
        SetUpPuzzles(planet);
        Play(planet, p);
        Steps(40);
    }
    static int Count(const std::vector<std::string>& list, const std::string& what) {
        return int(std::count(list.begin(), list.end(), what));
    }
    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
};

TEST_F(BumpyBlocks, SlidesAtAFifthOfASecondPerCellThenPushesTheCellInFront) {
    Build({"S.....", "......#"});
    BumpyBlock* bumpy = AddBumpy(p, V(0, 0));
    CountingCue* sound = nullptr;
    bumpy->pushAudioEvent = Cue(sound);
    // The feature on the wall's cell writes each push it receives into its trace, which shows when
    // the slide hands its push on.
    PuzzleTest::TraceFeature* wall = AddFeature(p, "wall", p.Cell(V(6, 0)));
    Start();
    EXPECT_TRUE(bumpy->Push(V(1, 0)));
    EXPECT_EQ(bumpy->gridPosition, V(5, 0)) << "the grid position follows the scan at once";
    // Occupancy moves together with the grid position, before the block is drawn moving, so other
    // features already find it in its end cell while the picture is still sliding.
    EXPECT_EQ(p.Cell(V(5, 0))->IsOccupiedByBumpy(), bumpy);
    EXPECT_EQ(p.Cell(V(0, 0))->IsOccupiedByBumpy(), nullptr);
    EXPECT_EQ(sound->plays, 1);
    // Five cells take 1 s; the scheduler's first step comes a frame after the start.
    world.AdvanceSeconds(0.5f, kDt);
    // At 0.2 s per cell, 0.5 s is 2.5 cells. The tolerance of 0.2 cells stands for 0.04 s of
    // scheduling delay.
    EXPECT_NEAR(Local(bumpy).x, 2.5f, 0.2f);
    EXPECT_EQ(Count(*wall->trace, "wall push (1, 0)"), 0);
    world.AdvanceSeconds(0.6f, kDt);
    // By now 1.1 s have passed, more than the 1 s slide, so the position must be exact and the
    // wall must have been pushed once.
    EXPECT_EQ(Local(bumpy), Vector3(5.0f, 1.0f, 0.0f));
    EXPECT_EQ(Count(*wall->trace, "wall push (1, 0)"), 1);
    EXPECT_EQ(bumpy->transform()->localRotation(), Engine::Quaternion::LookRotation(Vector3(1.0f, 0.0f, 0.0f)));
    const auto& triggers = bumpy->animator->triggerHistory();
    EXPECT_EQ(Count(triggers, "Move"), 1);
    EXPECT_EQ(Count(triggers, "Stop"), 1);
}

// The first block stops at (1, 0), one cell short of the second, and passes the push on when it
// arrives. One cell takes 0.2 s and the second block's three cells 0.6 s, so 1.5 s covers both
// slides.
TEST_F(BumpyBlocks, TwoInARowThePushedOneStopsAndPushesTheOther) {
    Build({"S.....", "......"});
    BumpyBlock* first = AddBumpy(p, V(0, 0));
    BumpyBlock* second = AddBumpy(p, V(2, 0));
    Start();
    first->Push(V(1, 0));
    EXPECT_EQ(first->gridPosition, V(1, 0));
    EXPECT_EQ(world.logs().Count("next block is occupied"), 1);
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_EQ(second->gridPosition, V(5, 0));
    EXPECT_EQ(Local(second), Vector3(5.0f, 1.0f, 0.0f));
    EXPECT_EQ(Local(first), Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(BumpyBlocks, AnAdjacentObstacleStopsThePushButNothingMoves) {
    Build({"S...", ".#.."});
    BumpyBlock* bumpy = AddBumpy(p, V(0, 0));
    CountingCue* sound = nullptr;
    bumpy->pushAudioEvent = Cue(sound);
    Start();
    // Push returns true although the wall at (1, 0) leaves no free cell, so the result does not
    // tell whether the block moved. Sound and animator triggers belong to a real move and stay
    // out.
    EXPECT_TRUE(bumpy->Push(V(1, 0)));
    Steps(20);
    EXPECT_EQ(bumpy->gridPosition, V(0, 0));
    EXPECT_EQ(sound->plays, 0);
    EXPECT_TRUE(bumpy->animator->triggerHistory().empty());
}

TEST_F(BumpyBlocks, TheHeadPushesItAndASunkOneLetsThePathPass) {
    Build({"......", "S.B..."});
    BumpyBlock* bumpy = AddBumpy(p, V(2, 0));
    Start();
    Slide(p, V(1, 0));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(1, 0)) << "the head stops before it";
    EXPECT_EQ(bumpy->gridPosition, V(5, 0));

    bumpy->SetSunken(true, false);
    // A sunken block refuses the push with false, unlike a merely obstructed one, which returns
    // true. Sinking lowers the graphics object by 1 and leaves the grid position alone.
    EXPECT_FALSE(bumpy->Push(V(-1, 0)));
    EXPECT_EQ(bumpy->gridPosition, V(5, 0));
    EXPECT_EQ(bumpy->gfxObject->transform()->localPosition(), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(bumpy->animator->stateHistory().back(), "BumpyBlocFreeze");
}

TEST_F(BumpyBlocks, RestartReturnsToTheStartCellWithItsAuthoredSinking) {
    Build({"S.....", "......"});
    BumpyBlock* bumpy = AddBumpy(p, V(0, 0));
    bumpy->_startSunken = true;
    Start();
    bumpy->Push(V(1, 0));
    Steps(5);
    bumpy->Reset();
    EXPECT_EQ(bumpy->gridPosition, V(0, 0));
    EXPECT_EQ(p.Cell(V(0, 0))->IsOccupiedByBumpy(), bumpy);
    EXPECT_EQ(p.Cell(V(5, 0))->IsOccupiedByBumpy(), nullptr);
    // A five-cell slide takes 1 s, so after 1.5 s a slide that survived Reset would have carried
    // the picture to x = 5.
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_EQ(Local(bumpy), Vector3(0.0f, 1.0f, 0.0f)) << "the old slide's picture stopped";
    EXPECT_TRUE(bumpy->IsSunken());
    EXPECT_EQ(bumpy->gfxObject->transform()->localPosition(), Vector3(0.0f, -1.0f, 0.0f));
}

TEST_F(BumpyBlocks, ARepeatedActivationDoesNotDropIt) {
    Build({"S...", "...."});
    BumpyBlock* bumpy = AddBumpy(p, V(1, 0));
    Start();
    ASSERT_EQ(Local(bumpy), Vector3(1.0f, 1.0f, 0.0f));
    // The block is already active and at rest height. Activating it again must not restart its
    // entrance from another height, so the position is compared without a step in between.
    bumpy->SetIsPuzzleActive(true);
    EXPECT_EQ(Local(bumpy), Vector3(1.0f, 1.0f, 0.0f));
    bumpy->SetIsPuzzleActive(false);
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_FALSE(bumpy->gameObject()->activeSelf());
}

TEST_F(BumpyBlocks, ARowPushCarriesItWithItsCell) {
    Build({"S....", "....."});
    BumpyBlock* bumpy = AddBumpy(p, V(2, 0));
    GridCube* pushCell = AddPushCell(p, V(-1, 0));
    Start();
    // The cell is fetched before the push, so the checks follow the same cell object from (2, 0)
    // to (3, 0) and show that it still knows its block.
    GridCube* under = p.Cell(V(2, 0));
    pushCell->PushBlock()->Push();
    Steps(20);
    EXPECT_EQ(bumpy->gridPosition, V(3, 0));
    EXPECT_EQ(under->gridPosition, V(3, 0));
    EXPECT_EQ(under->IsOccupiedByBumpy(), bumpy);
    EXPECT_EQ(p.grid->GetGridBlock(V(3, 0))->IsOccupiedByBumpy(), bumpy);
}

}  // namespace
