// A progress save after a move, on the frame the move lands in: the store of a player who has
// finished twelve planets (72 solutions of 19 or 20 slides) registers a puzzle completed by the
// slide just made, through the real progress store on the headless engine. The frame pays the
// record's JSON and the hand-over to the writer thread; the target is at most 2 ms of it. The
// second figure is the writer's share (gzip, write, flushes), which stays off the frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/persist/PersistentData.h"
#include "engine/testing/TestWorld.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace {

using Zephyn::ProgressHandler;
namespace Records = Zephyn::PathRecords;
using Solution = std::shared_ptr<Records::PuzzleSolutionSave>;

constexpr int kSolutions = 72;

// One slide of one to four cells, from cell along step (the first move is the start cell alone).
std::shared_ptr<Records::PathPointList> Slide(Engine::Vector2Int& cell, int move, int salt) {
    auto points = std::make_shared<Records::PathPointList>();
    const Engine::Vector2Int step = move % 2 ? Engine::Vector2Int{1, 0} : Engine::Vector2Int{0, 1};
    const int cells = move == 0 ? 1 : 1 + (move * 7 + salt) % 4;
    for (int c = 0; c < cells; ++c) {
        if (move > 0) cell = Engine::Vector2Int{(cell.x + step.x) % 7, (cell.y + step.y) % 7};
        auto point = std::make_shared<Records::PathPoint>(cell, move == 0 ? Engine::Vector2Int{0, 0} : step);
        point->isTurn = c == cells - 1;
        points->push_back(point);
    }
    return points;
}

Solution Solved(const std::string& id, int moves, int salt) {
    auto solution = std::make_shared<Records::PuzzleSolutionSave>(id);
    Engine::Vector2Int cell{0, 0};
    for (int m = 0; m < moves; ++m) solution->AddPathSegment(Slide(cell, m, salt));
    solution->isComplete = true;
    solution->puzzleScore = salt % 4 == 0 ? Zephyn::PuzzleCompletionStates::Silver : Zephyn::PuzzleCompletionStates::Gold;
    return solution;
}

std::string PuzzleId(int index) {
    std::string id = "Planet";
    id.append(std::to_string(index / 6)).append("-Puzzle ").append(std::to_string(index % 6 + 1));
    return id;
}

// The store on a fresh headless engine with its record filled; the engine lives as long as this.
struct Store {
    Engine::Testing::TestWorld world;
    ProgressHandler* progress = nullptr;
    Store() {
        Engine::Debug::SetEcho(false);
        Heddlow::SaveGameHandler::ClearCache();
        progress = world.Create("Progress")->AddComponent<ProgressHandler>();
        Zephyn::GameProgressSave& save = progress->GameProgress();
        save.didCompleteIntro = true;
        save.firstPlay = false;
        save.didCompleteAPuzzle = save.didCompleteAPlanet = true;
        for (int p = 0; p < kSolutions / 6; ++p) save.completedPlanets.push_back("Planet" + std::to_string(p));
        for (int s = 0; s < kSolutions; ++s) save.puzzleSolutions.push_back(Solved(PuzzleId(s), s % 3 == 0 ? 20 : 19, s));
    }
    ~Store() { Heddlow::SaveGameHandler::WaitForWrites(); }
};

// Each iteration the last puzzle is closed again by a new solution, made off the clock, so the
// record written is always a new one; toDisk also waits for the writer thread to have it on disk.
void CloseAgain(benchmark::State& state, bool toDisk) {
    Store store;
    const std::string id = store.progress->GameProgress().puzzleSolutions.back()->puzzleID;
    int salt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Solution replay = Solved(id, 20, ++salt);
        state.ResumeTiming();
        store.progress->RegisterPuzzleComplete(replay);
        if (toDisk) Heddlow::SaveGameHandler::WaitForWrites();
    }
    Heddlow::SaveGameHandler::WaitForWrites();
    state.counters["solutions"] = static_cast<double>(store.progress->GameProgress().puzzleSolutions.size());
    const auto file = Engine::PersistentData::Path() / "ZephynProgress.qzv";
    state.counters["file_bytes"] = std::filesystem::exists(file) ? static_cast<double>(std::filesystem::file_size(file)) : 0.0;
}

// What the frame of the move pays.
void BM_ProgressSaveAfterAMove(benchmark::State& state) { CloseAgain(state, false); }
BENCHMARK(BM_ProgressSaveAfterAMove)->Unit(benchmark::kMicrosecond);

// The same save until it is on disk: what the frame would pay if it waited for the writer.
void BM_ProgressSaveAfterAMoveToDisk(benchmark::State& state) { CloseAgain(state, true); }
BENCHMARK(BM_ProgressSaveAfterAMoveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
