// Fragment groups of a broken puzzle (placements on a seeded source, breaking, assembling and
// floating) and the fragment groups inside a puzzle with their buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "BlocksFixture.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "puzzle/blocks/FragmentGroup.h"
#include "puzzle/blocks/PuzzleFragmentButton.h"
#include "puzzle/blocks/PuzzleFragmentGroup.h"

using namespace BlocksTest;
using Engine::Quaternion;
using Zephyn::GridCube;
using Zephyn::PuzzleGrid;
using Zephyn::PuzzleBlocks::FragmentGroup;
using Zephyn::PuzzleBlocks::PuzzleFragmentButton;
using Zephyn::PuzzleBlocks::PuzzleFragmentGroup;
using States = PuzzleGrid::BrokenStates;

namespace {

// Compares axis by axis with a tolerance, for groups that float or wobble. Positions that must be
// reached exactly are compared with EXPECT_EQ instead.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// ---- fragment groups of a broken puzzle --------------------------------------------------------

class BrokenFragments : public BlocksWorld {
protected:
    // A grid object with a row of n cells and one group over all of them, set up.
    FragmentGroup* MakeGroup(int n, Vector3 gridAt = Vector3()) {
        // Each call replaces gridObject and cells, so ExpectCellsHome and the loops over cells
        // speak about the latest group. Earlier groups stay in the world.
        gridObject = world.Create("Grid");
        gridObject->transform()->SetPosition(gridAt);
        cells.clear();
        for (int x = 0; x < n; ++x) {
            GridCube* c = AddCell(gridObject->transform(), x, 0);
            c->gridPosition = V(x, 0);
            cells.emplace_back(c);
        }
        auto* group = world.Create("Group", gridObject->transform())->AddComponent<FragmentGroup>();
        // Init comes after every cell has its grid position and parent. The group is broken from
        // here on, without a call to SetIsBroken.
        group->Init(planet, gridObject->transform(), cells);
        return group;
    }
    // Home means being a direct child of the grid again, with grid (x, y) at local (x, 0, y), no
    // rotation and unit scale. The comparisons are exact, so a remainder of the group's float or
    // scaling left on a cell fails.
    void ExpectCellsHome() {
        for (const auto& ref : cells) {
            const GridCube* c = ref.get();
            SCOPED_TRACE(c->gameObject()->name());
            EXPECT_EQ(c->transform()->parent(), gridObject->transform());
            EXPECT_EQ(c->transform()->localPosition(), Vector3(float(c->gridPosition.x), 0.0f, float(c->gridPosition.y)));
            EXPECT_EQ(c->transform()->localRotation(), Quaternion::identity);
            EXPECT_EQ(c->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f));
        }
    }
    GameObject* gridObject = nullptr;
    std::vector<Engine::Ref<GridCube>> cells;
};

TEST_F(BrokenFragments, ANewGroupTakesItsFullyBrokenPlacementScaledByItsSize) {
    // The expected scales fit n / 4 held between 0.7 and 1: two cells would give 0.5 and get 0.7,
    // three give 0.75, and six would give 1.5 and get 1.
    const std::pair<int, float> cases[] = {{1, 0.7f}, {2, 0.7f}, {3, 0.75f}, {4, 1.0f}, {6, 1.0f}};
    for (const auto& [n, scale] : cases) {
        SCOPED_TRACE(std::to_string(n) + " cells");
        FragmentGroup* group = MakeGroup(n);
        ASSERT_TRUE(group->HasBrokenState());
        EXPECT_EQ(group->CurrentBrokenState(), States::FullyBroken);
        EXPECT_FLOAT_EQ(group->BrokenScale().x, scale);
        EXPECT_FLOAT_EQ(group->BrokenScale().z, scale);
        const Vector3 at = group->BrokenPosition();
        // The ranges apply to the position itself, in the grid's space. The half broken and hidden
        // placements further down are measured from the assembled centre instead.
        EXPECT_TRUE(at.x >= -25 && at.x <= 25 && at.y >= 25 && at.y <= 50 && at.z >= -25 && at.z <= 25) << at.ToString();
        EXPECT_TRUE(group->IsBroken());
        for (const auto& c : cells) EXPECT_TRUE(c->IsInFragmentGroup());
    }
}

TEST_F(BrokenFragments, PlacementsDrawInTheirRangesAndTheCurrentOneDrawsNothing) {
    FragmentGroup* group = MakeGroup(3);
    // The assembled position is the middle of the cells: x = 0, 1 and 2 give 1.
    const Vector3 centre = group->AssembledPosition();
    EXPECT_EQ(centre, Vector3(1.0f, 0.0f, 0.0f));

    group->SetBrokenState(States::HalfBroken);
    Vector3 d = group->BrokenPosition() - centre;
    // The offsets on x and z must be whole numbers from -3 to 2, hence the comparison with floor,
    // while the height may take fractions. The centre is whole too, so the subtraction adds no
    // rounding of its own.
    EXPECT_TRUE(d.x >= -3 && d.x <= 2 && d.x == std::floor(d.x) && d.y >= 0.5f && d.y <= 4 && d.z >= -3 && d.z <= 2 &&
                d.z == std::floor(d.z))
        << d.ToString();
    EXPECT_TRUE(group->BrokenScale().x >= 0.5f && group->BrokenScale().x <= 0.8f);
    EXPECT_TRUE(group->SeekSpeed() >= 2 && group->SeekSpeed() <= 4);

    const Vector3 kept = group->BrokenPosition();
    // The generator's state is saved before the repeated call. The value drawn after the call is
    // then compared with the first value drawn from the saved state, and the two agree only if the
    // call left the generator untouched.
    const auto before = Engine::Random::state();
    group->SetBrokenState(States::HalfBroken);
    EXPECT_EQ(group->BrokenPosition(), kept);
    const float next = Engine::Random::value();
    Engine::Random::SetState(before);
    EXPECT_EQ(Engine::Random::value(), next) << "the current placement draws no numbers";

    // Hidden placements sink below the puzzle being played.
    PathPuzzle played = MakePathPuzzle(planet, "Played", {"S."});
    root->SetCurrentPuzzle(played.puzzle);
    group->SetBrokenState(States::BrokenHidden);
    d = group->BrokenPosition() - centre;
    EXPECT_TRUE(d.y >= -3.5f && d.y <= -3.0f && d.x >= -2 && d.x <= 1) << d.ToString();
    EXPECT_TRUE(group->SeekSpeed() >= 1 && group->SeekSpeed() <= 2);

    const Vector3 hidden = group->BrokenPosition();
    // NotBroken has no placement of its own, so the last broken one stays readable.
    group->SetBrokenState(States::NotBroken);
    EXPECT_EQ(group->BrokenPosition(), hidden);
    // A value outside the enumeration must throw instead of leaving the group with some older
    // placement.
    EXPECT_THROW(group->SetBrokenState(static_cast<States>(7)), Engine::ArgumentOutOfRangeException);
}

TEST_F(BrokenFragments, AnAnimatedAssemblyPutsEveryCellExactlyInPlace) {
    FragmentGroup* group = MakeGroup(4);
    // The second argument true applies the change at once, false animates it. A new group is
    // already broken, so it is assembled first to make the animated break a real change.
    group->SetIsBroken(false, true);
    group->SetIsBroken(true, false);
    world.AdvanceSeconds(1.5f, kDt);
    ASSERT_FALSE(group->IsAnimating());
    EXPECT_EQ(cells[0]->transform()->parent(), group->transform()) << "a broken group carries its cells";
    // Half a second of floating takes the group away from the pose in which the break ended. The
    // assembly therefore starts from an arbitrary pose and must still end exactly on the assembled
    // one.
    world.AdvanceSeconds(0.5f, kDt);  // floating and turning

    group->SetIsBroken(false, false);
    EXPECT_TRUE(group->IsAnimating());
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_FALSE(group->IsAnimating());
    EXPECT_EQ(group->transform()->localPosition(), group->AssembledPosition());
    EXPECT_EQ(group->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f));
    ExpectCellsHome();
}

TEST_F(BrokenFragments, BreakingAndAtOnceAssemblingRunsOnlyTheAssembly) {
    FragmentGroup* group = MakeGroup(3);
    group->SetIsBroken(false, true);
    world.Step(kDt);
    group->SetIsBroken(true, false);
    // Both requests fall into the same frame. The second finds the first still pending, logs the
    // message once and takes its place.
    group->SetIsBroken(false, false);
    EXPECT_EQ(world.logs().Count("trying to do stuff while animating"), 1);
    // The assembled group sits at y = 0 and a fully broken placement at 25 to 50, so even one
    // frame of the break would raise this maximum above zero.
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        highest = std::max(highest, group->transform()->localPosition().y);
        // A break moves the cells under the group. Checking the parent in every frame shows that
        // it never began, which a check at the end alone would miss.
        EXPECT_EQ(cells[0]->transform()->parent(), gridObject->transform()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(highest, 0.0f) << "the break never moved the group";
    EXPECT_FALSE(group->IsAnimating());
    ExpectCellsHome();
}

TEST_F(BrokenFragments, AnInstantChangeDropsAPendingAnimatedOne) {
    FragmentGroup* group = MakeGroup(3);
    group->SetIsBroken(false, true);
    group->SetIsBroken(true, false);
    group->SetIsBroken(false, true);
    // Two seconds are longer than the 1.5 s in which an animated break finishes, so a break that
    // was still pending would have shown itself by now.
    world.AdvanceSeconds(2.0f, kDt);
    EXPECT_FALSE(group->IsBroken());
    EXPECT_EQ(group->transform()->localPosition(), group->AssembledPosition());
    for (const auto& c : cells) EXPECT_EQ(c->transform()->parent(), gridObject->transform());
}

TEST_F(BrokenFragments, AFloatingGroupLagsBehindAMovingGridAndClosesOnItsTarget) {
    // With the grid away from the origin, a mix-up of world and local positions shows up as an
    // error of 100 units.
    FragmentGroup* group = MakeGroup(2, Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.logs().Count("trying to animate before init"), 0);
    group->SetIsBroken(false, true);
    group->SetIsBroken(true, true);
    // The broken position is local to the grid, but the float is checked in world space, so the
    // target is transformed before the grid moves and again afterwards.
    const Vector3 target = gridObject->transform()->TransformPoint(group->BrokenPosition());
    world.Step(kDt);
    ExpectNear(group->transform()->position(), target, 1e-3f, "an instant break floats from where it was put");

    gridObject->transform()->SetPosition(Vector3(110.0f, 0.0f, 0.0f));
    world.Step(kDt);
    const Vector3 moved = gridObject->transform()->TransformPoint(group->BrokenPosition());
    // Each frame closes a share dt * SeekSpeed of the remaining gap. A share of 0.05, for example,
    // would move the group 0.5 of the 10 units in this frame.
    const float fraction = kDt * group->SeekSpeed();
    ExpectNear(group->transform()->position(), target + (moved - target) * fraction, 1e-3f,
               "the group closes a share of the gap instead of moving with its grid");
    world.AdvanceSeconds(5.0f, kDt);
    // The gap shrinks by a share of itself and so never quite reaches zero. The tolerance of 0.01
    // is a thousandth of the 10 units it began with.
    ExpectNear(group->transform()->position(), moved, 0.01f);
    EXPECT_NE(group->transform()->localRotation(), group->BrokenRotation()) << "the group turns while it floats";
}

// ---- fragment groups inside a puzzle -----------------------------------------------------------

class FragmentButtons : public BlocksWorld {
protected:
    // S . B . G G: the button at (2, 0), the group's two cells at (4, 0) and (5, 0).
    void SetUp() override {
        BlocksWorld::SetUp();
        p = MakePathPuzzle(planet, "Puzzle", {"S.B.GG"});
        GameObject* groupObject = world.Create("Fragment", p.object()->transform());
        // The object is switched off while the cells move in and the fields are set, and on again
        // afterwards, so the group does not start with half of its settings.
        groupObject->SetActive(false);
        // As children of the group the two cells travel with it when it is displaced, while the
        // tests still look them up as (4, 0) and (5, 0).
        for (int x : {4, 5}) p.Cell(V(x, 0))->transform()->SetParent(groupObject->transform(), true);
        group = groupObject->AddComponent<PuzzleFragmentGroup>();
        group->fragmentedPosition = Vector3(0.0f, -2.0f, 3.0f);
        group->rotation = 90.0f;
        groupObject->SetActive(true);

        // The button hangs under the cell at (2, 0), the one its Cell() must return. Group, effect
        // and cues are connected before SetUpPuzzles, because set-up already displaces and blocks
        // the group.
        GameObject* buttonObject = world.Create("Button", p.Cell(V(2, 0))->transform());
        button = buttonObject->AddComponent<PuzzleFragmentButton>();
        button->connectedGroup = group;
        button->visualEffect = world.Create("Effect", buttonObject->transform())->AddComponent<Engine::VisualEffect>();
        button->audioDefrag = Cue(defrag);
        button->audioFragment = Cue(fragment);
        SetUpPuzzles(planet);
    }
    // True when both cells are blocked, so false says that at least one of them is open.
    bool GroupBlocked() const { return p.Cell(V(4, 0))->isBlocked() && p.Cell(V(5, 0))->isBlocked(); }
    // The effect's value is 1 once the group has slid in and 0 once it is displaced again.
    float Slider() const { return button->visualEffect->GetFloat("Slider"); }

    PathPuzzle p;
    PuzzleFragmentGroup* group = nullptr;
    PuzzleFragmentButton* button = nullptr;
    PathTest::CountingCue* defrag = nullptr;
    PathTest::CountingCue* fragment = nullptr;
};

TEST_F(FragmentButtons, ThePathOnTheButtonOpensTheGroupAndItsUndoBlocksItAgain) {
    EXPECT_TRUE(group->DidStart());
    EXPECT_TRUE(GroupBlocked()) << "an unsolved puzzle's group stands displaced from set-up";
    EXPECT_EQ(button->Cell(), p.Cell(V(2, 0)));
    Current(p);
    world.AdvanceSeconds(1.0f, kDt);
    // The displaced group wobbles around its fragmented position, hence the wide tolerance. Once
    // slid in it rests, and its position is compared exactly further down.
    ExpectNear(group->transform()->localPosition(), group->fragmentedPosition, 0.51f, "displaced, wobbling");
    EXPECT_TRUE(button->visualEffect->gameObject()->activeSelf());

    // The slide starts at (0, 0) and crosses the button at (2, 0), but still ends at (3, 0),
    // before the group. It takes a second slide to go on to (5, 0).
    Slide(p, V(1, 0));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(3, 0)) << "the displaced group stops the path";
    EXPECT_FALSE(GroupBlocked()) << "the group opens as it starts to slide in";
    EXPECT_EQ(defrag->plays, 1);
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(group->transform()->localPosition(), group->InitialPosition());
    EXPECT_FALSE(group->IsFragmented());
    EXPECT_FLOAT_EQ(Slider(), 1.0f);
    Slide(p, V(1, 0));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(5, 0)) << "the path runs on over the group's cells";

    // The first undo takes back the slide from (3, 0) to (5, 0), the second the one over the
    // button. That one blocks the cells right away, while the group and the slider get another
    // second to finish.
    p.path->Undo();
    StepUntilIdle(p);
    p.path->Undo();
    StepUntilIdle(p);
    EXPECT_TRUE(GroupBlocked());
    EXPECT_EQ(fragment->plays, 1);
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_TRUE(group->IsFragmented());
    EXPECT_FLOAT_EQ(Slider(), 0.0f);
    EXPECT_TRUE(GroupBlocked());
}

TEST_F(FragmentButtons, TheHiddenOffsetClosesTheSameShareEveryFrameAtAnyFrameRate) {
    PathPuzzle other = MakePathPuzzle(planet, "Other", {"S."});
    // SetUp has already run SetUpPuzzles, so this later puzzle is linked and initialised by hand.
    // It serves to be the current puzzle while p is left.
    other.puzzle->Linkup();
    other.puzzle->Init(planet);
    Current(p);
    for (const float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        root->SetCurrentPuzzle(other.puzzle);
        p.puzzle->SetPuzzleActive(false);
        // The repeated call checks that the target is assigned: an offset added on each call would
        // give -10 here.
        p.puzzle->SetPuzzleActive(false);
        EXPECT_EQ(group->HiddenPositionTarget(), Vector3(0.0f, -5.0f, 0.0f)) << "set, not added to";
        const float start = group->CurrentHiddenPosition().y;
        world.Step(dt);
        // One frame leaves 0.7366482 of the gap to -5, whatever its length. From 0 that gives
        // about -1.317 after one frame and, with the share cubed, about -3.001 after three, at
        // 1/30 s and 1/120 s alike.
        EXPECT_NEAR(group->CurrentHiddenPosition().y, -5.0f + (start + 5.0f) * 0.7366482f, 1e-4f);
        for (int i = 0; i < 2; ++i) world.Step(dt);
        EXPECT_NEAR(group->CurrentHiddenPosition().y, -5.0f + (start + 5.0f) * std::pow(0.7366482f, 3.0f), 1e-4f);
        root->SetCurrentPuzzle(p.puzzle);
        p.puzzle->SetPuzzleActive(true);
        EXPECT_EQ(group->HiddenPositionTarget(), Vector3());
        // Sixty frames bring the offset nearly back to zero before the next frame rate. The
        // expectations start from the value that was read, so a small rest does no harm.
        world.StepFrames(60, dt);
    }
}

TEST_F(FragmentButtons, ARestartAndALeftPuzzleDisplaceTheGroupAgain) {
    Current(p);
    Slide(p, V(1, 0));
    world.AdvanceSeconds(1.0f, kDt);
    ASSERT_FALSE(GroupBlocked());
    // The restart blocks the cells in the same call, before the group has moved. The single play
    // also shows that displacing the group during set-up made no sound.
    p.puzzle->Restart();
    EXPECT_TRUE(GroupBlocked());
    EXPECT_EQ(fragment->plays, 1) << "an open button sounds as it closes";
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_FLOAT_EQ(Slider(), 0.0f);

    // After the restart the path is back at its start, so the same slide crosses the button and
    // opens the group a second time.
    Slide(p, V(1, 0));
    world.AdvanceSeconds(1.0f, kDt);
    ASSERT_FALSE(GroupBlocked());
    p.puzzle->SetPuzzleActive(false);
    EXPECT_TRUE(GroupBlocked()) << "an unsolved puzzle left behind closes its group";
    EXPECT_FALSE(button->visualEffect->gameObject()->activeSelf());
}

}  // namespace
