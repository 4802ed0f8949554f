// Push blocks on live puzzles: row and direction from the grid's bounds, taps and the stick, the
// two refusals, a whole row push with the new push block it leaves, and pushes cut short by the
// puzzle being left.
#include "engine/platform/Haptics.h"
#include "engine/render/VisualEffect.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/MoversFixture.h"
#include "puzzle/blocks/PushGripBox.h"
#include "world/VisualsManager.h"

using namespace MoversTest;

namespace {

class PushBlocks : public BlocksWorld {
protected:
    // A field of five by three with the path's start in the bottom-left corner.
    void Build() {
        planet = MakePlanet();
        p = MakePathPuzzle(planet, "Puzzle", {".....", ".....", "S...."});
    }
    void Start() {
        SetUpPuzzles(planet);
        Play(planet, p);
        Steps(60);
    }
    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
};

TEST_F(PushBlocks, RowAndDirectionComeFromTheSideOfTheGrid) {
    Build();
    struct Case {
        V cell;
        V direction;
        int row;
    };
    const std::vector<Case> cases = {
        {V(-1, 1), V(1, 0), 1}, {V(5, 2), V(-1, 0), 2}, {V(3, -1), V(0, 1), 3}, {V(1, 3), V(0, -1), 1},
        // Outside a corner: the x rule comes last and wins.
        {V(-1, -1), V(1, 0), -1}, {V(5, 3), V(-1, 0), 3},
    };
    for (const Case& c : cases) AddPushCell(p, c.cell);
    Start();
    for (const Case& c : cases) {
        PushBlock* block = p.Cell(c.cell)->PushBlock();
        ASSERT_NE(block, nullptr) << c.cell.ToString();
        EXPECT_EQ(block->PushDirection(), c.direction) << c.cell.ToString();
        EXPECT_EQ(block->Row(), c.row) << c.cell.ToString();
    }
}

TEST_F(PushBlocks, RowTwoPushEndToEnd) {
    Build();
    GridCube* entering = AddPushCell(p, V(-1, 2));
    Start();
    PushBlock* block = entering->PushBlock();
    const int index = block->Index();
    std::vector<GridCube*> line;
    for (int x = 0; x < 5; ++x) line.push_back(p.Cell(V(x, 2)));

    block->TapStart(Screen(block->gameObject()));
    EXPECT_TRUE(block->IsPushing());
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1);
    block->TapStart(Screen(block->gameObject()));  // a second tap during the push
    Steps(20);

    EXPECT_EQ(entering->gridPosition, V(0, 2));
    EXPECT_FALSE(entering->isPushAble);
    EXPECT_EQ(p.grid->GetGridBlock(V(0, 2)), entering);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(line[size_t(x)]->gridPosition, V(x + 1, 2));
    GridCube* out = line[4];
    EXPECT_TRUE(out->isPushAble);
    EXPECT_EQ(p.grid->GetGridBlock(V(5, 2)), nullptr) << "left the field";
    PushBlock* next = out->PushBlock();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->PushDirection(), V(-1, 0));
    EXPECT_EQ(next->Row(), 2);
    EXPECT_EQ(next->Index(), index) << "same selection index";
    EXPECT_TRUE(next->IsEnabled());
    EXPECT_TRUE(next->DidTryToPush()) << "no stars on a block that came from a push";
    EXPECT_FALSE(block->IsEnabled());

    // It floats two cells outside the right edge of the field as set up.
    Steps(120);
    EXPECT_NEAR(Local(next).x, 6.0f, 0.05f);
    EXPECT_NEAR(Local(next).z, 2.0f, 0.05f);
}

TEST_F(PushBlocks, TapsFartherThanOneHundredPixelsAndSidewaysSticksDoNothing) {
    Build();
    GridCube* cell = AddPushCell(p, V(-1, 1));
    Start();
    PushBlock* block = cell->PushBlock();
    block->TapStart(Screen(block->gameObject()) + Vector2(0.0f, 100.5f));
    EXPECT_FALSE(block->IsPushing());
    block->LeftStick(Vector2(0.0f, 1.0f));
    EXPECT_FALSE(block->IsPushing());
    block->TapStart(Screen(block->gameObject()) + Vector2(0.0f, 100.0f));
    EXPECT_TRUE(block->IsPushing());
    Steps(20);

    PushBlock* back = p.Cell(V(4, 1))->PushBlock();
    ASSERT_NE(back, nullptr);
    back->LeftStick(Vector2(-0.1f, 0.9f));
    EXPECT_TRUE(back->IsPushing()) << "any lean toward the grid";
}

TEST_F(PushBlocks, RefusedWithTheHeadInTheLineOrTheLineTeleportUnderThePath) {
    planet = MakePlanet();
    // The slide from S crosses the pair (1, 1) -> (1, 0) and ends on (4, 0).
    p = MakePathPuzzle(planet, "Puzzle", {".....", "ST...", ".T..."});
    GridCube* headRow = AddPushCell(p, V(-1, 0));
    GridCube* teleportRow = AddPushCell(p, V(-1, 1));
    GridCube* freeRow = AddPushCell(p, V(-1, 2));
    Start();
    Slide(p, V(1, 0));
    ASSERT_EQ(p.path->CurrentGridPosition(), V(4, 0));

    for (GridCube* cell : {headRow, teleportRow}) {
        PushBlock* block = cell->PushBlock();
        block->Push();
        EXPECT_FALSE(block->IsPushing()) << "refused at once";
        EXPECT_TRUE(block->DidTryToPush());
        Steps(20);
        EXPECT_TRUE(cell->isPushAble) << "the line stayed";
        EXPECT_EQ(p.Cell(V(0, cell->gridPosition.y))->gridPosition.x, 0);
    }
    // Only the path's start on an ordinary cell in the line: the push goes through.
    Steps(60);
    PushBlock* block = freeRow->PushBlock();
    block->Push();
    EXPECT_TRUE(block->IsPushing());
    Steps(20);
    EXPECT_FALSE(freeRow->isPushAble);
}

TEST_F(PushBlocks, GripHidesAtTheFirstTryAndStarsOnlyOnce) {
    Build();
    GridCube* cell = AddPushCell(p, V(-1, 1));
    GameObject* grip = world.Create("Grip", cell->transform());
    cell->pushGripBox = grip->AddComponent<Zephyn::PushGripBox>();
    GameObject* starsTemplate = world.Create("Stars");
    Zephyn::VisualsManager::Instance()->interactionParticleTemplate = starsTemplate->AddComponent<Engine::VisualEffect>();
    Start();
    PushBlock* block = cell->PushBlock();
    EXPECT_TRUE(grip->activeSelf());
    // The puzzle told again that it is active: still one star effect.
    cell->SetIsActive(true);
    EXPECT_EQ(block->gameObject()->GetComponentsInChildren<Engine::VisualEffect>(true).size(), 1u);
    ASSERT_NE(block->InteractStars(), nullptr);
    EXPECT_TRUE(block->InteractStars()->isPlaying());
    block->Push();
    EXPECT_FALSE(grip->activeSelf());
}

TEST_F(PushBlocks, LeavingThePuzzleMidPushFinishesItAndRestsTheNewBlock) {
    Build();
    GridCube* cell = AddPushCell(p, V(-1, 2));
    Start();
    cell->PushBlock()->Push();
    Steps(2);
    p.puzzle->SetPuzzleActive(false);
    Steps(40);
    EXPECT_EQ(cell->gridPosition, V(0, 2)) << "the push jumped to its end";
    GridCube* out = p.Cell(V(4, 2));
    ASSERT_TRUE(out->isPushAble);
    EXPECT_FALSE(out->PushBlock()->IsEnabled()) << "a left puzzle's push block takes no taps";
    EXPECT_FALSE(out->gameObject()->activeSelf());
}

}  // namespace
