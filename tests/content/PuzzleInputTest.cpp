// Three of the solver's gold solutions played as a player plays them: a touch pressed, dragged a
// few pixels a frame until the path controller slides, held until the slide is drawn and lifted,
// on simulated time, through the input router. Each loop closes with the score the solver
// predicted, and the progress file on disk holds the solution the best-solutions asset holds.
#include "PuzzlePlayFixture.h"
#include "TouchDrag.h"
#include "engine/testing/Headless.h"

using namespace PuzzlePlay;
using Engine::HeadlessInput;
using Engine::Vector2;
using Engine::Vector2Int;
using TouchDrag::ScreenStep;
using TouchDrag::StoredSolution;

namespace {

class PlayedByTouch : public PuzzleWorld {
protected:
    // One slide: a fresh touch, away from the puzzle's restart area, dragged until the path head
    // slides, held until every puzzle of the planet has drawn it, then lifted.
    void Drag(Zephyn::Planet* planet, Vector2Int grid) {
        // Two touches within half a second would restart the puzzle.
        world.AdvanceSeconds(0.6f, kDt);
        Zephyn::PuzzlePathController* path = root->CurrentPuzzle()->PuzzlePathController();
        Vector2 finger(300.0f, 900.0f);
        HeadlessInput::TouchDown(0, finger);
        world.Step(kDt);
        for (int i = 0; i < 12 && !path->PathDrawing(); ++i) {
            finger += ScreenStep(grid);
            HeadlessInput::TouchMove(0, finger);
            world.Step(kDt);
        }
        ASSERT_TRUE(path->PathDrawing()) << "the drag " << grid.ToString() << " started no slide";
        ASSERT_TRUE(Settle(planet));
        HeadlessInput::TouchUp(0, finger);
        world.Step(kDt);
        world.Step(kDt);
    }

    void PlayGroup(const std::string& planetName, const std::string& puzzleName) {
        const PlanetSource& source = PlanetNamed(planetName);
        std::vector<const PuzzleSource*> group;
        for (const auto& g : PuzzleTools::PuzzleGroups(source))
            if (g.front()->name == puzzleName) group = g;
        ASSERT_FALSE(group.empty()) << puzzleName << " starts a loop of " << planetName;
        PuzzleTools::SolverOptions options;
        options.kinds = PuzzleTools::GameKinds();
        const PuzzleTools::SolveResult solved = PuzzleTools::SolveGroup(source, group, options);
        ASSERT_TRUE(solved.gold) << solved.error;

        Zephyn::Planet* planet = LoadPlanet(source);
        ASSERT_NE(planet, nullptr);
        Begin(planet, PuzzleNamed(planet, puzzleName));
        for (const PuzzleTools::SolverMove& m : solved.moves) {
            ASSERT_EQ(root->CurrentPuzzle()->gameObject()->name(), group[size_t(m.puzzle)]->name);
            ASSERT_NO_FATAL_FAILURE(Drag(planet, m.direction));
        }
        world.AdvanceSeconds(0.3f, kDt);
        EXPECT_TRUE(InState(true)) << "the puzzle-complete state follows the closed loop";
        for (size_t i = 0; i < group.size(); ++i) {
            const std::string id = source.PuzzleID(*group[i]);
            const PuzzleTools::PuzzleRecord& predicted = solved.records[i];
            PuzzleController* puzzle = PuzzleNamed(planet, group[i]->name);
            EXPECT_TRUE(puzzle->IsCompleted()) << id;
            EXPECT_EQ(puzzle->GetPuzzleCompletionState(),
                      predicted.gold ? Zephyn::PuzzleCompletionStates::Gold : Zephyn::PuzzleCompletionStates::Silver)
                << id;
            const nlohmann::json stored = StoredSolution(id);
            ASSERT_FALSE(stored.is_null()) << id << " is in the progress file";
            EXPECT_EQ(stored.at("isComplete"), true) << id;
            EXPECT_EQ(stored.at("puzzleScore"), predicted.gold ? 2 : 1) << id;
            EXPECT_EQ(stored, AssetRecord(id)) << id;
        }
    }
};

TEST_F(PlayedByTouch, AnEmitterPuzzleClosesGoldAndTheProgressFileRecordsIt) {
    PlayGroup("Tinewood", "Tinewood_Puzzle3");
}

TEST_F(PlayedByTouch, ATeleportPuzzleClosesGoldAndTheProgressFileRecordsIt) {
    PlayGroup("Hollowlog", "Hollowlog_Puzzle5");
}

TEST_F(PlayedByTouch, AConnectedPairClosesGoldOnBothAndTheProgressFileRecordsBoth) {
    PlayGroup("Reedsong", "Reedsong_Puzzle4");
}

}  // namespace
