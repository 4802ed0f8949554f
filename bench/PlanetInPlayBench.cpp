// One frame of game logic on a planet in play on the demo pack: the game scene as the player loads
// it, the first system's first planet in the planet view with its six puzzles solved (the progress
// file holds the pack's gold solutions), so that their six playheads walk their loops on the
// metronome, the planet's music running and a finger dragging the planet round all the while. The
// target is at most 0.66 ms per frame. The frame is the whole headless frame: every behaviour's
// updates, coroutines, tweens, input, the audio scheduling and its offline mix, and the canvases.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/backend/headless/HeadlessInput.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// The progress file of a player who has solved every puzzle of the planet with its gold solution,
// written by the game's own save handler and let go, so the run loads it from disk. Empty when
// that worked, else what is missing.
std::string WriteSolvedPlanet(Engine::Testing::TestWorld& world, const Zephyn::Planet& planet) {
    using namespace Engine;
    auto* solutions = Assets::Load<Zephyn::PuzzleSolutionObject>("puzzles/PuzzleSolutions.asset.json");
    const Zephyn::PlanetDataObject* data = planet.planetDataObject.get();
    if (!solutions || !data) return "the best-solutions asset or the planet's data";
    GameObject* holder = world.Create("EarlierRun");
    auto* progress = holder->AddComponent<Zephyn::ProgressHandler>();
    world.Step(kFrame);
    progress->RegisterCompletedIntro();
    progress->RegisterFirstPlayComplete();
    progress->RegisterFirstPuzzleComplete();
    for (const std::string& id : data->planetPuzzles) {
        auto solution = solutions->FindSolution(id);
        if (!solution) return "a gold solution for " + id;
        progress->RegisterPuzzleComplete(solution);
    }
    Heddlow::SaveGameHandler::WaitForWrites();
    Object::DestroyImmediate(holder);
    Heddlow::SaveGameHandler::ClearCache();
    return {};
}

int PlayingPlayheads(const Zephyn::Planet& planet) {
    int playing = 0;
    for (const auto& puzzle : planet.Puzzles())
        if (puzzle && puzzle->PuzzleCursorController() && puzzle->PuzzleCursorController()->IsPlaying()) ++playing;
    return playing;
}

void BM_PlanetInPlayFrame(benchmark::State& state) {
    using namespace Engine;
    Debug::SetEcho(false);
    Heddlow::SaveGameHandler::ClearCache();
    Testing::TestWorld world;
    // The same run each time, so that two builds compare on the same frames.
    Random::InitState(32);
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    if (!SceneManager::LoadBuildList("build.json")) {
        state.SkipWithError("the demo pack is missing from the build tree");
        return;
    }
    auto* systemTemplate = Assets::Load<Zephyn::SunSystem>("world/sunsystems/Kalimba.prefab.json");
    auto* planetTemplate = Assets::Load<Zephyn::Planet>("world/planets/Tinewood.prefab.json");
    if (!systemTemplate || !planetTemplate) {
        state.SkipWithError("the first system or its first planet did not load");
        return;
    }
    if (std::string missing = WriteSolvedPlanet(world, *planetTemplate); !missing.empty()) {
        state.SkipWithError(("no solved planet to play: missing " + missing).c_str());
        return;
    }
    // From the start-up scene, as the player starts, to the title.
    std::string failure;
    if (!SceneManager::LoadStartupScene(failure)) {
        state.SkipWithError(("the start-up scene did not load: " + failure).c_str());
        return;
    }
    world.AdvanceSeconds(20.0f, kFrame);
    Zephyn::GameHandler* root = Zephyn::GameHandler::UnsafeInstance();
    if (!root) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    // The game's own development start: the one planet in a system of its own, then its view.
    root->testSunSystem = systemTemplate;
    root->CreateTestSunSystem(planetTemplate, {});
    root->ChangeState<Zephyn::GameStates::StatePuzzleSelect>();
    world.AdvanceSeconds(4.0f, kFrame);
    Zephyn::Planet* planet = root->CurrentPlanet();
    if (!planet || planet->Puzzles().size() != 6) {
        state.SkipWithError("the planet view did not open on a planet of six puzzles");
        return;
    }
    if (PlayingPlayheads(*planet) != 6) {
        state.SkipWithError(("only " + std::to_string(PlayingPlayheads(*planet)) + " of six playheads run").c_str());
        return;
    }

    const Vector2 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
    HeadlessInput::TouchDown(0, centre);
    world.Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        // Round and round, so the drag never ends and never leaves the screen.
        const float angle = float(frame++) * 0.05f;
        HeadlessInput::TouchMove(0, centre + Vector2(std::cos(angle), std::sin(angle)) * 200.0f);
        world.Step(kFrame);
    }
    HeadlessInput::TouchUp(0, centre);
    world.Step(kFrame);
    state.counters["music"] = planet->MusicStopped() ? 0.0 : 1.0;
    state.counters["puzzles"] = double(planet->Puzzles().size());
    state.counters["playheads"] = double(PlayingPlayheads(*planet));
}
BENCHMARK(BM_PlanetInPlayFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
