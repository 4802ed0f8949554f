// A puzzle solved headless by touches through the input router that needs all three kinds of
// block: a row push opens the loop's way home and a pocket, the path head's first slide pushes a
// bumpy block out of the bottom row, and an ice block dragged into the pocket clears the top row.
#include <functional>

#include "TouchDrag.h"
#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/blocks/MoversFixture.h"

using namespace MoversTest;
using Engine::HeadlessInput;
using TouchDrag::ScreenStep;

namespace {

class BlocksEndToEnd : public BlocksWorld {
protected:
    void SetUp() override {
        BlocksWorld::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        planet = MakePlanet();
        // Row 1 before the push: closed at x = 0 and 2; after it, open at 0 and 2, closed at 1 and 3.
        p = MakePathPuzzle(planet, "Puzzle", {"E.....", "#.#...", "S....."});
        ice = AddIce(p, V(2, 2));
        bumpy = AddBumpy(p, V(1, 0));
        pushCell = AddPushCell(p, V(-1, 1));
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(p.puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, p);
        Steps(80);
    }

    void Touch(Vector2 at) {
        finger = at;
        HeadlessInput::TouchDown(0, finger);
        world.Step(kDt);
    }
    void Lift() {
        HeadlessInput::TouchUp(0, finger);
        Steps(2);
    }
    // Drags from the path head until a slide starts (or started tells it something happened), and
    // holds until it is drawn.
    void SlidePath(V grid, const std::function<bool()>& started = {}) {
        Touch(Screen(p.head->gameObject()));
        auto going = [&] { return p.path->PathDrawing() || (started && started()); };
        for (int i = 0; i < 10 && !going(); ++i) {
            finger += ScreenStep(grid);
            HeadlessInput::TouchMove(0, finger);
            world.Step(kDt);
        }
        ASSERT_TRUE(going()) << "the drag started no slide";
        for (int i = 0; i < 100 && p.path->PathDrawing(); ++i) world.Step(kDt);
        Lift();
    }

    Zephyn::GameHandler* root = nullptr;
    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
    IceBlock* ice = nullptr;
    BumpyBlock* bumpy = nullptr;
    GridCube* pushCell = nullptr;
    Vector2 finger;
};

TEST_F(BlocksEndToEnd, RowPushBumpyPushAndIceSlideCloseTheLoop) {
    // The push block takes the touch: the path sees none of it.
    PushBlock* block = pushCell->PushBlock();
    Touch(Screen(block->gameObject()));
    EXPECT_FALSE(p.path->TapDown());
    Lift();
    Steps(20);
    EXPECT_EQ(pushCell->gridPosition, V(0, 1));
    EXPECT_TRUE(p.grid->GetGridBlock(V(0, 1))->isTraverseAble);
    EXPECT_TRUE(p.grid->GetGridBlock(V(2, 1))->isTraverseAble);

    // Into the bumpy block: the head stays, the bumpy block slides to the row's end.
    SlidePath(V(1, 0), [&] { return bumpy->gridPosition != V(1, 0); });
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 0));
    EXPECT_EQ(bumpy->gridPosition, V(5, 0));
    world.AdvanceSeconds(1.0f, kDt);
    SlidePath(V(1, 0));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 0));
    SlidePath(V(0, 1));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 2));

    // The ice block is dragged down into the pocket; it stops above the path.
    Touch(Screen(ice->gameObject()));
    EXPECT_TRUE(ice->TapDown());
    for (int i = 0; i < 10 && !ice->IsMoving(); ++i) {
        finger += ScreenStep(V(0, -1));
        HeadlessInput::TouchMove(0, finger);
        world.Step(kDt);
    }
    ASSERT_TRUE(ice->IsMoving());
    EXPECT_FALSE(p.path->PathDrawing()) << "the path did not follow the ice drag";
    for (int i = 0; i < 100 && ice->IsMoving(); ++i) world.Step(kDt);
    Lift();
    Steps(20);
    EXPECT_EQ(ice->gridPosition, V(2, 1));

    SlidePath(V(-1, 0));
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 2));
    SlidePath(V(0, -1));
    EXPECT_TRUE(p.path->DidCompletePuzzle());
    world.AdvanceSeconds(0.3f, kDt);
    EXPECT_TRUE(p.puzzle->IsCompleted());
}

}  // namespace
