// Every puzzle of the pack in the game: the generated templates load without a word, the cells
// the game sets up are the cells of the source, and each gold solution of the solver, made slide
// by slide with the path controller's own Move, closes the loop, scores gold on every puzzle of
// its group and leaves exactly the records the best-solutions asset holds.
#include <set>

#include "PuzzlePlayFixture.h"
#include "engine/core/Random.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/ToggleBlock.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/path/PuzzleSolutionObject.h"

using namespace PuzzlePlay;
using PuzzleTools::CellKind;

namespace {

class PackPlanet : public PuzzleWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(PackPlanet, LoadsWithTheCellsOfItsSourceAndEverySolutionPlaysToGoldWithTheAssetsRecords) {
    const PlanetSource& source = PlanetNamed(GetParam());
    Planet* planet = LoadPlanet(source);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(Problems(), "");
    // One frame starts the cells' blocks: a reversed beat cell closes as its block starts.
    world.Step(kDt);
    ASSERT_EQ(planet->Puzzles().size(), source.puzzles.size());

    for (const PuzzleSource& p : source.puzzles) {
        PuzzleController* puzzle = PuzzleNamed(planet, p.name);
        ASSERT_NE(puzzle, nullptr) << p.name;
        const Zephyn::PuzzleGrid* grid = puzzle->PuzzleGrid();
        size_t field = 0;
        for (const PuzzleTools::Cell& c : p.cells) {
            if (c.kind == CellKind::PushBlock) continue;
            ++field;
            const Zephyn::GridCube* cube = grid->GetGridBlock(c.position);
            ASSERT_NE(cube, nullptr) << p.name << " " << c.position.ToString();
            // A reversed beat cell is closed until its first beat.
            EXPECT_EQ(cube->isTraverseAble,
                      c.kind != CellKind::Closed && c.kind != CellKind::ToggleClosed && c.kind != CellKind::BeatClosed)
                << p.name << " " << c.position.ToString();
            // A fragment group stands out, blocking its cells, until the path reaches its button.
            // A moving obstacle holds the cell it stands on.
            EXPECT_EQ(cube->isBlocked(), c.kind == CellKind::Blocked || c.kind == CellKind::Fragment || c.kind == CellKind::Obstacle)
                << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->isSoundEmitter, c.kind == CellKind::Emitter) << p.name << " " << c.position.ToString();
            const bool feature = c.kind == CellKind::Emitter || c.kind == CellKind::Ice || c.kind == CellKind::Bumpy ||
                                 c.kind == CellKind::FragmentButton;
            EXPECT_EQ(cube->isFragmentButton, c.kind == CellKind::FragmentButton) << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->IsOccupied(), feature) << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->IsOccupiedByIceBlock() != nullptr, c.kind == CellKind::Ice) << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->IsOccupiedByBumpy() != nullptr, c.kind == CellKind::Bumpy) << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->isTeleport, c.kind == CellKind::Teleport) << p.name << " " << c.position.ToString();
            EXPECT_EQ(cube->IsPuzzleConnection(), c.kind == CellKind::Connection) << p.name << " " << c.position.ToString();
        }
        EXPECT_EQ(grid->LevelBlocks().size(), field) << p.name;
        EXPECT_EQ(grid->GetEmitterCount(), p.EmitterCount()) << p.name;
        EXPECT_EQ(puzzle->PuzzlePathController()->hasLoopPoint, p.HasLoopPoint()) << p.name;
    }

    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    for (const auto& group : PuzzleTools::PuzzleGroups(source)) {
        const PuzzleTools::SolveResult solved = PuzzleTools::SolveGroup(source, group, options);
        ASSERT_TRUE(solved.gold) << solved.error;
        PuzzleController* loop = PuzzleNamed(planet, group.front()->name);
        Begin(planet, loop);
        HoldTheBeat();
        // The puzzle's blocks rise onto their cells as it becomes active, and its moving obstacles
        // join the beat once risen.
        world.AdvanceSeconds(kBeatJoinSeconds, kDt);
        for (const PuzzleTools::SolverMove& m : solved.moves) {
            PuzzleController* current = root->CurrentPuzzle();
            ASSERT_EQ(current, PuzzleNamed(planet, group[size_t(m.puzzle)]->name)) << "play is in the solver's puzzle";
            ASSERT_EQ(MakeMove(options, m), "");
            ASSERT_TRUE(Settle(planet));
        }
        world.AdvanceSeconds(0.3f, kDt);
        for (size_t i = 0; i < group.size(); ++i) {
            PuzzleController* puzzle = PuzzleNamed(planet, group[i]->name);
            const std::string id = source.PuzzleID(*group[i]);
            EXPECT_TRUE(puzzle->IsCompleted()) << id;
            EXPECT_EQ(puzzle->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold) << id;
            ASSERT_FALSE(AssetRecord(id).is_null()) << id << " is in the best-solutions asset";
            EXPECT_EQ(RecordOf(puzzle), AssetRecord(id)) << id;
        }
        EXPECT_TRUE(InState(true)) << group.front()->name;
    }
}

// Every planet of the pack is authored to break: its puzzles stand in pieces until it is assembled,
// and assembled, every cell is back under the parent it was authored under (a fragment cell under
// its fragment group, not the grid).
TEST_P(PackPlanet, BreaksAndAssemblesAsAuthoredWithoutAWordAndEveryCellReturnsToItsOwnParent) {
    Engine::Random::InitState(36);
    // The fixture's root complains once, as it starts, that it stands without a galaxy.
    world.Step(kDt);
    world.logs().Clear();
    const PlanetSource& source = PlanetNamed(GetParam());
    nlohmann::ordered_json base = BaseTemplate(source);
    for (auto& component : base["objects"][0]["components"])
        if (component["type"] == "Zephyn.Planet") component["disablePlanetBroken"] = false;
    const auto merged = PuzzleTools::PlanetTemplate(source, base, "broken test base of " + source.name);
    const std::string path = "test/" + source.name + "Broken.prefab.json";
    world.WriteContent(path, merged.dump(1));
    auto* templ = Engine::Assets::Load<Engine::GameObject>(path);
    ASSERT_NE(templ, nullptr);
    Planet* planet = Engine::Instantiate(templ)->GetComponent<Planet>();
    ASSERT_NE(planet, nullptr);
    ASSERT_FALSE(planet->disablePlanetBroken);
    planet->planetStyle->currentStyle = style;
    SetUpPuzzles(planet);
    EXPECT_EQ(Problems(), "") << source.name;

    std::vector<std::pair<Zephyn::GridCube*, Engine::Transform*>> parents;
    for (const auto& puzzle : planet->Puzzles())
        for (const auto& cube : puzzle->PuzzleGrid()->AllBlocks())
            if (cube) parents.emplace_back(cube.get(), cube->transform()->parent());
    planet->SetIsBroken(true, true);
    world.Step(kDt);
    planet->SetIsBroken(false, true);
    world.Step(kDt);
    for (const auto& [cube, parent] : parents)
        EXPECT_EQ(cube->transform()->parent(), parent)
            << source.name << ": " << cube->gameObject()->name() << " of " << cube->GetComponentInParent<PuzzleController>()->gameObject()->name();
    EXPECT_EQ(Problems(), "") << source.name;
}

INSTANTIATE_TEST_SUITE_P(Pack, PackPlanet, ::testing::ValuesIn(PlanetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class SolutionsAsset : public PuzzleWorld {};

TEST_F(SolutionsAsset, HoldsOneGoldRecordForEveryPuzzleAndLoadsAsTheGamesAsset) {
    Engine::Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    auto* asset = Engine::Assets::Load<Zephyn::PuzzleSolutionObject>("puzzles/PuzzleSolutions.asset.json");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Problems(), "");
    std::set<std::string> ids;
    size_t puzzles = 0;
    for (const PlanetSource& planet : PackSources())
        for (const PuzzleSource& p : planet.puzzles) {
            ++puzzles;
            const auto held = asset->FindSolution(planet.PuzzleID(p));
            ASSERT_NE(held, nullptr) << planet.PuzzleID(p);
            EXPECT_TRUE(held->isComplete);
            EXPECT_EQ(held->puzzleScore, Zephyn::PuzzleCompletionStates::Gold);
            ids.insert(held->puzzleID);
        }
    EXPECT_EQ(asset->puzzleSolutionSaves.size(), puzzles);
    EXPECT_EQ(ids.size(), puzzles);
}

}  // namespace
