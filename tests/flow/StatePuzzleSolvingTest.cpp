// Switching play to another puzzle of the planet while the puzzle-solving state runs.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

using namespace Engine;
using Zephyn::GameStates::StatePuzzleSolving;

namespace {

// Builds a planet with three locked puzzles and a running puzzle-solving state, then checks a
// switch from the first puzzle to the third. SetUp gives the handler and the planet the same
// current puzzle before it enters the state, so the test starts with play under way. The switch is
// checked in two stages: the bookkeeping straight after the call, and the planet's turn as
// simulated time advances.
class SwitchPuzzle : public Testing::WorldTest {
protected:
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* rootObject = world.Create("GameHandler");
        state = world.Create("StatePuzzleSolving", rootObject->transform())->AddComponent<StatePuzzleSolving>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        GameObject* planetObject = world.Create("Planet");
        planet = planetObject->AddComponent<Zephyn::Planet>();
        for (int i = 0; i < 3; ++i) {
            GameObject* p = world.Create("Puzzle " + std::to_string(i), planetObject->transform());
            puzzles.emplace_back(p->AddComponent<Zephyn::PuzzleController>());
            // With every puzzle locked at the start, the test can tell that the switch unlocks its
            // target and leaves puzzle 1 alone.
            puzzles.back()->SetIsLocked(true);
        }
        planet->SetPuzzles(puzzles);
        // The third puzzle sits on the planet's side: its up is the planet's +x.
        puzzles[2]->transform()->SetLocalEulerAngles(Vector3(0, 0, -90));
        // A non-zero turn of its own, so the final rotation shows whether it was applied.
        puzzles[2]->customRotation = Vector3(0, 30, 0);
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(puzzles[0].get());
        planet->ActivatePuzzle(puzzles[0].get());
        root->ChangeState<StatePuzzleSolving>();
    }
    StatePuzzleSolving* state = nullptr;
    Zephyn::GameHandler* root = nullptr;
    Zephyn::Planet* planet = nullptr;
    std::vector<Ref<Zephyn::PuzzleController>> puzzles;
};

TEST_F(SwitchPuzzle, TheTargetBecomesTheOnlyActivePuzzleAndThePlanetTurnsToIt) {
    Zephyn::PuzzleController* target = puzzles[2].get();
    state->SwitchPuzzle(target);
    // No frame has run since the call, so the checks down to the state check need the handover to
    // be immediate.
    EXPECT_EQ(root->CurrentPuzzle(), target);
    EXPECT_EQ(planet->CurrentPuzzle(), target);
    EXPECT_TRUE(target->IsActive());
    EXPECT_FALSE(puzzles[0]->IsActive()) << "the puzzle the path leaves is deactivated";
    EXPECT_FALSE(target->IsLocked());
    EXPECT_TRUE(puzzles[1]->IsLocked());
    EXPECT_TRUE(state->PuzzleSwitching());
    EXPECT_EQ(root->GetCurrentState(), state) << "play stays in the state";

    // 0.6 s falls short of 0.85 s; the next 0.4 s makes 1.0 s, past the end.
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_TRUE(state->PuzzleSwitching()) << "the turn takes 0.85 s";
    world.AdvanceSeconds(0.4f, 0.05f);
    EXPECT_FALSE(state->PuzzleSwitching());
    // The turn that brings the puzzle's up onto the world's, after the puzzle's own rotation.
    const Quaternion expected = Quaternion::FromToRotation(Vector3(1, 0, 0), Vector3::up) * Quaternion::Euler(0, 30, 0);
    // Compares whole orientations, so losing the 30-degree turn would fail too.
    EXPECT_NEAR(Quaternion::Angle(planet->transform()->rotation(), expected), 0.0f, 0.05f);
}

}  // namespace
