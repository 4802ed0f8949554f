// The progress file of a returning player, for tests that start the game from its start-up scene:
// intro and first play done and the first puzzles of a planet gold with the pack's best solutions,
// written by the game's own save handler and then let go, so the run loads it from disk.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "PuzzleSource.h"
#include "engine/content/Assets.h"
#include "engine/testing/TestWorld.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionObject.h"

namespace EarlierRun {

// Registers the first `goldPuzzles` puzzles of the planet's source gold; fails the test if a
// solution is missing.
inline void Write(Engine::Testing::TestWorld& world, const PuzzleTools::PlanetSource* planet, size_t goldPuzzles,
                  float dt) {
    auto* solutions = Engine::Assets::Load<Zephyn::PuzzleSolutionObject>("puzzles/PuzzleSolutions.asset.json");
    ASSERT_NE(solutions, nullptr);
    Engine::GameObject* holder = world.Create("EarlierRun");
    auto* progress = holder->AddComponent<Zephyn::ProgressHandler>();
    world.Step(dt);
    progress->RegisterCompletedIntro();
    progress->RegisterFirstPlayComplete();
    progress->RegisterFirstPuzzleComplete();
    for (size_t i = 0; i < goldPuzzles; ++i) {
        auto solution = solutions->FindSolution(planet->PuzzleID(planet->puzzles[i]));
        ASSERT_NE(solution, nullptr) << planet->puzzles[i].name;
        progress->RegisterPuzzleComplete(solution);
    }
    Heddlow::SaveGameHandler::WaitForWrites();
    Engine::Object::DestroyImmediate(holder);
    Heddlow::SaveGameHandler::ClearCache();
}

}  // namespace EarlierRun
