// Cell looks: the side animation patterns as tables of quarter ticks, the animator following the
// puzzle view, and the decoration sets of a cell.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePuzzleSelect.h"
#include "puzzle/GridCubeDecorationHandler.h"
#include "puzzle/GridCubeMaterialAnimator.h"

using namespace Engine;
using namespace PuzzleTest;
using Zephyn::GridCubeDecorationHandler;
using Zephyn::GridCubeMaterialAnimator;
using Styles = Zephyn::PlanetStyleObject::MaterialAnimationStyles;

namespace {

// The pattern passes run between 0 and 1, so a side still reading -7 after a tick proves that
// nothing wrote to it since Mark.
constexpr float kUntouched = -7.0f;

class Looks : public PuzzleWorld {
protected:
    // The style goes onto the fixture's shared style object before the planet is made, and the
    // cell is added before set-up runs, because set-up is what gives the cell its animator. A
    // later call changes the same style object.
    GridCube* CellWithStyle(Styles animation) {
        style->materialAnimationStyle = animation;
        Planet* planet = MakePlanet();
        planet->disablePlanetBroken = true;
        PuzzleParts p = MakePuzzle(planet, "Puzzle");
        GridCube* cell = AddCell(p, 0, 0);
        SetUpPuzzles(planet);
        return cell;
    }
    // Reads the first side only, while Mark below writes to all of them.
    float Side(const GridCube* cell) const { return cell->sideRenderers[0]->GetRenderedFloat("_AnimationTime"); }
    void Mark(GridCube* cell) {
        MaterialPropertyBlock block;
        block.SetFloat("_AnimationTime", kUntouched);
        for (const auto& r : cell->sideRenderers) r->SetPropertyBlock(block);
    }
};

// Feeds ticks to the animator by hand and checks for each listed tick whether a pass begins, in
// which direction, and where it ends.
TEST_F(Looks, EachPatternStartsItsTweensOnItsOwnQuarterTicks) {
    struct Step {
        int tick;
        bool starts;
        // The pass of the sides' "_AnimationTime" that tick starts.
        float from = 0.0f, to = 0.0f;
    };
    // The field seconds is the length of one pass and sets how long the test waits. The ticks must
    // be listed in rising order, because the count of heard ticks only grows.
    struct Case {
        Styles style;
        float seconds;
        std::vector<Step> ticks;
    };
    // At 120 beats a minute: a quarter is 0.5 s, a sixteenth 0.125 s, two half notes 2 s.
    const Case cases[] = {
        {Styles::Harlequin, 0.5f, {{1, false}, {2, true, 0.0f, 1.0f}, {3, false}, {4, true, 0.0f, 1.0f}}},
        {Styles::ElectroCube, 0.125f,
         {{1, false}, {2, true, 0.5f, 0.0f}, {3, false}, {4, true, 0.0f, 0.5f}, {5, false}, {6, true, 0.5f, 0.0f},
          {8, true, 0.0f, 0.5f}}},
        {Styles::Scrolling, 2.0f, {{1, false}, {2, false}, {4, true, 1.0f, 0.0f}, {8, true, 0.0f, 1.0f}, {12, true, 1.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        GridCube* cell = CellWithStyle(c.style);
        GridCubeMaterialAnimator* animator = cell->MaterialAnimator();
        ASSERT_NE(animator, nullptr);
        int heard = 0;
        for (const Step& s : c.ticks) {
            // Ticks left out of the table are still played, unchecked. Going from tick 4 to tick 8
            // of Scrolling, this loop plays 5, 6 and 7, and the tick under test follows below.
            while (heard < s.tick - 1) {
                animator->OnTick4();
                ++heard;
            }
            // A pass started by an earlier tick must run out before the sides are marked.
            // Otherwise its remaining frames would write over the mark, and a tick that starts
            // nothing would look as if it had started a pass.
            world.AdvanceSeconds(c.seconds + 0.2f, 0.05f);
            Mark(cell);
            animator->OnTick4();
            ++heard;
            world.StepFrames(2, 0.05f);
            const float first = Side(cell);
            world.AdvanceSeconds(c.seconds + 0.2f, 0.05f);
            const float last = Side(cell);
            const std::string at = "style " + std::to_string(int(c.style)) + " tick " + std::to_string(s.tick);
            // Both readings must still hold the mark: the early one rules out a pass starting at
            // once, the late one a pass that starts with a delay.
            if (!s.starts) {
                EXPECT_EQ(first, kUntouched) << at;
                EXPECT_EQ(last, kUntouched) << at;
                continue;
            }
            // One frame into the pass the value is still near where the pass starts.
            EXPECT_NEAR(first, s.from, 0.45f * std::abs(s.to - s.from)) << at;
            // The end value is compared exactly, so the pass must land on it. The tolerance above
            // stays below half the distance so that a reversed pass fails: for 0.5 to 0 it is
            // 0.225, which accepts 0.275 and up but not a start at 0.
            EXPECT_EQ(last, s.to) << at;
        }
        // Ticks that start nothing are counted too, so the counter equals the number of calls.
        EXPECT_EQ(animator->Sub4Counter(), heard);
    }
}

TEST_F(Looks, TheAnimatorPlaysInThePuzzleViewAndKeepsItsCountAcrossVisits) {
    // The root comes first: the grid's set-up asks for it.
    GameObject* rootObject = world.Create("GameHandler");
    world.Create("Select", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSelect>();
    world.Create("Title", rootObject->transform())->AddComponent<Zephyn::StateGameTitle>();
    auto* root = rootObject->AddComponent<Zephyn::GameHandler>();
    GridCube* cell = CellWithStyle(Styles::Harlequin);
    GridCubeMaterialAnimator* animator = cell->MaterialAnimator();
    // The root's own start-up opens the title first.
    world.Step(0.05f);

    root->ChangeState<Zephyn::GameStates::StatePuzzleSelect>();
    // At 0.5 s a quarter, 2.2 s has room for four ticks. The check below asks for three, which
    // leaves slack for the moment the view opens.
    world.AdvanceSeconds(2.2f, 0.05f);
    EXPECT_TRUE(animator->IsPlaying());
    const int counted = animator->Sub4Counter();
    EXPECT_GE(counted, 3) << "about four quarters in two seconds";

    root->ChangeState<Zephyn::StateGameTitle>();
    world.AdvanceSeconds(2.0f, 0.05f);
    EXPECT_FALSE(animator->IsPlaying());
    // One tick may still fall around the change of state. An animator that kept playing would gain
    // about four in these 2 s.
    EXPECT_LE(animator->Sub4Counter(), counted + 1);
    const int resting = animator->Sub4Counter();

    root->ChangeState<Zephyn::GameStates::StatePuzzleSelect>();
    // 1.1 s holds about two quarters, and one is enough here. A counter reset on return would have
    // to pass the resting count again and would fail.
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_GT(animator->Sub4Counter(), resting) << "the count goes on from where it stopped";
}

// Play comes first so that the final IsPlaying check shows a real stop. The tick follows the
// destruction with no frame between, and the counter stays at 0 because the tick that finds no
// cell is not counted.
TEST_F(Looks, AnAnimatorWhoseCellIsGoneStopsWithAWarning) {
    GridCube* cell = CellWithStyle(Styles::ElectroCube);
    GridCubeMaterialAnimator* animator = cell->MaterialAnimator();
    animator->Play();
    Object::Destroy(cell);
    animator->OnTick4();
    EXPECT_EQ(world.logs().Count("trying to animated something that has been destroyed"), 1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->Sub4Counter(), 0);
}

TEST_F(Looks, OnlyAnimatingStylesGetAnAnimator) {
    EXPECT_EQ(CellWithStyle(Styles::None)->MaterialAnimator(), nullptr);
    GameObject* go = world.Create("Loose");
    auto* animator = go->AddComponent<GridCubeMaterialAnimator>();
    // Init accepts the style without a pattern; the exception comes with the first tick.
    animator->Init(CellWithStyle(Styles::None), Styles::None);
    EXPECT_THROW(animator->OnTick4(), ArgumentOutOfRangeException);
}

class Decorations : public Testing::WorldTest {
protected:
    // Builds one cell with four walls and three decoration records. The tests address them by
    // position: record 0 is Default, 1 is Gamalan, 2 is Electro.
    void SetUp() override {
        GameObject* go = world.Create("Cell");
        handler = go->AddComponent<GridCubeDecorationHandler>();
        for (int i = 0; i < 4; ++i) handler->cubeSides.emplace_back(world.Create("Wall " + std::to_string(i), go->transform()));
        for (auto style : {Zephyn::DecorationStyle::Default, Zephyn::DecorationStyle::Gamalan, Zephyn::DecorationStyle::Electro}) {
            GridCubeDecorationHandler::Decoration d;
            d.decorationStyle = style;
            d.topDecoration1 = world.Create("Top 1", go->transform());
            d.topDecoration2 = world.Create("Top 2", go->transform());
            d.sideDecoration = world.Create("Side", go->transform());
            handler->decorations.push_back(d);
        }
    }
    std::vector<bool> Walls() const {
        std::vector<bool> shown;
        for (const auto& w : handler->cubeSides) shown.push_back(w->activeSelf());
        return shown;
    }
    GridCubeDecorationHandler* handler = nullptr;
};

// The hidden wall has index 3 minus the number of whole quarter turns. For 90 degrees that is 3 -
// 1 = 2. For 359.7 degrees the 3.997 turns count as 3, which gives wall 0, as for 270.
TEST_F(Decorations, ASideDecorationReplacesTheWallItFaces) {
    struct Case {
        float yaw;
        std::vector<bool> walls;
    };
    const Case cases[] = {
        {0.0f, {true, true, true, false}},
        {90.0f, {true, true, false, true}},
        {180.0f, {true, false, true, true}},
        {270.0f, {false, true, true, true}},
        {359.7f, {false, true, true, true}},
    };
    handler->sideDecorationState = true;
    // The cases share one handler, so each call must also bring back the wall that the case before
    // it hid.
    for (const Case& c : cases) {
        handler->decorations[1].sideDecoration->transform()->SetLocalEulerAngles(Vector3(0.0f, c.yaw, 0.0f));
        handler->SetSideDecoration(Zephyn::DecorationStyle::Gamalan);
        EXPECT_EQ(Walls(), c.walls) << c.yaw;
        EXPECT_TRUE(handler->decorations[1].sideDecoration->activeSelf());
    }
    // With the state off, the same call takes the decoration away and must restore wall 0, which
    // the last case left hidden.
    handler->sideDecorationState = false;
    handler->SetSideDecoration(Zephyn::DecorationStyle::Gamalan);
    EXPECT_EQ(Walls(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(handler->decorations[1].sideDecoration->activeSelf());
}

TEST_F(Decorations, TopDecorationsFollowTheAmountAndTheStyle) {
    struct Case {
        int amount;
        Zephyn::DecorationStyle style;
        size_t record;
        bool top1, top2;
    };
    const Case cases[] = {
        {0, Zephyn::DecorationStyle::Gamalan, 1, false, false},
        {1, Zephyn::DecorationStyle::Gamalan, 1, true, false},
        {2, Zephyn::DecorationStyle::Gamalan, 1, true, true},
        {2, Zephyn::DecorationStyle::Electro, 2, false, true},
        // No record of the style: the first one stands in.
        {2, Zephyn::DecorationStyle::Ethio, 0, false, true},
    };
    for (const Case& c : cases) {
        // The amount is set before the style because the style call applies it. With amount 2,
        // Gamalan shows both tops, while Electro and the first record show just the second.
        handler->decorationAmount = c.amount;
        handler->RuntimeSetDecorationStyle(c.style);
        const auto& r = handler->decorations[c.record];
        EXPECT_EQ(r.topDecoration1->activeSelf(), c.top1) << c.amount << " " << int(c.style);
        EXPECT_EQ(r.topDecoration2->activeSelf(), c.top2) << c.amount << " " << int(c.style);
        for (size_t i = 0; i < handler->decorations.size(); ++i) {
            // A change of style must also switch off the second top of the records not chosen, or
            // two styles would show at once.
            if (i != c.record) {
                EXPECT_FALSE(handler->decorations[i].topDecoration2->activeSelf());
            }
        }
    }
    handler->decorationAmount = 5;
    // The last case left this top hidden, so it is switched on by hand. If amount 5 were handled
    // like 0 or 2, this record's first top would be switched off again.
    handler->decorations[0].topDecoration1->SetActive(true);
    handler->SetTopDecorationAmount(Zephyn::DecorationStyle::Default);
    EXPECT_TRUE(handler->decorations[0].topDecoration1->activeSelf()) << "another amount changes nothing";
}

// The decorations start at 45 degrees and the first one must end at 90, one whole quarter turn, so
// the wall to hide is 3 - 1 = 2.
TEST_F(Decorations, TurningTheSideDecorationsHidesTheWallTheLastOneFaces) {
    for (auto& d : handler->decorations) d.sideDecoration->transform()->SetLocalEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    handler->EditorRotateSideDecoration();
    EXPECT_EQ(Walls(), (std::vector<bool>{true, true, false, true}));
    EXPECT_NEAR(handler->decorations[0].sideDecoration->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    // The first call runs while the cell has no teleport graphic and must get by without one; the
    // second has a graphic to hide.
    handler->EditorSetTeleport(false);
    handler->teleportGraphic = world.Create("Teleport");
    handler->EditorSetTeleport(false);
    EXPECT_FALSE(handler->teleportGraphic->activeSelf());
}

}  // namespace
