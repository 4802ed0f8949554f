// A puzzle solved headless with a virtual gamepad only: the left shoulder held hands the selection
// to the switch, which opens the toggle cell in the way; the stick then slides the path round the
// loop, and the closed loop completes the puzzle.
#include <gtest/gtest.h>

#include "BlocksFixture.h"
#include "foundation/input/GameManager.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/blocks/ToggleBlock.h"
#include "puzzle/blocks/ToggleBlockToggler.h"

using namespace BlocksTest;

namespace {

class GamepadSolve : public BlocksWorld {
protected:
    // Holds the stick at s until a slide starts, lets go and waits for the slide's end.
    void StickSlide(Vector2 s) {
        HeadlessInput::Stick(false, s);
        bool started = false;
        for (int i = 0; i < 30 && !started; ++i) {
            world.Step(kDt);
            started = p.path->PathDrawing();
        }
        ASSERT_TRUE(started) << "the stick started no slide toward " << s.ToString();
        HeadlessInput::Stick(false, Vector2());
        StepUntilIdle(p);
        world.Step(kDt);
    }
    PathPuzzle p;
};

TEST_F(GamepadSolve, TheShoulderFiresTheSwitchAndTheStickClosesTheLoop) {
    p = MakePathPuzzle(planet, "Puzzle", {"....", "S.#."});
    p.Cell(V(2, 0))->gameObject()->AddComponent<Zephyn::PuzzleBlocks::ToggleBlock>();
    GameObject* switchObject = world.Create("Switch", p.object()->transform());
    auto* toggler = switchObject->AddComponent<Zephyn::PuzzleBlocks::ToggleBlockToggler>();
    SetUpPuzzles(planet);
    GameManager::Instance();
    HeadlessInput::PadConnected(true);
    Current(p);
    world.Step(kDt);
    ASSERT_EQ(p.selection->InteractiveObjects().size(), 2u);

    HeadlessInput::PadButton(Engine::GamepadButton::LeftShoulder, true);
    world.StepFrames(2, kDt);
    ASSERT_TRUE(GameManager::InControllerMode());
    EXPECT_TRUE(toggler->Toggled()) << "holding Interactive1 selects the switch, which fires";
    EXPECT_TRUE(p.Cell(V(2, 0))->isTraverseAble);
    EXPECT_TRUE(world.logs().Contains("controller input Interactive1"));
    HeadlessInput::PadButton(Engine::GamepadButton::LeftShoulder, false);
    world.StepFrames(2, kDt);
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 0) << "released, the stick steers the path again";

    StickSlide({1.0f, 0.0f});
    EXPECT_EQ(p.path->CurrentGridPosition(), V(3, 0)) << "through the opened toggle cell";
    StickSlide({0.0f, 1.0f});
    StickSlide({-1.0f, 0.0f});
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 1));
    StickSlide({0.0f, -1.0f});
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_TRUE(p.path->IsComplete());
    EXPECT_TRUE(p.puzzle->IsCompleted());
    EXPECT_NE(dynamic_cast<Zephyn::GameStates::StatePuzzleComplete*>(root->GetCurrentState()), nullptr);
}

}  // namespace
