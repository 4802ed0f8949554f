// Ice blocks on live puzzles: claiming a touch, the drag thresholds, slides through and back out
// of teleports, bumping a bumpy block, riding a push block, and what restarts, deactivations and
// completed puzzles leave of a slide.
#include <algorithm>

#include "puzzle/blocks/MoversFixture.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"

using namespace MoversTest;

namespace {

// Each test calls Build, then adds its blocks, then calls Start. The blocks have to be in place
// before Start, because set-up reads their start cells from where they stand.
class IceBlocks : public BlocksWorld {
protected:
    // Builds, sets up and plays one puzzle.
    void Build(const std::vector<std::string>& rows) {
        planet = MakePlanet();
        p = MakePathPuzzle(planet, "Puzzle", rows);
    }
    // The twenty frames let the start of play settle, so a test's first check sees a resting
    // puzzle.
    void Start() {
        SetUpPuzzles(planet);
        Play(planet, p);
        Steps(20);
    }
    // The cap of 200 frames turns a slide that never ends into a failure instead of a hang. A move
    // refused at once also passes here, so callers must check the cell the block ended on. The
    // assertion leaves only this helper, and the calling test runs on.
    void SlideToEnd(IceBlock* ice, V direction) {
        ice->CalculateMove(direction);
        for (int i = 0; i < 200 && ice->IsMoving(); ++i) world.Step(kDt);
        ASSERT_FALSE(ice->IsMoving());
    }
    // Searches the whole state history rather than the current state, so a short bump is still
    // found after the animator has moved on.
    static bool HasState(Engine::Animator* a, const std::string& state) {
        const auto& h = a->stateHistory();
        return std::find(h.begin(), h.end(), state) != h.end();
    }

    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
};

TEST_F(IceBlocks, ClaimsTouchesWithinOneHundredPixelsUnlessTheHeadIsStrictlyNearer) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(2, 0));
    Start();
    const Vector2 at = Screen(ice->gameObject());
    // The limit is a straight distance and includes 100 itself: (70, 70) is about 99.0 pixels away
    // and is claimed, (71, 71) is about 100.4 and is not.
    struct Case {
        Vector2 offset;
        bool claimed;
    };
    for (const Case& c : {Case{{0.0f, 100.0f}, true}, Case{{0.0f, 100.5f}, false}, Case{{-100.0f, 0.0f}, true},
                          Case{{70.0f, 70.0f}, true}, Case{{71.0f, 71.0f}, false}}) {
        ice->TapStart(at + c.offset);
        EXPECT_EQ(ice->TapDown(), c.claimed) << c.offset.ToString();
        // Every case ends its touch and waits, so that no drag or glide carries over into the next
        // one.
        ice->TapEnd(at + c.offset);
        Steps(20);
    }

    // The head on the block itself ties: the block takes the touch. Nearer, the head keeps it.
    p.head->transform()->SetPosition(ice->transform()->position());
    ice->TapStart(at + Vector2(10.0f, 0.0f));
    EXPECT_TRUE(ice->TapDown());
    ice->TapEnd(at);
    Steps(20);
    // The touch is 20 pixels from the block, well inside its 100, so only the comparison with the
    // head can refuse it. A shift of 0.1 units is at most 10.8 pixels, enough to bring the head
    // nearer.
    p.head->transform()->SetPosition(ice->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
    ice->TapStart(at + Vector2(20.0f, 0.0f));
    EXPECT_FALSE(ice->TapDown());
}

TEST_F(IceBlocks, PreviewAndSlideStartPastTheirThresholds) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(1, 0));
    Start();
    const Vector2 at = Screen(ice->gameObject());
    // The screen diagonal (1, -1) is grid right in this view; 108 pixels make one world unit.
    auto drag = [&](float worldDistance) {
        // Dividing by the root of two makes the diagonal (a, -a) as long as the wanted distance:
        // 0.56 units are 60.48 pixels, so a is about 42.8.
        const float a = worldDistance * kPixelsPerUnit / std::sqrt(2.0f);
        ice->TapUpdate(at + Vector2(a, -a));
    };
    ice->TapStart(at);
    drag(0.049f);
    EXPECT_EQ(Local(ice), Vector3(1.0f, 1.0f, 0.0f)) << "no preview below 0.05";
    drag(0.1f);
    EXPECT_GT(Local(ice).x, 1.0f) << "preview past 0.05";
    // The open-cell curve is a line with slope 0.5, so a drag of 0.1 moves the block by 0.05, from
    // 1 to 1.05.
    EXPECT_NEAR(Local(ice).x, 1.05f, 1e-3f) << "offset from the open-cell curve";
    drag(0.549f);
    EXPECT_FALSE(ice->IsMoving()) << "no slide below 0.55";
    drag(0.56f);
    EXPECT_TRUE(ice->IsMoving());
    // The block takes its landing cell as soon as the slide starts. No frame has been stepped yet,
    // so gridPosition runs ahead of the transform.
    EXPECT_EQ(ice->gridPosition, V(4, 0));
}

TEST_F(IceBlocks, ReleaseGlidesBackAndBumpsNothing) {
    // The last string is row 0, so the closed cell is (0, 0), directly left of the block.
    Build({"S....", "#...."});
    IceBlock* ice = AddIce(p, V(1, 0));
    CountingCue* sound = nullptr;
    ice->moveEvent = Cue(sound);
    Start();
    const Vector2 at = Screen(ice->gameObject());
    ice->TapStart(at);
    // The drag is about 28.3 pixels or 0.26 units long, too short to start a slide. With the bad
    // curve's slope of 0.1 the block shifts by only 0.026, to about 0.974.
    ice->TapUpdate(at + Vector2(-20.0f, 20.0f));  // toward the closed cell: the bad curve
    EXPECT_NEAR(Local(ice).x, 1.0f - 0.1f * 20.0f * std::sqrt(2.0f) / kPixelsPerUnit, 1e-3f);
    ice->TapEnd(at);
    // The glide back counts as moving, and DidMove is true afterwards although the block rests
    // where it began.
    EXPECT_TRUE(ice->IsMoving());
    Steps(15);
    EXPECT_FALSE(ice->IsMoving());
    EXPECT_EQ(Local(ice), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(sound->plays, 1);
    EXPECT_TRUE(ice->DidMove());
    EXPECT_TRUE(HasState(ice->iceBlockAnimator.get(), "BumpyBlockMove"));
    // This is the state a slide to the left or a bounce enters on hitting something; a mere
    // release must not show it.
    EXPECT_FALSE(HasState(ice->iceBlockAnimator.get(), "IceBump_DL"));
}

TEST_F(IceBlocks, BouncesOutOfATeleportThatFacesAnObstacle) {
    // The teleports are (2, 1) and (1, 0). Sliding right from (0, 1), the block enters at (2, 1)
    // and comes out at (1, 0), where the closed cell (2, 0) stops it. It goes back through the
    // pair and slides left to its start.
    Build({"S....", "..T..", "#T#.."});
    IceBlock* ice = AddIce(p, V(0, 1));
    Start();
    ice->CalculateMove(V(1, 0));
    // The block stays moving from the slide through the hop and the bounce to the slide back.
    int frames = 0;
    // The loop ends at the first frame without movement. If the block paused between two legs of
    // the trip, the checks below would find it short of (0, 1).
    while (ice->IsMoving() && frames < 200) {
        ice->LeftStick(Vector2(0.0f, 1.0f));  // a scan while moving changes nothing
        world.Step(kDt);
        ++frames;
    }
    EXPECT_EQ(ice->gridPosition, V(0, 1));
    EXPECT_EQ(Local(ice), Vector3(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(ice->transform()->localScale(), Vector3::one);
    // Only the final cell may name the block. An entry left on either teleport would keep that
    // cell occupied with nothing standing there.
    EXPECT_EQ(p.Cell(V(0, 1))->IsOccupiedByIceBlock(), ice);
    EXPECT_EQ(p.Cell(V(1, 0))->IsOccupiedByIceBlock(), nullptr);
    EXPECT_EQ(p.Cell(V(2, 1))->IsOccupiedByIceBlock(), nullptr);
    EXPECT_EQ(world.logs().Count("did teleport"), 1);
    EXPECT_TRUE(HasState(ice->iceBlockAnimator.get(), "IceBump_DL"));
}

TEST_F(IceBlocks, BouncesOncePerSlide) {
    Build({"S....", "..T..", "#T#.."});
    IceBlock* ice = AddIce(p, V(0, 1));
    Start();
    // The outward slide is settled within this call, so closing (1, 1) before the first frame
    // blocks only the return.
    ice->CalculateMove(V(1, 0));
    // The way back closes behind the block: the bounce lands on the entry and stays there.
    Block(p.Cell(V(1, 1)));
    Steps(120);
    EXPECT_FALSE(ice->IsMoving());
    EXPECT_EQ(ice->gridPosition, V(2, 1));
    EXPECT_EQ(p.Cell(V(2, 1))->IsOccupiedByIceBlock(), ice);
    EXPECT_EQ(Local(ice), Vector3(2.0f, 1.0f, 1.0f));
}

TEST_F(IceBlocks, StopsBeforeABumpyBlockAndPushesIt) {
    Build({"S.....", "......"});
    IceBlock* ice = AddIce(p, V(0, 0));
    BumpyBlock* bumpy = AddBumpy(p, V(3, 0));
    Start();
    SlideToEnd(ice, V(1, 0));
    EXPECT_EQ(ice->gridPosition, V(2, 0));
    // The push is already entered in the grid when the ice block stops, while the bumpy block's
    // transform still needs the frames below to reach the last cell.
    EXPECT_EQ(bumpy->gridPosition, V(5, 0));
    EXPECT_TRUE(HasState(ice->iceBlockAnimator.get(), "IceBump_UR"));
    Steps(40);
    EXPECT_EQ(Local(bumpy), Vector3(5.0f, 1.0f, 0.0f));
}

TEST_F(IceBlocks, RidesAPushBlockOutAndBack) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(4, 0));
    GridCube* pushCell = AddPushCell(p, V(-1, 0));
    Start();
    PushBlock* first = pushCell->PushBlock();
    ASSERT_NE(first, nullptr);
    first->Push();
    Steps(20);
    // The puzzle's map keeps each cell under the position it was built at. After the push, the
    // cell found under (4, 0) therefore stands at (5, 0), outside the field, and carries the ice
    // block.
    GridCube* out = p.Cell(V(4, 0));
    ASSERT_TRUE(out->isPushAble);
    EXPECT_EQ(ice->ParentPushBlock(), out->PushBlock());
    EXPECT_FALSE(ice->IsInteractable());
    EXPECT_EQ(ice->gridPosition, V(5, 0));
    Steps(5);
    // The seat is one unit above the cell along the up axis of its visible object, so the block
    // has to follow that object and not just the grid position.
    const Vector3 seat = out->transform()->position() + out->gfxObject->transform()->up();
    EXPECT_LT(Vector3::Distance(ice->transform()->position(), seat), 1e-4f);

    out->PushBlock()->Push();
    Steps(20);
    EXPECT_EQ(ice->ParentPushBlock(), nullptr);
    EXPECT_TRUE(ice->IsInteractable());
    EXPECT_EQ(ice->gridPosition, V(4, 0));
    EXPECT_EQ(out->gridPosition, V(4, 0));
}

TEST_F(IceBlocks, RestartMidSlideLeavesNothingOfTheOldSlide) {
    Build({"S.......", "........"});
    IceBlock* ice = AddIce(p, V(0, 0));
    BumpyBlock* bumpy = AddBumpy(p, V(7, 0));
    Start();
    ice->CalculateMove(V(1, 0));
    Steps(3);
    ice->Reset();
    // These frames give the abandoned slide time to finish if the restart failed to cancel it. Its
    // end would have been (6, 0), next to the bumpy block, which is why both cells are checked.
    Steps(40);
    EXPECT_EQ(ice->gridPosition, V(0, 0));
    EXPECT_EQ(Local(ice), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(bumpy->gridPosition, V(7, 0)) << "the old slide's end pushed the bumpy block";
    EXPECT_EQ(p.Cell(V(0, 0))->IsOccupiedByIceBlock(), ice);
    EXPECT_EQ(p.Cell(V(6, 0))->IsOccupiedByIceBlock(), nullptr);
}

TEST_F(IceBlocks, ReactivatedWithinHalfASecondEndsShown) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(1, 0));
    Start();
    ice->SetIsPuzzleActive(false);
    Steps(5);
    ice->SetIsPuzzleActive(true);
    // Anything the deactivation left pending gets time to run here, and it must not hide or move
    // the block that is active again.
    Steps(40);
    EXPECT_TRUE(ice->gfxObject->activeSelf());
    EXPECT_EQ(ice->gfxObject->transform()->localPosition(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.Cell(V(1, 0))->IsOccupiedByIceBlock(), ice);
}

TEST_F(IceBlocks, ReactivatedStandsOnItsStartCellAtOnce) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(1, 0));
    Start();
    ice->CalculateMove(V(1, 0));
    Steps(40);
    ASSERT_EQ(ice->gridPosition, V(4, 0));
    ice->SetIsPuzzleActive(false);
    // Unlike in the quick return above, the deactivation has time to finish before the block is
    // activated again.
    Steps(40);
    ice->SetIsPuzzleActive(true);
    // A path entering the puzzle through a connection slides on in this same frame.
    EXPECT_EQ(p.Cell(V(1, 0))->IsOccupiedByIceBlock(), ice);
    EXPECT_EQ(p.Cell(V(4, 0))->IsOccupiedByIceBlock(), nullptr);
    Steps(40);
    EXPECT_EQ(p.Cell(V(1, 0))->IsOccupiedByIceBlock(), ice);
}

TEST_F(IceBlocks, RidingWhenDeactivatedComesBackOnItsStartCell) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(4, 0));
    GridCube* pushCell = AddPushCell(p, V(-1, 0));
    Start();
    pushCell->PushBlock()->Push();
    Steps(20);
    // Without a ride at this point, the check for a cleared parent below would prove nothing.
    ASSERT_NE(ice->ParentPushBlock(), nullptr);
    ice->SetIsPuzzleActive(false);
    Steps(30);
    ice->SetIsPuzzleActive(true);
    Steps(30);
    EXPECT_EQ(ice->ParentPushBlock(), nullptr);
    EXPECT_TRUE(ice->IsInteractable());
    EXPECT_EQ(ice->gridPosition, V(4, 0));
}

TEST_F(IceBlocks, OnACompletedPuzzleTakesNoInput) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(2, 0));
    Start();
    ice->SetIsPuzzleActive(false);
    // Completion is set while the block is inactive, so the activation that follows has to notice
    // it and keep the block hidden.
    p.puzzle->SetPuzzleIsComplete(true);
    ice->SetIsPuzzleActive(true);
    Steps(30);
    EXPECT_FALSE(ice->gfxObject->activeSelf());
    const auto objects = p.selection->InteractiveObjects();
    // The selection holds interface pointers, so the block is cast to that interface before the
    // comparison.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), static_cast<Zephyn::PuzzleBlocks::IInteractivePuzzleObject*>(ice)), 0);
    // The touch is exactly on the block, so distance cannot be the reason for the refusal.
    ice->TapStart(Screen(ice->gameObject()));
    EXPECT_FALSE(ice->TapDown());
}

TEST_F(IceBlocks, SunkBlocksLetThePathPassAndEndADrag) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(2, 0));
    Start();
    EXPECT_TRUE(ice->Push(V(1, 0)));
    ice->TapStart(Screen(ice->gameObject()));
    ASSERT_TRUE(ice->TapDown());
    // The touch is still held here. Sinking has to drop it without a TapEnd, and since no frame is
    // stepped, the visible object must also be one unit down when the call returns.
    ice->SetSunken(true, false);
    EXPECT_FALSE(ice->TapDown());
    EXPECT_FALSE(ice->Push(V(1, 0)));
    ice->CalculateMove(V(1, 0));
    EXPECT_FALSE(ice->IsMoving());
    EXPECT_EQ(ice->gfxObject->transform()->localPosition(), Vector3(0.0f, -1.0f, 0.0f));
}

TEST_F(IceBlocks, StartCellIsRoundedLikeTheCells) {
    Build({"S....", "....."});
    IceBlock* ice = AddIce(p, V(2, 0));
    // Truncation would read 1.9999 as column 1, and rounding down would read -0.0001 as row -1.
    // Rounding to the nearest gives (2, 0). The position is changed before Start because set-up
    // reads it.
    ice->transform()->SetLocalPosition(Vector3(1.9999f, 1.0f, -0.0001f));
    Start();
    EXPECT_EQ(ice->InitialPosition(), V(2, 0));
    EXPECT_EQ(p.Cell(V(2, 0))->IsOccupiedByIceBlock(), ice);
}

}  // namespace
