// Tempo blocks on the quarters of a running clock, toggle blocks with their switch (taps through
// the router and the gamepad), toggle obstacles, and the playhead's timeline trigger.
#include <gtest/gtest.h>

#include "BlocksFixture.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/input/PlatformProfile.h"
#include "engine/ui/UI.h"
#include "engine/platform/Haptics.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/TempoBlock.h"
#include "puzzle/blocks/TimelineTrigger.h"
#include "puzzle/blocks/ToggleBlock.h"
#include "puzzle/blocks/ToggleBlockAnimation.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/blocks/ToggleObstacle.h"
#include "ui/LegendPanel.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"

using namespace BlocksTest;
using Zephyn::GridCube;
using Zephyn::PuzzleBlocks::IceBlock;
using Zephyn::PuzzleBlocks::TempoBlock;
using Zephyn::PuzzleBlocks::ToggleBlock;
using Zephyn::PuzzleBlocks::ToggleBlockAnimation;
using Zephyn::PuzzleBlocks::ToggleBlockToggler;
using Zephyn::PuzzleBlocks::ToggleObstacle;

namespace {

// ---- tempo blocks -----------------------------------------------------------------------------

class Tempo : public BlocksWorld {
protected:
    // Builds one block with a separate look object as a child of its cell. The `animation` member
    // is overwritten on each call, so after several calls it holds the look of the block added
    // last. The tests add their blocks before SetUpPuzzles.
    TempoBlock* AddTempo(GridCube* cell, bool reverse, bool doubleTempo) {
        auto* tempo = cell->gameObject()->AddComponent<TempoBlock>();
        tempo->reverse = reverse;
        tempo->doubleTempo = doubleTempo;
        GameObject* look = world.Create("Look", cell->transform());
        animation = look->AddComponent<ToggleBlockAnimation>();
        animation->animator = MakeAnimator(look, {"ToggleBlockUp", "ToggleBlockDown"});
        animation->topRenderers.emplace_back(look->AddComponent<Engine::MeshRenderer>());
        return tempo;
    }
    // Open (o) or closed (x) after each of n quarters.
    std::string Pattern(const GridCube* cell, int n) {
        // Waits first and samples second, so the first letter is the state after one quarter and
        // not the starting state. The wait moves the shared clock on, so a second call goes on
        // from where the first ended instead of replaying the same quarters.
        std::string out;
        for (int i = 0; i < n; ++i) {
            WaitQuarters(1);
            out += cell->isTraverseAble ? 'o' : 'x';
        }
        return out;
    }
    ToggleBlockAnimation* animation = nullptr;
};

// One block per combination of the two flags, all on the same row and the same clock, so their
// patterns can be compared quarter by quarter.
TEST_F(Tempo, FlipsOnTheOddQuartersEveryQuarterWithDoubleTempoAndInvertedWithReverse) {
    struct Case {
        bool reverse, doubleTempo;
        const char* pattern;
    };
    // A plain block starts open and flips on quarters 1, 3 and 5: closed, closed, open, open,
    // closed, closed. Double tempo flips on all six. Reverse starts from the closed state, so its
    // letters are the exact opposite of the row with the same tempo.
    const Case cases[] = {
        {false, false, "xxooxx"},
        {false, true, "xoxoxo"},
        {true, false, "ooxxoo"},
        {true, true, "oxoxox"},
    };
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S...."});
    std::vector<TempoBlock*> blocks;
    // Block i goes on cell i + 1, because cell 0 is the start cell of the path.
    for (int i = 0; i < 4; ++i) blocks.push_back(AddTempo(p.Cell(V(i + 1, 0)), cases[i].reverse, cases[i].doubleTempo));
    SetUpPuzzles(planet);
    Current(p);
    // The puzzle is made current before the clock starts, so the blocks are already listening at
    // the first quarter and their count reaches 6 after six waits.
    StartClock();
    std::vector<std::string> seen(4);
    // All four cells are sampled after a single wait. Calling Pattern for each cell would move the
    // clock on six quarters per block and compare them at different times.
    for (int q = 0; q < 6; ++q) {
        WaitQuarters(1);
        for (int i = 0; i < 4; ++i) seen[size_t(i)] += p.Cell(V(i + 1, 0))->isTraverseAble ? 'o' : 'x';
    }
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string("reverse ") + (c.reverse ? "on" : "off") + ", double " + (c.doubleTempo ? "on" : "off"));
        EXPECT_EQ(seen[size_t(i)], c.pattern);
        EXPECT_EQ(blocks[size_t(i)]->Count(), 6);
        EXPECT_FALSE(p.Cell(V(i + 1, 0))->gfxObject->activeSelf()) << "the cell's own model is hidden";
    }
    // `animation` is the look of the fourth block here, the reversed one with double tempo; the
    // other three looks are not checked.
    EXPECT_EQ(animation->topRenderers[0]->sharedMaterial(), surface) << "the look wears the style";
    EXPECT_FLOAT_EQ(animation->animator->speed, 0.8f);
}

// No clock is started and the puzzle is not made current, so the closed state can only come from
// set-up and the one frame stepped here. A sink spread over several frames would not have reached
// -1 yet.
TEST_F(Tempo, AReversedBlockStartsFlippedWithoutAnimation) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S.."});
    AddTempo(p.Cell(V(1, 0)), true, false);
    SetUpPuzzles(planet);
    world.Step(kDt);
    EXPECT_FALSE(p.Cell(V(1, 0))->isTraverseAble);
    EXPECT_FLOAT_EQ(p.Cell(V(1, 0))->gfxObject->transform()->localPosition().y, -1.0f) << "sunk at once";
}

// Quarters 1 to 3 give closed, closed, open. Two more pass unheard, then the fourth heard changes
// nothing and the fifth closes the cell. A count that began again at the activation would flip on
// the first quarter after it and read "xx" instead of "ox".
TEST_F(Tempo, TheCountCarriesOverADeactivationAndARestartOnlyLeavesTheTick) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S..."});
    GridCube* cell = p.Cell(V(2, 0));
    TempoBlock* tempo = AddTempo(cell, false, false);
    SetUpPuzzles(planet);
    Current(p);
    StartClock();
    EXPECT_EQ(Pattern(cell, 3), "xxo");
    p.puzzle->SetPuzzleActive(false);
    EXPECT_EQ(Pattern(cell, 2), "oo") << "a deactivated block hears nothing";
    p.puzzle->SetPuzzleActive(true);
    // The fourth quarter heard leaves it, the fifth flips.
    EXPECT_EQ(Pattern(cell, 2), "ox");
    EXPECT_EQ(tempo->Count(), 5);

    p.grid->Reset();
    EXPECT_FALSE(tempo->IsListening());
    // Two quarters are needed to prove the silence: a block still listening would leave the cell
    // closed on its sixth quarter anyway and open it only on the seventh.
    EXPECT_EQ(Pattern(cell, 2), "xx");
}

// Closing the settings enters the solving state again, which activates its puzzle a second time.
TEST_F(Tempo, ASecondActivationDoesNotJoinTheQuartersTwice) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S..."});
    GridCube* cell = p.Cell(V(2, 0));
    // Double tempo makes a second subscription visible: two flips in each quarter would cancel out
    // and read "oo".
    AddTempo(cell, false, true);
    SetUpPuzzles(planet);
    Current(p);
    p.puzzle->SetPuzzleActive(true);
    StartClock();
    EXPECT_EQ(Pattern(cell, 2), "xo") << "a double-tempo block flips once per quarter, not back at once";
    p.puzzle->SetPuzzleActive(false);
    // The cell is open at this point, so a subscription left over from the second activation would
    // close it and read "x".
    EXPECT_EQ(Pattern(cell, 1), "o") << "one deactivation leaves the quarters for good";
}

// Both blocks are plain and open, so the first quarter would close both cells. The path covers the
// two of them and the ice block stands on one, which makes the ice the only difference between
// them.
TEST_F(Tempo, APathCellStaysOnlyWhileAnotherFeatureStandsOnIt) {
    PathPuzzle p = MakePathPuzzle(planet, "Puzzle", {"S..."});
    GridCube* iced = p.Cell(V(1, 0));
    GridCube* bare = p.Cell(V(2, 0));
    AddTempo(iced, false, false);
    AddTempo(bare, false, false);
    SetUpPuzzles(planet);
    Current(p);
    Slide(p, V(1, 0));
    ASSERT_NE(p.path->GetPathPoint(V(1, 0)), nullptr);
    // The ice block is a child of the puzzle, not of the cell, and is placed one unit above cell
    // (1, 0). Init is called by hand because set-up has already run; the occupied check confirms
    // that the block found its cell.
    GameObject* iceObject = world.Create("Ice", p.object()->transform());
    iceObject->transform()->SetLocalPosition(Vector3(1.0f, 1.0f, 0.0f));
    iceObject->AddComponent<IceBlock>()->Init(p.puzzle);
    ASSERT_TRUE(iced->IsOccupied());

    StartClock();
    WaitQuarters(1);
    EXPECT_TRUE(iced->isTraverseAble) << "the path and the ice block hold the cell";
    EXPECT_FALSE(bare->isTraverseAble) << "the path alone does not";
}

// ---- toggle blocks and the switch --------------------------------------------------------------

class Toggles : public BlocksWorld {
protected:
    // The rows are written top first, so '#' is cell (0, 1) and the start is (0, 0). The switch
    // stands at x = 3, just outside the three columns. The blocks and the switch must exist before
    // SetUpPuzzles, which runs last. The haptics record is not part of the fixture, so it is
    // cleared for each test.
    void SetUp() override {
        BlocksWorld::SetUp();
        Engine::Haptics::Reset();
        p = MakePathPuzzle(planet, "Puzzle", {"#..", "S.."});
        closedBlock = p.Cell(V(0, 1))->gameObject()->AddComponent<ToggleBlock>();
        openBlock = p.Cell(V(2, 0))->gameObject()->AddComponent<ToggleBlock>();
        GameObject* look = world.Create("Look", p.Cell(V(2, 0))->transform());
        openLook = look->AddComponent<ToggleBlockAnimation>();
        openLook->animator = MakeAnimator(look, {"ToggleBlockUp", "ToggleBlockDown"});
        GameObject* switchObject = world.Create("Switch", p.object()->transform());
        switchObject->transform()->SetLocalPosition(Vector3(3.0f, 0.0f, 0.0f));
        toggler = switchObject->AddComponent<ToggleBlockToggler>();
        toggler->audioToggle = Cue(toggleSound);
        toggler->animator = MakeAnimator(switchObject, {"Show", "Hide", "Armature|SwitchFLip"});
        toggler->interactStars = switchObject->AddComponent<Engine::VisualEffect>();
        SetUpPuzzles(planet);
    }
    // The first word of both helpers names the block by its authored state, the second asks for
    // its present one: ClosedOpen is true once the block authored closed has been opened.
    bool ClosedOpen() const { return p.Cell(V(0, 1))->isTraverseAble; }
    bool OpenOpen() const { return p.Cell(V(2, 0))->isTraverseAble; }

    PathPuzzle p;
    ToggleBlock* closedBlock = nullptr;
    ToggleBlock* openBlock = nullptr;
    ToggleBlockAnimation* openLook = nullptr;
    ToggleBlockToggler* toggler = nullptr;
    PathTest::CountingCue* toggleSound = nullptr;
};

TEST_F(Toggles, BlocksShowTheOppositeUntilTheirPuzzleIsPlayedThenTheirAuthoredState) {
    EXPECT_TRUE(closedBlock->InitialState() == false && openBlock->InitialState() == true);
    EXPECT_EQ(LastState(openLook->animator.get()), "ToggleBlockDown") << "shown closed until played";
    Current(p);
    EXPECT_FALSE(ClosedOpen());
    EXPECT_TRUE(OpenOpen());
    EXPECT_EQ(LastState(openLook->animator.get()), "ToggleBlockUp");
    EXPECT_FLOAT_EQ(openLook->animator->speed, 1.0f);
    EXPECT_EQ(world.logs().Count("set toggler active True"), 1);
    EXPECT_EQ(LastState(toggler->animator.get()), "Show");
    // The order matters to the gamepad test, which expects the switch at index 1 and the path at
    // index 0.
    EXPECT_EQ(p.selection->InteractiveObjects(),
              (std::vector<Zephyn::PuzzleBlocks::IInteractivePuzzleObject*>{p.path, toggler}));
}

TEST_F(Toggles, TheSwitchTakesShortTapsThatBeginNearIt) {
    Current(p);
    world.Step(kDt);
    ASSERT_EQ(toggler->ToggleBlocks().size(), 2u);
    const Vector2 at = OnScreen(toggler->transform());
    struct Case {
        const char* what;
        Vector2 from, to;
        bool toggles;
    };
    // The cases sit on both sides of two limits: the tap must move less than 10 px, and it must
    // begin less than 200 px from the switch.
    const Case cases[] = {
        {"a still tap on it", at, at, true},
        {"a tap moving 9 px", at, at + Vector2(9.0f, 0.0f), true},
        {"a tap moving 10 px", at, at + Vector2(0.0f, 10.0f), false},
        {"a still tap 199 px away", at + Vector2(0.0f, 199.0f), at + Vector2(0.0f, 199.0f), true},
        {"a still tap 200 px away", at + Vector2(200.0f, 0.0f), at + Vector2(200.0f, 0.0f), false},
        {"a tap from 200 px away ending on it", at + Vector2(0.0f, 200.0f), at, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one puzzle and each accepted tap leaves the blocks flipped, so every
        // case compares with the state and sound count just before its own tap.
        const bool closedBefore = ClosedOpen();
        const bool openBefore = OpenOpen();
        const int sounds = toggleSound->plays;
        Tap(c.from, c.to);
        EXPECT_EQ(ClosedOpen() != closedBefore, c.toggles);
        EXPECT_EQ(OpenOpen() != openBefore, c.toggles);
        EXPECT_EQ(toggleSound->plays - sounds, c.toggles ? 1 : 0);
    }
    // Three of the six cases toggle, hence at least three impacts.
    EXPECT_GE(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 3);
    EXPECT_EQ(LastState(toggler->animator.get()), "Armature|SwitchFLip");
    // A toggle plays the look at a speed between 0.5 and 0.6, slower than the 1.0 set when the
    // puzzle becomes current. Only the range is fixed, not the exact value.
    const float speed = openLook->animator->speed;
    EXPECT_TRUE(speed >= 0.5f && speed <= 0.6f) << speed;
}

// The first toggle closes the open cell although the path covers it, and the second opens it
// again. With the feature added, the third leaves it open. The other block has no such hold and
// goes open, closed, open, so a held block does not stop the switch.
TEST_F(Toggles, ABlockUnderThePathWithAnotherFeatureOnItStays) {
    Current(p);
    Slide(p, V(1, 0));
    ASSERT_NE(p.path->GetPathPoint(V(2, 0)), nullptr);
    toggler->Toggle();
    EXPECT_FALSE(OpenOpen()) << "the path alone does not hold a toggle cell";
    toggler->Toggle();
    AddFeature(p, "stone", p.Cell(V(2, 0)))->Init(p.puzzle);
    toggler->Toggle();
    EXPECT_TRUE(OpenOpen());
    EXPECT_TRUE(ClosedOpen()) << "the other block flipped";
}

// Pressing the button moves the selection from the path to the switch, and gaining the selection
// is what toggles. Releasing it returns the selection to index 0 without a second toggle, so the
// closed block stays open.
TEST_F(Toggles, TheGamepadSelectionFiresTheSwitchAndLeavingTakesItAway) {
    Current(p);
    p.selection->OnControllerButton(XPlatButton::Interactive2, true);
    EXPECT_TRUE(ClosedOpen()) << "Interactive2 with two entries selects the switch";
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 1);
    EXPECT_TRUE(world.logs().Contains("controller input Interactive2"));
    p.selection->OnControllerButton(XPlatButton::Interactive2, false);
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 0);
    EXPECT_TRUE(ClosedOpen()) << "losing the selection does nothing";

    p.puzzle->SetPuzzleActive(false);
    EXPECT_EQ(world.logs().Count("set toggler active False"), 1);
    EXPECT_EQ(LastState(toggler->animator.get()), "Hide");
    EXPECT_TRUE(p.selection->InteractiveObjects().empty());
    const auto& receivers = Heddlow::InputHandler::Instance()->activeReceivers();
    for (const auto& r : receivers) EXPECT_NE(r.TapReceiver(), static_cast<Heddlow::IRemoteTapReceiver*>(toggler));
}

TEST_F(Toggles, OnTheControllerLayoutTheSwitchKeepsItsLegendLineWhileItsPuzzleIsPlayed) {
    Engine::Platform::SetProfile(Engine::PlatformProfile::Console);
    GameObject* line = world.Create("Line template");
    line->AddComponent<Engine::RectTransform>();
    auto* item = line->AddComponent<Zephyn::UI::Switch::LegendItem>();
    item->textField = line->AddComponent<Engine::Text>();
    GameObject* legend = world.Create("Legend template");
    legend->AddComponent<Engine::RectTransform>();
    auto* panel = legend->AddComponent<Zephyn::UI::Switch::LegendPanel>();
    panel->legendItemTemplate = item;
    GameObject* ui = world.Create("UI");
    // The UI object stays inactive until all three layouts are assigned, so that the handler has
    // them when it is activated and picks the current one.
    ui->SetActive(false);
    auto* handler = ui->AddComponent<Zephyn::UI::UIHandler>();
    handler->uiLandscape = world.Create("Landscape", ui->transform())->AddComponent<Zephyn::UI::UIGroupBase>();
    handler->uiPortrait = world.Create("Portrait", ui->transform())->AddComponent<Zephyn::UI::UIGroupBase>();
    auto* layout = world.Create("Controller", ui->transform())->AddComponent<Zephyn::UI::UIGroupSwitch>();
    layout->legendPanelTemplate = panel;
    // The solving state gets a panel with no lines of its own, so the one line found later must
    // come from the switch.
    layout->legendPanelObjects = {{solving, {}}};
    handler->uiSwitch = layout;
    ui->SetActive(true);
    ASSERT_EQ(Zephyn::UI::UIHandler::CurrentUI(), layout);
    ASSERT_EQ(layout->LegendPanels().size(), 1u);
    // This is a reference to the panel's live list, so the same name shows the line arriving with
    // the activation and going with the deactivation.
    const auto& lines = layout->LegendPanels()[0]->Items();

    Current(p);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->GetLegendData().IsSameRecord(toggler->legendData));
    p.puzzle->SetPuzzleActive(false);
    EXPECT_TRUE(lines.empty());
    Engine::Platform::SetProfile(Engine::PlatformProfile::Desktop);
}

// ---- obstacles --------------------------------------------------------------------------------

class Obstacles : public BlocksWorld {
protected:
    // Set-up is left to the tests, since each adds its own obstacles or trigger first. The model
    // is an inactive template shared by the obstacles; heights are read from ObstacleObject
    // instead.
    void SetUp() override {
        BlocksWorld::SetUp();
        p = MakePathPuzzle(planet, "Puzzle", {"S...."});
        model = world.Create("Obstacle model");
        model->SetActive(false);
    }
    ToggleObstacle* AddObstacle(V at, bool startUp = false) {
        auto* o = p.Cell(at)->gameObject()->AddComponent<ToggleObstacle>();
        o->obstacleModel = model;
        o->startUp = startUp;
        return o;
    }
    // A tap that the last toggle's frame guard cannot swallow, even from an earlier test's frames.
    void StillTap(float moved = 0.0f) {
        while (Engine::Time::frameCount() <= ToggleObstacle::DidHitThisFrame() + 1) world.Step(kDt);
        // `moved` is the sideways travel in pixels between press and release. The loop above steps
        // until the frame count is two past the last toggle: after a toggle in frame 100 the tap
        // comes in frame 102 at the earliest.
        Tap({300.0f, 300.0f}, {300.0f + moved, 300.0f});
    }
    bool Blocked(V at) const { return p.Cell(at)->isBlocked(); }
    float ModelHeight(const ToggleObstacle* o) const { return o->ObstacleObject()->transform()->localPosition().y; }

    PathPuzzle p;
    GameObject* model = nullptr;
};

// Each obstacle knows both and both hear the tap. If each flipped the whole list, the two flips
// would cancel and leave the cells unblocked. Blocking changes with the tap, while the model needs
// time to move, hence the 0.6 seconds before its height is read.
TEST_F(Obstacles, AnyShortTapFlipsEveryObstacleOfThePuzzleOnce) {
    ToggleObstacle* a = AddObstacle(V(2, 0));
    ToggleObstacle* b = AddObstacle(V(4, 0));
    SetUpPuzzles(planet);
    Current(p);
    world.AdvanceSeconds(0.6f, kDt);
    ASSERT_NE(a->ObstacleObject(), nullptr);
    EXPECT_EQ(a->Obstacles().size(), 2u);
    EXPECT_FLOAT_EQ(ModelHeight(a), 0.0f);

    StillTap();
    EXPECT_TRUE(Blocked(V(2, 0)) && Blocked(V(4, 0))) << "both obstacles hear the tap; each flips once";
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_FLOAT_EQ(ModelHeight(a), 1.0f);
    EXPECT_FLOAT_EQ(ModelHeight(b), 1.0f);

    // The limit lies between 1 and 2 px, much tighter than for the switch. The 2 px tap leaves the
    // obstacles up, so the 1 px tap after it is the one that lowers them.
    StillTap(2.0f);
    EXPECT_TRUE(Blocked(V(2, 0))) << "a tap that moves 2 px is a drag";
    StillTap(1.0f);
    EXPECT_FALSE(Blocked(V(2, 0)) || Blocked(V(4, 0))) << "1 px still counts";
}

TEST_F(Obstacles, NothingFlipsWhileAnObstacleStandsOnTheDrawnPath) {
    AddObstacle(V(2, 0));
    AddObstacle(V(4, 0));
    SetUpPuzzles(planet);
    Current(p);
    Slide(p, V(1, 0));
    world.Step(kDt);
    // Confirms that the obstacle is still down after the slide, so the last check shows the effect
    // of the tap alone.
    ASSERT_FALSE(Blocked(V(4, 0)));
    StillTap();
    EXPECT_FALSE(Blocked(V(2, 0)) || Blocked(V(4, 0)));
}

// Both orders must give exactly one flip. A flip from Start and another from set-up would cancel
// out and leave the cell unblocked.
TEST_F(Obstacles, AStartUpObstacleRisesOnceWhicheverOfStartAndSetUpComesFirst) {
    ToggleObstacle* setUpFirst = AddObstacle(V(2, 0), true);
    SetUpPuzzles(planet);
    world.Step(kDt);
    EXPECT_TRUE(Blocked(V(2, 0)));
    EXPECT_NE(setUpFirst->ObstacleObject(), nullptr);

    // Started before the puzzle is set up: the flip waits for the set-up.
    PathPuzzle q = MakePathPuzzle(planet, "Other", {"S.."});
    auto* startedFirst = q.Cell(V(1, 0))->gameObject()->AddComponent<ToggleObstacle>();
    startedFirst->obstacleModel = model;
    startedFirst->startUp = true;
    world.Step(kDt);
    EXPECT_FALSE(q.Cell(V(1, 0))->isBlocked());
    // Linkup and Init are called by hand because this puzzle was made after SetUpPuzzles had run.
    // The cell is blocked as soon as Init returns; the model reaches its full height later.
    q.puzzle->Linkup();
    q.puzzle->Init(planet);
    EXPECT_TRUE(q.Cell(V(1, 0))->isBlocked());
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_FLOAT_EQ(startedFirst->ObstacleObject()->transform()->localPosition().y, 1.0f);
}

TEST_F(Obstacles, ASecondActivationAttachesNothingMoreAndARestartKeepsTheState) {
    AddObstacle(V(2, 0));
    SetUpPuzzles(planet);
    Current(p);
    p.puzzle->SetPuzzleActive(true);
    world.Step(kDt);
    StillTap();
    EXPECT_TRUE(Blocked(V(2, 0)));
    p.puzzle->Restart();
    world.Step(kDt);
    EXPECT_TRUE(Blocked(V(2, 0))) << "the obstacle keeps its state over a restart";

    // The obstacle is up here, so a tap receiver left over from the second activation would lower
    // it and unblock the cell.
    p.puzzle->SetPuzzleActive(false);
    world.Step(kDt);
    StillTap();
    EXPECT_TRUE(Blocked(V(2, 0))) << "after one deactivation no tap reaches the obstacle";
}

// ---- the timeline trigger ---------------------------------------------------------------------

TEST_F(Obstacles, ATimelineTriggerPlaysWhenThePlayheadPassesItsCell) {
    // The trigger finds its cell through its parent transform and counts as a feature standing on
    // it. CursorTouch is called directly, in place of a playhead moving right, so the test needs
    // neither a drawn path nor a clock.
    GameObject* go = world.Create("Trigger", p.Cell(V(3, 0))->transform());
    auto* trigger = go->AddComponent<Zephyn::PuzzleBlocks::TimelineTrigger>();
    trigger->timeline = go->AddComponent<Engine::PlayableDirector>();
    SetUpPuzzles(planet);
    EXPECT_EQ(trigger->ParentGridCube(), p.Cell(V(3, 0)));
    EXPECT_TRUE(p.Cell(V(3, 0))->IsOccupied());
    p.Cell(V(3, 0))->CursorTouch(Vector2(1.0f, 0.0f));
    EXPECT_EQ(trigger->timeline->state(), Engine::PlayState::Playing);
}

}  // namespace
