#pragma once
// The pack's puzzles played in the game, headless: a planet is built from the generator's planet
// template over a small base (the planet with its id, style holder and one slot per puzzle),
// loaded through the engine with the build tree's pack beneath it, set up as a planet sets up its
// puzzles, and played in the puzzle-solving state. The solver's solutions and the best-solutions
// asset are at hand to compare with, and MakeMove plays a solution's moves, its waits for the beat
// included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PuzzleSource.h"
#include "PuzzleTemplate.h"
#include "Solver.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/persist/RecordJson.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/TempoMovingObstacle.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/path/PathFixture.h"
#include "world/PlanetStyle.h"

namespace PuzzlePlay {

namespace fs = std::filesystem;
using PuzzleTools::PlanetSource;
using PuzzleTools::PuzzleSource;
using Zephyn::Planet;
using Zephyn::PuzzleController;

inline const std::vector<PlanetSource>& PackSources() {
    static const std::vector<PlanetSource> planets = PuzzleTools::ReadPuzzleSources(fs::path(ZEPHYN_SOURCE_DIR) / "content");
    return planets;
}

inline std::vector<std::string> PlanetNames() {
    std::vector<std::string> names;
    for (const PlanetSource& p : PackSources()) names.push_back(p.name);
    return names;
}

inline const PlanetSource& PlanetNamed(const std::string& name) {
    for (const PlanetSource& p : PackSources())
        if (p.name == name) return p;
    throw std::runtime_error("no planet " + name + " in the puzzle sources");
}

// The records of the best-solutions asset by puzzle id.
inline const nlohmann::json& AssetRecord(const std::string& puzzleID) {
    static const nlohmann::json asset = [] {
        std::ifstream in(fs::path(ZEPHYN_CONTENT_DIR) / "puzzles" / "PuzzleSolutions.asset.json");
        return nlohmann::json::parse(in, nullptr, false);
    }();
    static const nlohmann::json none;
    if (!asset.is_object()) return none;
    for (const auto& r : asset["puzzleSolutionSaves"])
        if (r["puzzleID"] == puzzleID) return r;
    return none;
}

// The planet a test builds the generator's template over: its id, style holder, sounds and one
// empty slot per puzzle; the planet never breaks, so its puzzles stand assembled.
inline nlohmann::ordered_json BaseTemplate(const PlanetSource& planet) {
    using J = nlohmann::ordered_json;
    J puzzles = J::array(), slots = J::array();
    for (size_t i = 0; i < planet.puzzles.size(); ++i) {
        puzzles.push_back(J{{"ref", 100 + int(i)}});
        slots.push_back(J{{"id", 100 + int(i)}, {"name", planet.puzzles[i].name}, {"position", J::array({0, 0, 20 * int(i)})}});
    }
    J components = J::array(
        {J{{"type", "UniqueId"}, {"id", 2}, {"uniqueId", planet.planetID}},
         J{{"type", "Zephyn.PlanetStyle"}, {"id", 3}},
         J{{"type", "Zephyn.Planet"},
           {"id", 4},
           {"_puzzles", puzzles},
           {"patternObject", planet.pattern},
           {"planetStyle", J{{"ref", 3}}},
           {"assembleLongTrigger", "audio/cues/PuzzleAssembleLong.asset.json"},
           {"rotateEvent", "audio/cues/PuzzleRotate.asset.json"},
           {"disablePlanetBroken", true}}});
    return J{{"objects", J::array({J{{"id", 1}, {"name", planet.name}, {"components", components}, {"children", slots}}})}};
}

class PuzzleWorld : public PathTest::PathWorld {
protected:
    void SetUp() override {
        PathWorld::SetUp();
        // The build tree's pack, seen through the world's own content folder.
        const fs::path own = fs::path(Engine::Assets::ContentRoot());
        fs::create_directories(own);
        for (const auto& e : fs::directory_iterator(ZEPHYN_CONTENT_DIR))
            if (!fs::exists(own / e.path().filename())) fs::create_directory_symlink(e.path(), own / e.path().filename());
        Engine::GameObject* rootObject = world.Create("GameHandler");
        world.Create("Solving", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
    }

    // The planet with its puzzles, loaded and set up; null (with a failure) when it does not load.
    Planet* LoadPlanet(const PlanetSource& source) {
        const auto merged = PuzzleTools::PlanetTemplate(source, BaseTemplate(source), "test base of " + source.name);
        const std::string path = "test/" + source.name + ".prefab.json";
        world.WriteContent(path, merged.dump(1));
        auto* templ = Engine::Assets::Load<Engine::GameObject>(path);
        if (!templ) {
            ADD_FAILURE() << path << " does not load";
            return nullptr;
        }
        Engine::GameObject* made = Engine::Instantiate(templ);
        Planet* planet = made->GetComponent<Planet>();
        planet->planetStyle->currentStyle = style;
        SetUpPuzzles(planet);
        root->SetCurrentPlanet(planet);
        return planet;
    }

    static PuzzleController* PuzzleNamed(Planet* planet, const std::string& name) {
        for (const auto& p : planet->Puzzles())
            if (p->gameObject()->name() == name) return p.get();
        return nullptr;
    }

    // Makes puzzle the one being played in the puzzle-solving state.
    void Begin(Planet* planet, PuzzleController* puzzle) {
        root->SetCurrentPuzzle(puzzle);
        root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        puzzle->SetIsLocked(false);
        planet->ActivatePuzzle(puzzle);
        puzzle->SetLookAt(true);
        world.Step(kDt);
        world.Step(kDt);
    }

    // The beat comes from the test alone: the clock keeps its listeners but raises no tick of its
    // own, so the waits of a timed solution are the only quarter ticks the puzzle hears.
    void HoldTheBeat() { clock->Playing = false; }
    // Seconds from a puzzle's activation until every feature hears the beat: a moving obstacle
    // joins the clock when its 1 s rise has ended.
    static constexpr float kBeatJoinSeconds = 1.2f;

    // Makes one move of a solver's solution in the puzzle being played, as the player makes it:
    // a slide through the path controller's Move, a tap on the switch or on a line's push block,
    // a drag of an ice block, or, for a wait, the next quarter tick of the clock. Answers what
    // went wrong, empty when the move was made; the caller settles the play afterwards.
    std::string MakeMove(const PuzzleTools::SolverOptions& options, const PuzzleTools::SolverMove& m) {
        PuzzleController* current = root->CurrentPuzzle();
        if (!current) return m.text + ": no puzzle is being played";
        if (m.kind < 0) {
            current->PuzzlePathController()->Move(m.direction, 32);
            return "";
        }
        const auto& kind = *options.kinds[size_t(m.kind)];
        if (kind.IsWait()) {
            clock->OnTick4.Invoke();
            return "";
        }
        if (kind.Name() == "switch") {
            auto* toggler = current->gameObject()->GetComponentInChildren<Zephyn::PuzzleBlocks::ToggleBlockToggler>(true);
            if (!toggler) return m.text + ": the puzzle has no switch";
            toggler->Toggle();
            return "";
        }
        if (kind.Name() == "push") {
            // The player taps the line's push block, wherever the last push left it.
            const int row = m.direction.x != 0 ? m.cell.y : m.cell.x;
            Zephyn::PuzzleBlocks::PushBlock* block = nullptr;
            for (auto* b : current->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::PushBlock>(true))
                if (b->IsEnabled() && b->Row() == row && b->PushDirection() == m.direction) block = b;
            if (!block) return m.text + ": no push block waits at " + m.cell.ToString();
            block->Push();
            return "";
        }
        // The player drags the ice block; the block's own move does what the drag ends in.
        Zephyn::PuzzleBlocks::IceBlock* ice = IceAt(current, m.cell);
        if (!ice) return m.text + ": no ice block stands on " + m.cell.ToString();
        ice->CalculateMove(m.direction);
        return "";
    }

    static Zephyn::PuzzleBlocks::IceBlock* IceAt(PuzzleController* puzzle, Engine::Vector2Int cell) {
        for (auto* ice : puzzle->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::IceBlock>(true))
            if (ice->gridPosition == cell) return ice;
        return nullptr;
    }

    // Steps until no puzzle of the planet is drawing, no block is sliding and the hand-over into a
    // connected puzzle (0.3 s) and the blocks' return to their cells (0.5 s) have run; answers false when it never settles.
    bool Settle(Planet* planet) {
        for (int quiet = 0, i = 0; i < 1200; ++i) {
            world.Step(kDt);
            bool drawing = false;
            for (const auto& p : planet->Puzzles()) drawing = drawing || p->PuzzlePathController()->PathDrawing();
            for (auto* ice : planet->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::IceBlock>(true))
                drawing = drawing || ice->IsMoving();
            for (auto* bumpy : planet->gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::BumpyBlock>(true))
                drawing = drawing || bumpy->MoveTick().queuedTicks() > 0;
            for (auto* mover : planet->gameObject()->GetComponentsInChildren<Zephyn::TempoMovingObstacle>(true))
                drawing = drawing || mover->Tick().queuedTicks() > 0;
            quiet = drawing ? 0 : quiet + 1;
            if (quiet * kDt > 0.6f) return true;
        }
        return false;
    }

    // Every error and warning logged so far, one a line.
    std::string Problems() const {
        std::string out;
        for (Engine::LogType t : {Engine::LogType::Error, Engine::LogType::Exception, Engine::LogType::Warning})
            for (const std::string& m : const_cast<Engine::Testing::TestWorld&>(world).logs().Messages(t)) out += m + "\n";
        return out;
    }

    bool InState(bool complete) const {
        const auto* state = root->GetCurrentState();
        return complete ? state->IsA<Zephyn::GameStates::StatePuzzleComplete>()
                        : state->IsA<Zephyn::GameStates::StatePuzzleSolving>();
    }

    // The stored record of a puzzle's path controller in its file form, parsed.
    static nlohmann::json RecordOf(PuzzleController* puzzle) {
        auto save = puzzle->PuzzlePathController()->SolutionSave();
        if (!save) return nullptr;
        return nlohmann::json::parse(Engine::RecordJson::ToJson(*save));
    }

    Zephyn::GameHandler* root = nullptr;
};

}  // namespace PuzzlePlay
