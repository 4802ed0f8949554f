// A small puzzle solved by touches through the input router, headless: four drags (the last two
// in one touch) close a loop through a teleport pair past both sound emitters; the completion,
// its score, the progress file and the puzzle-complete state follow, and a restart clears it all.
#include <gtest/gtest.h>

#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "TouchDrag.h"
#include "puzzle/path/PathFixture.h"

using namespace PathTest;
using Engine::HeadlessInput;
using TouchDrag::ScreenStep;
using TouchDrag::StoredSolution;

namespace {

class EndToEnd : public PathWorld {
protected:
    void SetUp() override {
        PathWorld::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        planet = MakePlanet();
        p = MakePathPuzzle(planet, "Puzzle", {"E...E", "ST#T."});
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(p.puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, p);
        world.Step(kDt);
    }

    // Moves the finger by steps of 20 pixels until a slide starts, then holds it until the slide
    // has been drawn.
    void DragOn(V grid) {
        for (int i = 0; i < 10 && !p.path->PathDrawing(); ++i) {
            finger += ScreenStep(grid);
            HeadlessInput::TouchMove(0, finger);
            world.Step(kDt);
        }
        ASSERT_TRUE(p.path->PathDrawing()) << "the drag started no slide";
        for (int i = 0; i < 100 && p.path->PathDrawing(); ++i) world.Step(kDt);
    }
    void Press() {
        finger = Vector2(960.0f, 540.0f);
        HeadlessInput::TouchDown(0, finger);
        world.Step(kDt);
    }
    void Lift() {
        HeadlessInput::TouchUp(0, finger);
        world.Step(kDt);
        world.Step(kDt);
    }
    bool InState(bool complete) const {
        const auto* state = root->GetCurrentState();
        return complete ? state->IsA<Zephyn::GameStates::StatePuzzleComplete>()
                        : state->IsA<Zephyn::GameStates::StatePuzzleSolving>();
    }

    Zephyn::GameHandler* root = nullptr;
    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
    Vector2 finger;
};

TEST_F(EndToEnd, ScriptedDragsSolveThePuzzleAndARestartClearsIt) {
    Press();
    DragOn({1, 0});
    Lift();
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 0)) << "through the teleport pair";
    Press();
    DragOn({0, 1});
    Lift();
    EXPECT_EQ(p.path->CurrentGridPosition(), V(4, 1));
    // One touch, two slides: the end of the first re-bases the drag where the finger is.
    Press();
    DragOn({-1, 0});
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 1));
    DragOn({0, -1});
    Lift();
    EXPECT_TRUE(p.path->DidCompletePuzzle());
    EXPECT_EQ(Path(p.path), "(0, 0) | (1, 0)i (3, 0)o (4, 0)t | (4, 1)t | (3, 1) (2, 1) (1, 1) (0, 1)t | (0, 0)t");
    for (const V cell : {V(1, 0), V(4, 0), V(4, 1), V(0, 1), V(0, 0)})
        EXPECT_TRUE(p.Cell(cell)->hasPath) << cell.ToString();
    EXPECT_FALSE(p.Cell({2, 0})->hasPath);

    // 0.2 s after the closing slide, on the scheduler's clock.
    world.AdvanceSeconds(0.25f, kDt);
    EXPECT_TRUE(p.path->IsComplete());
    EXPECT_TRUE(p.puzzle->IsCompleted());
    EXPECT_EQ(p.puzzle->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold);
    EXPECT_TRUE(InState(true));
    const nlohmann::json stored = StoredSolution("P-Puzzle");
    ASSERT_FALSE(stored.is_null()) << "in the progress file";
    EXPECT_EQ(stored.at("isComplete"), true);
    EXPECT_EQ(stored.at("puzzleScore"), 2) << "Gold";
    EXPECT_EQ(stored.at("puzzleSolutionActions").size(), 5u);

    p.puzzle->Restart();
    world.Step(kDt);
    EXPECT_FALSE(p.path->IsComplete());
    EXPECT_FALSE(p.puzzle->IsCompleted());
    EXPECT_EQ(Path(p.path), "(0, 0)t");
    EXPECT_EQ(p.path->CurrentGridPosition(), V(0, 0));
    const nlohmann::json cleared = StoredSolution("P-Puzzle");
    EXPECT_TRUE(cleared.is_null() || cleared.at("isComplete") == false) << "the stored solution is gone";
}

}  // namespace
