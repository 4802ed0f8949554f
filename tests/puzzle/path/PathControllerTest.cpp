// The path controller on a live puzzle: the path list of a frame, drag mapping and thresholds, the
// stick, slides and their drawing leg by leg, undo, connected puzzles, and the completion of a
// closed loop.
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle/path/PathFixture.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/InputTestSupport.h"
#include "foundation/input/XPlatInputFeed.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "engine/testing/Headless.h"
#include "engine/core/Runtime.h"
#include "foundation/input/XPlatInput.h"

using namespace PathTest;
using Engine::Vector2;
using Engine::Vector3;
using Lines = std::vector<std::string>;
using Zephyn::PuzzleController;

namespace {

const V kRight(1, 0), kLeft(-1, 0), kUp(0, 1), kDown(0, -1);
constexpr float kEps = 1e-4f;

// The screen direction that snaps to a grid direction at the default view angle of 45 degrees.
Vector2 ScreenFor(V grid) {
    // Half the square root of two, so each diagonal has length 1 and a drag multiplied by a length
    // has exactly that length on the screen.
    const float k = 0.70710677f;
    if (grid == kRight) return {k, -k};
    if (grid == kUp) return {k, k};
    if (grid == kLeft) return {-k, k};
    return {-k, -k};
}

const Vector2 kScreenCentre(960.0f, 540.0f);

// Base fixture for the controller tests. It supplies an empty planet, and each test adds its own
// puzzles, either through Ready or step by step when something has to be attached before set-up.
class PathControl : public PathWorld {
protected:
    Zephyn::Planet* planet = nullptr;

    void SetUp() override {
        PathWorld::SetUp();
        planet = MakePlanet();
    }
    // Builds, sets up and starts a puzzle in one go, leaving it the active one. Rows are given
    // from top to bottom, so the last string is y = 0. A test that calls this more than once gives
    // each puzzle its own name.
    PathPuzzle Ready(const std::vector<std::string>& rows, const std::string& name = "Puzzle") {
        PathPuzzle p = MakePathPuzzle(planet, name, rows);
        SetUpPuzzles(planet);
        Play(planet, p);
        return p;
    }
    // A drag of worldLength in a grid direction, from the screen's centre.
    static void Drag(const PathPuzzle& p, V grid, float worldLength) {
        // There is no TapEnd here, so the finger stays down and a test can go on with further
        // TapUpdate calls. Those offsets are measured from the centre, not from the previous
        // update.
        p.path->TapStart(kScreenCentre);
        p.path->TapUpdate(kScreenCentre + ScreenFor(grid) * (worldLength * kPixelsPerUnit));
    }
    // Answers -1 when the record has no action list at all, which differs from 0 for an empty one.
    // A fresh loop puzzle gives 1 because its start point is an action of its own, so one slide
    // makes 2.
    static int Actions(const PathPuzzle& p) {
        const auto& actions = p.path->SolutionSave()->puzzleSolutionActions;
        return actions ? int(actions->size()) : -1;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what = "") {
        EXPECT_NEAR(a.x, b.x, kEps) << what;
        EXPECT_NEAR(a.y, b.y, kEps) << what;
        EXPECT_NEAR(a.z, b.z, kEps) << what;
    }
};

// ---- the path of a frame ----------------------------------------------------------------------

TEST_F(PathControl, OnePathListPerFrameForEveryReader) {
    PathPuzzle p = Ready({"S...."});
    // Kept as a reference on purpose: the test compares addresses, and a copy would hide whether
    // the controller hands out the same list.
    auto& first = p.path->GetPathPoints();
    ASSERT_EQ(first.size(), 1u);
    p.path->Move(kRight, 32);
    auto& second = p.path->GetPathPoints();
    EXPECT_EQ(&first, &second) << "the same list object";
    EXPECT_EQ(second.size(), 1u) << "a slide in between does not rebuild it within the frame";
    world.Step(kDt);
    EXPECT_EQ(p.path->GetPathPoints().size(), 5u);
    EXPECT_EQ(&p.path->GetPathPoints(), &first) << "rebuilt in place the next frame";
    // The lookup goes by grid position while the list is ordered along the path. On this straight
    // row the start has index 0, so cell (3, 0) has index 3. A cell off the path gives null.
    EXPECT_EQ(p.path->GetPathPoint({3, 0}), p.path->GetPathPoints()[3]);
    EXPECT_EQ(p.path->GetPathPoint({9, 9}), nullptr);
}

// The once-per-frame list would be stale here, since it was read just before the restart. A new
// record must bypass that reuse, or the drawer would go on showing the five old points.
TEST_F(PathControl, ReplacingTheRecordStartsANewListAtOnce) {
    PathPuzzle p = Ready({"S...."});
    Slide(p, kRight);
    ASSERT_EQ(p.path->GetPathPoints().size(), 5u);
    // Restarting in the same frame in which the path was read: the drawer must draw the fresh
    // record's start point, not the list of the record just dropped.
    p.puzzle->Restart();
    EXPECT_EQ(p.drawer->PathPoints(), std::vector<V>{V(0, 0)});
    EXPECT_EQ(p.path->GetPathPoints().size(), 1u);
}

// A missing action list and an empty one are different states: the first gives no points, the
// second still gives the start point. A frame is stepped after each change because the list is
// rebuilt only once a frame.
TEST_F(PathControl, RecordsWithoutActionsGiveAnEmptyPathOrTheStartPoint) {
    PathPuzzle p = Ready({"..S.."});
    p.path->SolutionSave()->puzzleSolutionActions.reset();
    world.Step(kDt);
    EXPECT_TRUE(p.path->GetPathPoints().empty()) << "no action list: no path";
    p.path->SolutionSave()->puzzleSolutionActions = std::make_shared<PuzzlePathController::ActionList>();
    world.Step(kDt);
    ASSERT_EQ(p.path->GetPathPoints().size(), 1u) << "an empty list: the start point alone";
    EXPECT_EQ(p.path->GetPathPoints()[0]->GetPosition(), V(2, 0));
}

// ---- mapping drags ----------------------------------------------------------------------------

TEST_F(PathControl, DragsSnapToTheFourGridDirections) {
    PathPuzzle p = Ready({"S"});
    auto at = [](float degrees) {
        // Degrees to radians, measured counter-clockwise from the screen's right.
        const float a = degrees * 0.017453292f;
        return Vector2(std::cos(a), std::sin(a));
    };
    struct Case {
        float cubeAngle;
        int customRotation;
        float dragDegrees;
        V expected;
    };
    // In the default view the grid angle is the drag angle plus 45: a drag at 45 becomes 90, which
    // is up. From a cube angle of 82 on, a quarter turn less applies, so the same drag gives
    // right. A custom rotation of 90 adds a quarter turn and gives left, while -90 changes
    // nothing.
    const std::vector<Case> cases{
        // The default view: each grid direction is a screen diagonal.
        {45, 0, -45, kRight}, {45, 0, 45, kUp}, {45, 0, 135, kLeft}, {45, 0, -135, kDown},
        // A horizontal drag is a tie within rounding there; just off the axis it decides.
        {45, 0, 10, kUp}, {45, 0, -10, kRight}, {45, 0, 170, kLeft}, {45, 0, 190, kDown},
        // At 82.5 degrees the quarter turn is left out.
        {82.5f, 0, 45, kRight}, {82.5f, 0, -45, kDown}, {82.5f, 0, 135, kUp}, {82.5f, 0, -135, kLeft},
        {82.5f, 0, 5, kRight}, {82.5f, 0, -5, kDown}, {82.0f, 0, 45, kRight}, {81.9f, 0, 45, kUp},
        // A custom rotation turns further, but only above 0.
        {45, 90, 45, kLeft}, {45, 90, -45, kUp}, {45, -90, 45, kUp}, {45, 180, 45, kDown},
    };
    for (const Case& c : cases) {
        p.path->cubeAngle = c.cubeAngle;
        p.path->customRotation = c.customRotation;
        EXPECT_EQ(p.path->GetPathDirFromDragDir(at(c.dragDegrees), 45), c.expected)
            << "angle " << c.cubeAngle << ", rotation " << c.customRotation << ", drag " << c.dragDegrees;
    }
}

// The smaller diagonal part is cut to an eighth when it points at a closed or missing cell. For
// (0.6, 0.8), e = -0.2k and u = 1.4k. With the left closed, e becomes -0.025k, and turning back
// gives x = (1.4 - 0.025) / 2 = 0.6875 and y = (1.4 + 0.025) / 2 = 0.7125. If the closed cell lies
// on the other side, nothing changes.
TEST_F(PathControl, WeightingCutsTheSmallerPartTowardCellsThatCannotBeEntered) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Vector2 drag;
        Vector2 expected;
    };
    // The head stands on (1, 1). The diagonal parts are e = (x - y) k and u = (x + y) k.
    const std::vector<Case> cases{
        {"all open: unchanged", {"...", ".S.", "..."}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"e smaller and negative, left closed", {"...", "#S.", "..."}, {0.6f, 0.8f}, {0.6875f, 0.7125f}},
        {"e smaller and negative, right closed: kept", {"...", ".S#", "..."}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"e smaller and positive, right missing", {"...", ".S ", "..."}, {0.8f, 0.6f}, {0.7125f, 0.6875f}},
        {"u smaller and positive, up closed", {".#.", ".S.", "..."}, {0.8f, -0.6f}, {0.7125f, -0.6875f}},
        {"u smaller and negative, down missing", {"...", ".S.", ". ."}, {0.6f, -0.8f}, {0.6875f, -0.7125f}},
        {"a blocked neighbour still counts as open", {"...", "XS.", "..."}, {0.6f, 0.8f}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        // Each case adds another puzzle to the same planet and makes it the active one, so the
        // case name doubles as the puzzle's name.
        PathPuzzle p = Ready(c.rows, c.name);
        const Vector2 w = p.path->GetWeightedDragDirection(c.drag);
        EXPECT_NEAR(w.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(w.y, c.expected.y, 1e-4f) << c.name;
    }
}

// ---- drags ------------------------------------------------------------------------------------

TEST_F(PathControl, DragThresholdsMoveTheHeadThenSlide) {
    PathPuzzle p = Ready({".....", "..S..", "....."});
    // The three drags of this test share one touch and cross the thresholds in turn: 0.04 is under
    // 0.05, 0.3 moves the head without sliding, and 0.46 is over 0.45 and slides.
    Drag(p, kRight, 0.04f);
    ExpectNear(p.HeadPosition(), {2, 0, 1}, "at most 0.05 leaves the head alone");
    EXPECT_EQ(p.preview->transform()->localScale(), Vector3::zero);

    p.path->TapUpdate(kScreenCentre + ScreenFor(kRight) * (0.3f * kPixelsPerUnit));
    ExpectNear(p.HeadPosition(), {2.15f, 0, 1}, "the drag curve places the head");
    // The preview fills the gap between the cell and the head: its centre is (2 + 2.15) / 2 =
    // 2.075 and its width 0.15.
    ExpectNear(p.preview->transform()->localPosition(), {2.075f, 0, 1});
    ExpectNear(p.preview->transform()->localScale(), {-0.15f, 1, 0.75f});
    EXPECT_FALSE(p.path->PathDrawing());
    EXPECT_EQ(Actions(p), 1);

    p.path->TapUpdate(kScreenCentre + ScreenFor(kRight) * (0.46f * kPixelsPerUnit));
    EXPECT_TRUE(p.path->PathDrawing()) << "beyond 0.45 a slide starts";
    EXPECT_EQ(Actions(p), 2);
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 1));
}

// The drag of 1.0 is more than twice the 0.45 that starts a slide, so only the closed cell holds
// it back. The head still gives a little, 0.1 of a cell, to show that the drag was noticed.
TEST_F(PathControl, ADragIntoACellThatCannotBeEnteredNeverSlides) {
    PathPuzzle p = Ready({"S#"});
    Drag(p, kRight, 1.0f);
    EXPECT_TRUE(p.path->BadDrag());
    ExpectNear(p.HeadPosition(), {0.1f, 0, 0}, "the bad-drag curve");
    EXPECT_FALSE(p.path->PathDrawing());
    EXPECT_EQ(Actions(p), 1);
}

TEST_F(PathControl, AClosedCellWithAFeatureIsOfferedThePushThenEntered) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S#.."});
    // The feature has to be on the cell before the puzzle is set up, and Ready would set it up
    // first. That is why the steps are written out here.
    PuzzleTest::TraceFeature* f = AddFeature(p, "closed", p.Cell({1, 0}));
    SetUpPuzzles(planet);
    Play(planet, p);
    Drag(p, kRight, 0.5f);
    EXPECT_FALSE(p.path->BadDrag());
    // The push is offered once, when the drag passes the slide threshold. The slide then runs
    // through the formerly closed cell and on to the end of the row.
    EXPECT_EQ(std::count(f->trace->begin(), f->trace->end(), "closed push (1, 0)"), 1);
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0) (3, 0)t");
}

TEST_F(PathControl, BackwardsDragsUndoOnlyPastTheLongerThreshold) {
    PathPuzzle p = Ready({"S...."});
    Drag(p, kRight, 0.5f);
    StepUntilIdle(p);
    // Ends the first touch, so the drag to the left is measured afresh from the centre.
    p.path->TapEnd(kScreenCentre);
    ASSERT_EQ(p.path->CurrentGridPosition(), V(4, 0));

    // At 0.6 this drag is already over the 0.45 that starts a forward slide, yet it only moves the
    // head. The undo begins somewhere between 0.6 and the 0.75 used next, so a small slip
    // backwards does not cost the player a slide.
    Drag(p, kLeft, 0.6f);
    EXPECT_TRUE(p.path->BackwardsDrag());
    ExpectNear(p.HeadPosition(), {4.15f, 0, 0}, "the backwards curve");
    EXPECT_FALSE(p.path->PathDrawing());
    p.path->TapUpdate(kScreenCentre + ScreenFor(kLeft) * (0.75f * kPixelsPerUnit));
    EXPECT_TRUE(p.path->PathDrawing());
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), "(0, 0)");
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 0));
}

// The block in column 2 stops the slide at (1, 0) after its push. The timer then holds back drag
// input: 15 frames of 1/32 s are 0.47 s and still inside the pause, and two more make 0.53 s, past
// it.
TEST_F(PathControl, ATakenPushPausesDragInputForHalfASecond) {
    Engine::HeadlessInput::PointerMove(kScreenCentre);
    PathPuzzle p = Ready({".....", "S.P.."});
    Drag(p, kRight, 0.5f);
    EXPECT_EQ(p.path->InputSuspendTimer(), 0.5f);
    EXPECT_TRUE(world.logs().Contains("do push"));
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0)t");
    // The drag was re-based at the end of the slide; pushes on go unheard for 0.5 s.
    for (int i = 0; i < 15; ++i) {
        p.path->TapUpdate(kScreenCentre + ScreenFor(kUp) * (2.0f * kPixelsPerUnit));
        world.Step(kDt);
    }
    // All of these updates are far beyond the slide threshold, so an unchanged count shows that
    // they were dropped.
    EXPECT_EQ(Actions(p), 2) << "ignored, never queued";
    EXPECT_GT(p.path->InputSuspendTimer(), 0.0f);
    for (int i = 0; i < 2; ++i) {
        p.path->TapUpdate(kScreenCentre + ScreenFor(kUp) * (2.0f * kPixelsPerUnit));
        world.Step(kDt);
    }
    p.path->TapUpdate(kScreenCentre + ScreenFor(kUp) * (2.0f * kPixelsPerUnit));
    EXPECT_EQ(Actions(p), 3) << "after the pause the drag slides again";
}

// The message blocks the start of the touch itself, so TapDown stays false and the later update
// has no drag to continue.
TEST_F(PathControl, DragsAreIgnoredWhileATutorialMessageIsShown) {
    PathPuzzle p = Ready({"S...."});
    auto* tutorial = world.Create("Tutorial")->AddComponent<Zephyn::TutorialHandler>();
    tutorial->IsDisplayingMessage = true;
    Drag(p, kRight, 1.0f);
    EXPECT_FALSE(p.path->TapDown());
    EXPECT_EQ(Actions(p), 1);
}

// The puzzle is set up but never played, which is why Ready is not used. As under a tutorial
// message, the touch is not even registered.
TEST_F(PathControl, DragsOfAnInactivePuzzleDoNothing) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S...."});
    SetUpPuzzles(planet);
    Drag(p, kRight, 1.0f);
    EXPECT_FALSE(p.path->TapDown());
    EXPECT_EQ(Actions(p), 1);
}

// ---- the stick --------------------------------------------------------------------------------

class StickControl : public PathControl {
protected:
    // Replaces the real stick with a scripted one. The feed is switched off, controller mode is
    // forced on, and a hook writes the stick member into the input table every frame, so a test
    // only has to assign that member.
    void SetUp() override {
        PathControl::SetUp();
        XPlatInputFeed::enabled = false;
        GameManager::Instance();
        world.Step(kDt);
        XPlatInputTestAccess::ControllerMode(true);
        // The table forgets its stick on the first read of a frame: write it after that read.
        _hook = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds, [this] {
            XPlatInput::Direction();
            XPlatInputTestAccess::Direction(stick);
        });
    }
    void TearDown() override {
        // The hook captures this fixture and the feed switch is static, so both outlive the test
        // unless they are undone here. A hook left behind would write through a destroyed fixture
        // in the next test.
        Engine::Runtime::RemoveHook(_hook);
        XPlatInputFeed::enabled = true;
        PathControl::TearDown();
    }
    // Read by the hook on each frame, so a value stays held until the test assigns another.
    Vector2 stick;
    int _hook = 0;
    // Frames with the stick held at s until a slide starts; answers the frames, or -1.
    int HoldUntilSlide(const PathPuzzle& p, Vector2 s, int limit = 30) {
        // The stick is not released on return. A test that wants the next push to slide at once
        // has to call Release first.
        stick = s;
        for (int i = 1; i <= limit; ++i) {
            world.Step(kDt);
            if (p.path->PathDrawing()) return i;
        }
        return -1;
    }
    // Runs one frame with the stick at zero, waits for a running slide to end, then gives one more
    // frame in which the controller sees a centred stick while nothing is drawing.
    void Release(const PathPuzzle& p) {
        stick = Vector2(0, 0);
        world.Step(kDt);
        StepUntilIdle(p);
        world.Step(kDt);
    }
};

// The frame counts follow from 1/32 s steps. More than 0.1 s is reached on the fourth frame (3
// frames are 0.094 s, 4 are 0.125 s), and more than 0.2 s on the seventh (6 are 0.188 s, 7 are
// 0.219 s). Only the first push slides at once, because Release came before it.
TEST_F(StickControl, HoldsBeforeASlideAndReleasesThatArmIt) {
    PathPuzzle p = Ready({"S....", ".....", "....."}, "Stick");
    ASSERT_TRUE(GameManager::InControllerMode());
    Release(p);
    EXPECT_EQ(HoldUntilSlide(p, {1, 0}), 1) << "a released stick arms the next push to slide at once";
    StepUntilIdle(p);
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 2));
    EXPECT_EQ(HoldUntilSlide(p, {1, 0}, 10), -1) << "holding on does not slide again";

    // A new direction re-arms without a release, and then needs more than 0.1 s of holding.
    EXPECT_EQ(HoldUntilSlide(p, {0, -1}), 4);
    StepUntilIdle(p);
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 0));
    world.AdvanceSeconds(0.25f, kDt);
    // Backwards, more than 0.2 s.
    EXPECT_EQ(HoldUntilSlide(p, {0, 1}), 7);
    EXPECT_TRUE(world.logs().Contains("backwards move"));
    StepUntilIdle(p);
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 2)) << "the slide was undone";
}

TEST_F(StickControl, TheHeadPreviewsTheDirectionWhileArmed) {
    PathPuzzle p = Ready({"S....", ".....", "....."}, "Stick");
    Release(p);
    // A tiny push after a release, when a larger one would slide at once. It must neither slide
    // nor shift the head, which rests at z = 2 because S is in the top row of three.
    stick = Vector2(0.05f, 0.0f);
    world.Step(kDt);
    ExpectNear(p.HeadPosition(), {0, 0, 2}, "inside the dead zone the head rests on its cell");
    EXPECT_EQ(Actions(p), 1);
}

// ---- slides and their drawing -----------------------------------------------------------------

TEST_F(PathControl, LegsLastACellAQuarterOfATenthEach) {
    // A leg of n cells lasts (n + 1) * 0.025 s. One cell takes 0.05 s, or 1.6 frames, which rounds
    // up to 2; 32 cells take 0.825 s, or 26.4 frames, rounded up to 27. The row has 41 cells, so
    // the second slide ends at column 33 through its limit of 32 and not at the edge.
    PathPuzzle p = Ready({"S" + std::string(40, '.')});
    // One cell: 0.05 s, two steps of 1/32 s; the first step comes one scheduler pass after the start.
    p.path->Move(kRight, 1);
    EXPECT_EQ(StepUntilIdle(p), 1 + 2);
    p.path->Move(kRight, 32);
    EXPECT_EQ(StepUntilIdle(p), 1 + 27) << "32 cells: 0.825 s";
    EXPECT_EQ(p.path->CurrentGridPosition(), V(33, 0));

    // A slide that does not move draws nothing and ends at once.
    p.path->Move(kUp, 32);
    EXPECT_FALSE(p.path->PathDrawing());
    // The start point and the two slides that moved. The attempt upwards stored no action.
    EXPECT_EQ(Actions(p), 3);
}

TEST_F(PathControl, EveryCellOfALegIsTouchedAndUndoUntouchesThem) {
    PathPuzzle p = Ready({"S" + std::string(15, '.')});
    Slide(p, kRight);
    std::vector<V> all;
    // Begins at 1 because the start cell is not touched by the slide that leaves it.
    for (int x = 1; x <= 15; ++x) all.push_back({x, 0});
    EXPECT_EQ(Touched(p), all) << "a leg longer than ten cells touches all of them";
    Slide(p, kLeft);
    EXPECT_TRUE(Touched(p).empty());
}

TEST_F(PathControl, ATeleportSlideHopsBetweenLegs) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"........", "S.T..T.."});
    CountingCue* teleportCue = nullptr;
    // The cue is put in place before set-up, and its play count later marks the moment when the
    // head reaches the entry teleport.
    p.path->audioPathTeleport = Cue(teleportCue);
    SetUpPuzzles(planet);
    Play(planet, p);
    Engine::Haptics::ClearPlayed();

    p.path->Move(kRight, 32);
    // The record holds the whole slide as soon as Move returns, while the drawing catches up leg
    // by leg. A bar separates slides, i and o mark the two ends of a teleport, and t marks a turn.
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0)i (5, 0)o (6, 0) (7, 0)t");
    int frames = 0;
    while (teleportCue->plays == 0 && frames < 50) {
        world.Step(kDt);
        ++frames;
    }
    // One scheduler pass, then 0.075 s at 1/32 s a frame, which is 2.4 frames and so takes 3.
    EXPECT_EQ(frames, 1 + 3) << "leg 0: two cells, 0.075 s";
    ExpectNear(p.HeadPosition(), {1.5f, 0, 0}, "half a cell before the entry teleport");
    EXPECT_EQ(p.drawer->PathPoints(), (std::vector<V>{{0, 0}, {1, 0}, {2, 0}})) << "drawn to the entry";
    EXPECT_EQ(Touched(p), (std::vector<V>{{1, 0}, {2, 0}}));
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1);
    EXPECT_TRUE(p.path->PathDrawing());

    // The head tips into the entry (0.1 s), reappears half a cell past the exit and rises (0.1 s).
    world.StepFrames(1 + 4, kDt);
    ExpectNear(p.head->transform()->localScale(), p.head->MiniScale(), "tipped in and small");
    ExpectNear(p.HeadPosition(), {5.5f, 0, 0});
    world.StepFrames(1 + 4, kDt);
    EXPECT_EQ(p.drawer->PathPoints(), (std::vector<V>{{0, 0}, {1, 0}, {2, 0}, {5, 0}})) << "drawn to the exit";
    ExpectNear(p.head->transform()->localScale(), Vector3::one);
    StepUntilIdle(p);
    ExpectNear(p.HeadPosition(), {7, 0, 0});
    EXPECT_EQ(Touched(p), (std::vector<V>{{1, 0}, {2, 0}, {6, 0}, {7, 0}})) << "each leg but its first cell";
    // The points 0, 1, 2, 5, 6 and 7. The cells jumped over by the teleport are never part of the
    // path.
    EXPECT_EQ(p.drawer->PathPoints().size(), 6u);
}

TEST_F(PathControl, ADragStartDuringATeleportHopStartsNoSecondSlide) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"........", "S.T..T.."});
    CountingCue* teleportCue = nullptr;
    p.path->audioPathTeleport = Cue(teleportCue);
    SetUpPuzzles(planet);
    Play(planet, p);
    Drag(p, kRight, 0.5f);
    while (teleportCue->plays == 0) world.Step(kDt);
    // The head is between the teleports: a new drag must wait for the slide's last leg.
    p.path->TapEnd(kScreenCentre);
    // The upper row is open, so this drag would slide if it were accepted. The count of 2, the
    // start and the first slide, shows that it was not.
    Drag(p, kUp, 1.0f);
    EXPECT_TRUE(p.path->PathDrawing());
    EXPECT_EQ(Actions(p), 2);
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0)i (5, 0)o (6, 0) (7, 0)t");
    EXPECT_EQ(p.path->CurrentGridPosition(), V(7, 0));
}

TEST_F(PathControl, TurnFlagsFollowTheSlides) {
    PathPuzzle p = Ready({"....", "S#.."});
    // The first slide takes the start point's direction and clears its turn.
    Slide(p, kUp);
    EXPECT_EQ(Path(p.path), "(0, 0) | (0, 1)t");
    EXPECT_EQ(p.path->GetPathPoints()[0]->GetDirection(), kUp);
    Slide(p, kRight);
    EXPECT_EQ(Path(p.path), "(0, 0) | (0, 1)t | (1, 1) (2, 1) (3, 1)t") << "a change of direction keeps the turn";
    // CurrentPoint is the point where the latest slide began, not its end. The end of the slide is
    // what CurrentGridPosition reports.
    EXPECT_EQ(p.path->CurrentPoint()->GetPosition(), V(0, 1));
    Slide(p, kDown);
    EXPECT_EQ(p.path->CurrentGridPosition(), V(3, 0));
}

// The closed cell stops the first slide at (1, 0), which is marked as a turn for the time being.
// Opening the cell lets a second slide go on the same way, so the path does not bend there and the
// mark has to go.
TEST_F(PathControl, ASlideGoingOnInTheSameDirectionClearsTheTurnWhereItStarts) {
    PathPuzzle q = Ready({"S.#.."});
    Slide(q, kRight);
    EXPECT_EQ(Path(q.path), "(0, 0) | (1, 0)t");
    q.Cell({2, 0})->SetTraversable(true, false);
    Slide(q, kRight);
    EXPECT_EQ(Path(q.path), "(0, 0) | (1, 0) | (2, 0) (3, 0) (4, 0)t");
}

TEST_F(PathControl, ASlideOnAPathWithoutPointsDoesNothing) {
    // No S in the row, so the puzzle has no loop point and its path has no start. The list of
    // actions must stay absent too: a slide does not create one.
    PathPuzzle p = Ready({"....."});
    ASSERT_FALSE(p.path->hasLoopPoint);
    world.logs().Clear();
    p.path->Move(kRight, 32);
    world.StepFrames(10, kDt);
    // The log line "move end" belongs to a slide that was drawn to its end, so a count of zero
    // shows that none ran during the ten frames.
    EXPECT_EQ(world.logs().Count("move end"), 0);
    EXPECT_EQ(p.path->CurrentPoint(), nullptr);
    EXPECT_TRUE(Touched(p).empty()) << "no cell is touched by points that are not stored";
    EXPECT_FALSE(p.path->SolutionSave()->puzzleSolutionActions);

    // A loop puzzle whose action list is empty reads its start point, yet has no action to store
    // a slide in: its cells are not touched either.
    PathPuzzle q = Ready({"S...."}, "Loop");
    // The list is emptied but not removed, which still yields the start point after the next
    // frame. A readable point is therefore no proof that a slide can be stored.
    q.path->SolutionSave()->puzzleSolutionActions->clear();
    world.Step(kDt);
    ASSERT_EQ(q.path->GetPathPoints().size(), 1u);
    q.path->Move(kRight, 32);
    world.StepFrames(10, kDt);
    EXPECT_EQ(world.logs().Count("move end"), 0);
    EXPECT_TRUE(Touched(q).empty());
    EXPECT_TRUE(q.path->SolutionSave()->puzzleSolutionActions->empty());
}

// ---- undo -------------------------------------------------------------------------------------

TEST_F(PathControl, UndoThroughATeleportRunsInTwoSteps) {
    PathPuzzle p = Ready({"S.T..T.."});
    Slide(p, kRight);
    world.logs().Clear();
    p.path->Move(kLeft, 32);
    // No frame has run yet. Move shortens the record and untouches the cells past the teleport at
    // once, and only the drawing takes time.
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0)i") << "the first step walks back to the exit";
    EXPECT_EQ(Touched(p), (std::vector<V>{{1, 0}, {2, 0}}));
    int frames = 0;
    // The log line marks the jump of the head between the two steps, which has no other event to
    // wait for. The limit of 30 frames ends the loop if it never comes.
    while (!world.logs().Contains("moving playhead") && frames < 30) {
        world.Step(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 1 + 4) << "in 0.125 s";
    ExpectNear(p.HeadPosition(), {2, 0, 0}, "then the head jumps to the entry");
    EXPECT_TRUE(Touched(p).empty()) << "and the second step walks the rest of the slide";
    EXPECT_TRUE(p.path->PathDrawing());
    EXPECT_EQ(StepUntilIdle(p), 1 + 4) << "in another 0.125 s";
    EXPECT_EQ(Path(p.path), "(0, 0)");
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 0));
    ExpectNear(p.HeadPosition(), {0, 0, 0});
}

// The start is (0, 1). The loop goes right, up and left, then down through (1, 1), which the first
// slide already crossed. Undoing the last slide must free (1, 0) but keep (1, 1), so a cell cannot
// simply be cleared by whichever slide leaves it.
TEST_F(PathControl, ACrossingCellStaysTouchedWhenOneOfItsSlidesIsUndone) {
    PathPuzzle p = Ready({"#...", "S...", "...."});
    Slide(p, kRight);
    Slide(p, kUp);
    Slide(p, kLeft);
    Slide(p, kDown);
    EXPECT_EQ(Path(p.path), "(0, 1) | (1, 1) (2, 1) (3, 1)t | (3, 2)t | (2, 2) (1, 2)t | (1, 1) (1, 0)t");
    Slide(p, kUp);
    EXPECT_EQ(Path(p.path), "(0, 1) | (1, 1) (2, 1) (3, 1)t | (3, 2)t | (2, 2) (1, 2)t");
    EXPECT_TRUE(p.Cell({1, 1})->hasPath) << "the first pass still lies on it";
    EXPECT_FALSE(p.Cell({1, 0})->hasPath);
}

TEST_F(PathControl, ABadSlideIsDrawnThenUndoneWithItsTutorial) {
    // The closed cell in the bottom row makes the fourth slide stop on (1, 1), which the first
    // slide already covers. Crossing the path is allowed, but ending on it is not.
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"#...", "S...", ".#.."});
    auto* message = Engine::ScriptableObject::CreateInstance<Zephyn::TutorialMessageObject>();
    message->SetName("PathOnPath");
    planet->tutorialMessagePathOnPath = message;
    world.Create("Tutorial")->AddComponent<Zephyn::TutorialHandler>();
    SetUpPuzzles(planet);
    Play(planet, p);
    Slide(p, kRight);
    Slide(p, kUp);
    Slide(p, kLeft);
    const std::string before = Path(p.path);
    world.logs().Clear();
    p.path->Move(kDown, 32);
    EXPECT_TRUE(world.logs().Contains("ended on path"));
    // The bad slide is stored first and taken back only after its drawing, so the player sees
    // where it went. The record is therefore briefly longer than the one that remains.
    EXPECT_EQ(Path(p.path), before + " | (1, 1)t");
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), before) << "drawn, then undone at once";
    EXPECT_EQ(p.path->CurrentGridPosition(), V(1, 2));
    EXPECT_EQ(world.logs().CountContaining("#TutorialHandler#Display message: PathOnPath"), 1);
}

TEST_F(PathControl, ACellClosingUnderTheHeadTakesTheSlideBack) {
    PathPuzzle p = Ready({"S...."});
    Slide(p, kRight);
    // Nothing is dragged here. The controller notices on its next frame that the cell under the
    // head is closed, and starts the undo by itself.
    p.Cell({4, 0})->SetTraversable(false, false);
    world.Step(kDt);
    EXPECT_TRUE(p.path->PathDrawing());
    StepUntilIdle(p);
    EXPECT_EQ(Path(p.path), "(0, 0)");
}

// The per-frame undo meets a closed start cell with no slide left to take back. It must end its
// drawing and stop watching the cell, or the puzzle would stay busy and refuse the slide at the
// end of this test.
TEST_F(PathControl, UndoWithOnlyTheFirstActionLeftEndsTheDrawingAndKeepsThePoint) {
    PathPuzzle p = Ready({"S...."});
    Slide(p, kRight);
    Slide(p, kLeft);
    ASSERT_EQ(p.path->CurrentBlock(), p.Cell({0, 0})) << "the undo watches the start cell";
    p.Cell({0, 0})->SetTraversable(false, false);
    world.StepFrames(3, kDt);
    EXPECT_EQ(Path(p.path), "(0, 0)");
    EXPECT_EQ(p.path->CurrentBlock(), nullptr);
    EXPECT_FALSE(p.path->PathDrawing());
    p.Cell({0, 0})->SetTraversable(true, false);
    Slide(p, kRight);
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0) (3, 0) (4, 0)t") << "the puzzle plays on";
}

// ---- connected puzzles ------------------------------------------------------------------------

class ConnectedPuzzles : public PathControl {
protected:
    // Two puzzles joined end to start, A's (3, 0) with B's (0, 0), under a root handler in the
    // solving state. The root's planet and puzzle are set before the state changes, and A is
    // played last.
    void SetUp() override {
        PathControl::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        a = MakePathPuzzle(planet, "A", {"S..C"});
        b = MakePathPuzzle(planet, "B", {"C..."});
        // Each direction points from the connection into its own puzzle: left back into A, right
        // on into B. The second one is the direction in which the slide goes on in B.
        Join(a.connections[{3, 0}], b.connections[{0, 0}], kLeft, kRight);
        // The lists link both ways for the completion test. The crossing itself rests on Join, as
        // the teleport test further down crosses without them.
        a.puzzle->connectedPuzzleControllers = {b.puzzle};
        b.puzzle->connectedPuzzleControllers = {a.puzzle};
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(a.puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, a);
    }
    Zephyn::GameHandler* root = nullptr;
    PathPuzzle a, b;
};

TEST_F(ConnectedPuzzles, ASlideIntoAConnectionGoesOnInTheConnectedPuzzle) {
    world.logs().Clear();
    a.path->Move(kRight, 32);
    // The record already holds the connection cell (3, 0), but the reported position stops one
    // short of it.
    EXPECT_EQ(a.path->CurrentGridPosition(), V(2, 0)) << "the head stays before the connection";
    EXPECT_EQ(a.path->ConnectedPuzzleController(), b.puzzle) << "B has no loop point";
    StepUntilIdle(a);
    EXPECT_TRUE(world.logs().Contains("draw connection"));
    EXPECT_TRUE(world.logs().Contains("do puzzle transfer"));
    EXPECT_EQ(root->CurrentPuzzle(), b.puzzle);
    EXPECT_TRUE(b.puzzle->IsActive());
    EXPECT_FALSE(a.puzzle->IsActive());
    EXPECT_EQ(Path(a.path), "(0, 0) | (1, 0) (2, 0) (3, 0)tc");
    EXPECT_EQ(Path(b.path), "(0, 0)n") << "the entry first";
    EXPECT_TRUE(b.path->PathDrawing());

    // B holds only its entry for 0.3 s. At 0.2 s nothing has been added, and at 0.35 s the slide
    // to the far end is stored.
    world.AdvanceSeconds(0.2f, kDt);
    EXPECT_EQ(Path(b.path), "(0, 0)n");
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_EQ(Path(b.path), "(0, 0)n | (1, 0) (2, 0) (3, 0)t") << "0.3 s later in the partner's direction";
    StepUntilIdle(b);
    EXPECT_EQ(b.path->CurrentGridPosition(), V(3, 0));
    EXPECT_TRUE(b.head->gameObject()->activeSelf());
}

TEST_F(ConnectedPuzzles, UndoingTheFirstSlideAfterAnEntryReturnsToThePreviousPuzzle) {
    a.path->Move(kRight, 32);
    StepUntilIdle(a);
    // Waits past the 0.3 s pause after the entry, so that B has a slide of its own to undo.
    world.AdvanceSeconds(0.35f, kDt);
    StepUntilIdle(b);
    world.logs().Clear();

    b.path->Move(kLeft, 32);
    StepUntilIdle(b);
    EXPECT_TRUE(world.logs().Contains("undo into puzzle connection"));
    EXPECT_TRUE(world.logs().Contains("undo connection"));
    EXPECT_TRUE(world.logs().Contains("end undo"));
    ASSERT_TRUE(b.path->SolutionSave()->puzzleSolutionActions);
    // The list is empty but still there. Undoing the slide also removed the entry, since an entry
    // without a slide behind it would leave the path in both puzzles.
    EXPECT_TRUE(b.path->SolutionSave()->puzzleSolutionActions->empty()) << "the slide and the entry are gone";
    EXPECT_EQ(root->CurrentPuzzle(), a.puzzle);
    EXPECT_TRUE(a.puzzle->IsActive());
    EXPECT_FALSE(b.puzzle->IsActive());
    EXPECT_TRUE(a.path->PathDrawing()) << "A waits for its own undo";
    EXPECT_EQ(Path(a.path), "(0, 0) | (1, 0) (2, 0) (3, 0)tc");
    // A drag on A while it waits starts nothing.
    a.path->TapStart(kScreenCentre);
    // At 1.0 this drag is longer than the 0.75 that undoes a slide, so only A's waiting state can
    // explain that the record does not change.
    a.path->TapUpdate(kScreenCentre + ScreenFor(kLeft) * (1.0f * kPixelsPerUnit));
    a.path->TapEnd(kScreenCentre);
    EXPECT_EQ(Path(a.path), "(0, 0) | (1, 0) (2, 0) (3, 0)tc");

    // A has no input for this undo: it runs by itself after 0.15 s, so one undo by the player
    // takes back the whole slide on both sides of the connection.
    world.AdvanceSeconds(0.15f, kDt);
    StepUntilIdle(a);
    EXPECT_EQ(Path(a.path), "(0, 0)") << "0.15 s later the slide into the connection is undone too";
    EXPECT_TRUE(Touched(a).empty());
    EXPECT_EQ(a.path->CurrentGridPosition(), V(0, 0));
    ExpectNear(a.HeadPosition(), {0, 0, 0});
}

TEST_F(ConnectedPuzzles, CompletingAPuzzleCompletesItsConnectedPuzzlesEachWithItsScore) {
    // Gives B an emitter that no path has reached. B is then completed with Silver, while A has no
    // emitter to miss and gets Gold.
    b.Cell({2, 0})->isSoundEmitter = true;
    a.path->RegisterPuzzleComplete();
    EXPECT_TRUE(a.path->IsComplete());
    EXPECT_TRUE(b.path->IsComplete());
    EXPECT_EQ(a.path->SolutionSave()->puzzleScore, Zephyn::PuzzleCompletionStates::Gold);
    EXPECT_EQ(b.path->SolutionSave()->puzzleScore, Zephyn::PuzzleCompletionStates::Silver);
    EXPECT_TRUE(store->LoadPuzzleSolutionSave("P-B")->isComplete);
    // Taken after the first registration, which does save. The second one must not write again.
    const int writes = world.logs().CountContaining("#SaveSystem# saving to file");
    a.path->RegisterPuzzleComplete();
    EXPECT_EQ(world.logs().CountContaining("#SaveSystem# saving to file"), writes) << "registering twice stores once";

    // B was completed without the path ever entering it: clearing it forgets it all the same.
    const auto recordB = b.path->SolutionSave();
    ASSERT_FALSE(recordB->puzzleSolutionActions);
    b.path->ClearSolution();
    // Compared by identity: clearing puts a new record in place and does not empty the old one.
    // The completion flag alone is reason enough to do so, as this record never had any actions.
    EXPECT_NE(b.path->SolutionSave(), recordB);
    EXPECT_FALSE(b.path->SolutionSave()->isComplete);
    EXPECT_FALSE(b.path->IsComplete());
    // A record that holds nothing and is not complete is left as it is.
    const auto fresh = b.path->SolutionSave();
    b.path->ClearSolution();
    EXPECT_EQ(b.path->SolutionSave(), fresh);
}

// The slide has two legs and a hop before it reaches the connection at (5, 0). The crossing
// belongs to the end of the last leg only, and the logs are counted to show that the first leg
// does not start one as well.
TEST_F(PathControl, ASlideThroughATeleportIntoAConnectionCrossesOnce) {
    GameObject* rootObject = world.Create("GameHandler");
    world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
    auto* root = rootObject->AddComponent<Zephyn::GameHandler>();
    PathPuzzle a = MakePathPuzzle(planet, "A", {"ST..TC"});
    PathPuzzle b = MakePathPuzzle(planet, "B", {"C..."});
    Join(a.connections[{5, 0}], b.connections[{0, 0}], kLeft, kRight);
    SetUpPuzzles(planet);
    root->SetCurrentPlanet(planet);
    root->SetCurrentPuzzle(a.puzzle);
    root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
    Play(planet, a);
    world.logs().Clear();
    a.path->Move(kRight, 32);
    EXPECT_EQ(Path(a.path), "(0, 0) | (1, 0)i (4, 0)o (5, 0)tc");
    // Long enough for the legs, the hop, the 0.3 s pause at the entry and the slide in B, so a
    // second crossing would have shown by now.
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(world.logs().Count("do puzzle transfer"), 1);
    EXPECT_EQ(world.logs().Count("draw connection"), 1);
    EXPECT_EQ(Path(b.path), "(0, 0)n | (1, 0) (2, 0) (3, 0)t") << "one entry, then the slide goes on";
    EXPECT_EQ(root->CurrentPuzzle(), b.puzzle);
}

// ---- completion -------------------------------------------------------------------------------

class Completion : public PathControl {
protected:
    // Draws all but the last side of a loop: right to (2, 0), up to (2, 1) and left to (0, 1).
    // Both emitters, on the upper corners, are passed on the way, so the slide down to the start
    // is all that is missing.
    void SetUp() override {
        PathControl::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        p = MakePathPuzzle(planet, "Loop", {"E.E", "S.."});
        p.path->audioTriggerIntroPuzzleComplete = Cue(completeCue);
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(p.puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, p);
        Slide(p, kRight);
        Slide(p, kUp);
        Slide(p, kLeft);
    }
    // The closing slide, drawn to its end.
    void Close() {
        // DidCompletePuzzle turns true inside Move, as soon as the closing slide is stored.
        // IsComplete and the stored score come later, and the tests work in the gap between the
        // two.
        p.path->Move(kDown, 32);
        EXPECT_TRUE(p.path->DidCompletePuzzle());
        StepUntilIdle(p);
    }
    bool Current(bool complete) const {
        const auto* state = root->GetCurrentState();
        return complete ? state->IsA<Zephyn::GameStates::StatePuzzleComplete>()
                        : state->IsA<Zephyn::GameStates::StatePuzzleSolving>();
    }
    Zephyn::GameHandler* root = nullptr;
    PathPuzzle p;
    CountingCue* completeCue = nullptr;
};

// The 0.2 s run from the end of the drawing, which Close waits for: 0.15 s is too early and 0.25 s
// is enough. The score, the save, the cue, the haptic and the change of state are all expected to
// have happened by then.
TEST_F(Completion, AClosedLoopCompletes0Point2SecondsLater) {
    Engine::Haptics::ClearPlayed();
    Close();
    EXPECT_FALSE(p.path->IsComplete());
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_FALSE(p.path->IsComplete());
    world.AdvanceSeconds(0.1f, kDt);
    EXPECT_TRUE(p.path->IsComplete());
    EXPECT_TRUE(p.puzzle->IsCompleted());
    EXPECT_EQ(p.path->SolutionSave()->puzzleScore, Zephyn::PuzzleCompletionStates::Gold);
    EXPECT_TRUE(store->LoadPuzzleSolutionSave("P-Loop")->isComplete);
    EXPECT_EQ(completeCue->plays, 1);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::Success), 1);
    EXPECT_TRUE(Current(true));
    EXPECT_FALSE(p.head->gameObject()->activeSelf());
    EXPECT_EQ(p.path->GetEmittersActivated(), 2);
}

TEST_F(Completion, LeavingClearingOrRestartingMeanwhileCancelsIt) {
    struct Case {
        const char* name;
        std::function<void(PuzzleController*)> meanwhile;
    };
    // Each run closes the loop, then changes course within the 0.2 s.
    const std::vector<Case> cases{
        {"deactivated", [](PuzzleController* puzzle) { puzzle->SetPuzzleActive(false); }},
        {"cleared", [](PuzzleController* puzzle) { puzzle->ClearProgress(); }},
        {"restarted", [](PuzzleController* puzzle) { puzzle->Restart(); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The first run uses the loop drawn by the fixture. Later runs inherit a puzzle that was
        // deactivated or emptied, so they activate it, restart it and draw the three sides again.
        if (i > 0) {
            p.puzzle->SetPuzzleActive(true);
            p.puzzle->Restart();
            world.Step(kDt);
            Slide(p, kRight);
            Slide(p, kUp);
            Slide(p, kLeft);
        }
        Close();
        cases[i].meanwhile(p.puzzle);
        // Clearing and restarting drop the closed loop itself. Deactivating only cancels the
        // pending completion, so nothing is claimed about the loop in that case.
        if (std::string(cases[i].name) != "deactivated") {
            EXPECT_FALSE(p.path->DidCompletePuzzle());
        }
        world.AdvanceSeconds(0.5f, kDt);
        EXPECT_FALSE(p.path->IsComplete());
        EXPECT_FALSE(p.puzzle->IsCompleted());
        EXPECT_TRUE(Current(false));
        // The cue counts over all runs, so zero here also covers the cases before this one.
        EXPECT_EQ(completeCue->plays, 0);
        EXPECT_FALSE(store->LoadPuzzleSolutionSave("P-Loop")->isComplete);
    }
}

// A closed cell under the head normally takes the last slide back. Here the head stands on the
// start cell of a closed loop, and an undo would break the loop before its completion comes due,
// so the full path with its closing slide must survive.
TEST_F(Completion, ThePerFrameUndoLeavesAClosedOrCompletePathAlone) {
    Close();
    // The start cell closes under the closed loop's head while the completion is pending.
    p.Cell({0, 0})->SetTraversable(false, false);
    world.AdvanceSeconds(0.3f, kDt);
    EXPECT_TRUE(p.path->IsComplete());
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0) (2, 0)t | (2, 1)t | (1, 1) (0, 1)t | (0, 0)t");
    EXPECT_FALSE(p.path->PathDrawing());
}

}  // namespace
