// Save and Load of progress records. The synthetic record holds 36 puzzle solutions of 30 slides
// each; the real one is the game's own progress record at the size of a player's: 36 solutions
// with about 700 moves between them. A progress save costs the frame only its JSON (queued); the
// compressing, writing and flushing happen on the writer thread.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/persist/BackgroundWriter.h"
#include "engine/persist/PersistentData.h"
#include "foundation/progress/GameProgressSave.h"
#include "foundation/save/SaveGameHandler.h"

namespace {

// Names built by appending: GCC 12 misreads literal-plus-string chains at -O3 (-Wrestrict).
std::string Name(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (std::string_view part : parts) name.append(part);
    return name;
}

struct BenchPoint {
    std::array<int32_t, 2> _position{};
    std::array<int32_t, 2> _direction{};
    bool isTurn = false;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    bool isPuzzleConnection = false;
    bool isPuzzleConnectionIn = false;
    template <class V>
    void Reflect(V& v) {
        v("_position", _position);
        v("_direction", _direction);
        v("isTurn", isTurn);
        v("isTeleportIn", isTeleportIn);
        v("isTeleportOut", isTeleportOut);
        v("isPuzzleConnection", isPuzzleConnection);
        v("isPuzzleConnectionIn", isPuzzleConnectionIn);
    }
};

struct BenchMove {
    bool didAction = false;
    std::vector<std::shared_ptr<BenchPoint>> pathPoints;
    template <class V>
    void Reflect(V& v) {
        v("didAction", didAction);
        v("pathPoints", pathPoints);
    }
};

struct BenchAction {
    BenchMove pathMove;
    template <class V>
    void Reflect(V& v) {
        v("pathMove", pathMove);
    }
};

struct BenchSolution {
    std::string puzzleID;
    std::vector<std::shared_ptr<BenchAction>> puzzleSolutionActions;
    bool isComplete = false;
    int32_t puzzleScore = 0;
    template <class V>
    void Reflect(V& v) {
        v("puzzleID", puzzleID);
        v("puzzleSolutionActions", puzzleSolutionActions);
        v("isComplete", isComplete);
        v("puzzleScore", puzzleScore);
    }
};

struct BenchProgress : Heddlow::SaveGameHandler::SaveData {
    bool didCompleteIntro = true;
    std::vector<std::string> completedPlanets;
    std::vector<std::shared_ptr<BenchSolution>> puzzleSolutions;
    template <class V>
    void Reflect(V& v) {
        SaveData::Reflect(v);
        v("didCompleteIntro", didCompleteIntro);
        v("completedPlanets", completedPlanets);
        v("puzzleSolutions", puzzleSolutions);
    }
};

BenchProgress MakeProgress() {
    BenchProgress progress;
    for (int p = 0; p < 6; ++p) progress.completedPlanets.push_back(Name({"planet", std::to_string(p)}));
    for (int s = 0; s < 36; ++s) {
        auto solution = std::make_shared<BenchSolution>();
        solution->puzzleID = Name({"P", std::to_string(s / 6), "-Puzzle", std::to_string(s)});
        solution->isComplete = true;
        solution->puzzleScore = 2;
        for (int a = 0; a < 30; ++a) {
            auto action = std::make_shared<BenchAction>();
            action->pathMove.didAction = true;
            // A slide covers a few cells; the first action is the start point alone.
            const int cells = a == 0 ? 1 : 1 + (a * 7 + s) % 4;
            for (int c = 0; c < cells; ++c) {
                auto point = std::make_shared<BenchPoint>();
                point->_position = {(a + c) % 7, (a * 3 + c) % 7};
                point->_direction = {a % 2 ? 1 : 0, a % 2 ? 0 : -1};
                point->isTurn = c == cells - 1;
                action->pathMove.pathPoints.push_back(point);
            }
            solution->puzzleSolutionActions.push_back(action);
        }
        progress.puzzleSolutions.push_back(solution);
    }
    return progress;
}

struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        path = std::filesystem::temp_directory_path() / Name({"zephyn-save-bench-", std::to_string(::getpid())});
        std::filesystem::create_directories(path);
        Engine::PersistentData::SetPath(path);
        Engine::Debug::SetEcho(false);
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

void BM_Save(benchmark::State& state) {
    BenchFolder folder;
    BenchProgress progress = MakeProgress();
    for (auto _ : state) Heddlow::SaveGameHandler::Save("BenchProgress", progress);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder.path / "BenchProgress.qzv"));
    state.counters["json_bytes"] = static_cast<double>(Engine::RecordJson::ToJson(progress).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// The JSON and gzip work of a save, without the file write and its flush to disk.
void BM_SaveEncodeOnly(benchmark::State& state) {
    BenchProgress progress = MakeProgress();
    for (auto _ : state) {
        MemoryStream stream;
        Heddlow::SaveGameHandler::SaveData::Serialize(progress, stream, true);
        benchmark::DoNotOptimize(stream.Length());
    }
}
BENCHMARK(BM_SaveEncodeOnly)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    BenchFolder folder;
    BenchProgress progress = MakeProgress();
    Heddlow::SaveGameHandler::Save("BenchProgress", progress);
    for (auto _ : state) {
        auto loaded = Heddlow::SaveGameHandler::Load<BenchProgress>("BenchProgress", nullptr);
        benchmark::DoNotOptimize(loaded.get());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

using Zephyn::GameProgressSave;
namespace Records = Zephyn::PathRecords;

// Six planets of six puzzles, every one solved: 36 solutions of 19 or 20 moves (696 in all), each
// move a slide of one to four cells after the start cell.
struct RealRecord {
    GameProgressSave save;
    int moves = 0;
    int points = 0;
};

RealRecord MakeRealProgress() {
    RealRecord real;
    GameProgressSave& save = real.save;
    save.didCompleteIntro = true;
    save.firstPlay = false;
    save.didCompleteAPuzzle = save.didCompleteAPlanet = save.didCompleteASystem = true;
    save.completedSunSystems = {"SystemA", "SystemB"};
    for (int p = 0; p < 6; ++p) {
        const std::string planet = Name({"Planet", std::to_string(p)});
        save.completedPlanets.push_back(planet);
        save.fullyCompletedPlanets.push_back(planet);
        save.unlockedCutScenes.push_back(planet);
    }
    save.unlockedInstruments = {"Kalimba", "Marimba", "Bells", "Drums", "Bass", "Harp"};
    for (int s = 0; s < 36; ++s) {
        auto solution = std::make_shared<Records::PuzzleSolutionSave>(
            Name({"Planet", std::to_string(s / 6), "-Puzzle ", std::to_string(s % 6 + 1)}));
        solution->isComplete = true;
        solution->puzzleScore = s % 4 == 0 ? Zephyn::PuzzleCompletionStates::Silver : Zephyn::PuzzleCompletionStates::Gold;
        const int moves = s % 3 == 0 ? 20 : 19;
        Engine::Vector2Int cell{0, 0};
        for (int m = 0; m < moves; ++m) {
            auto points = std::make_shared<Records::PathPointList>();
            const Engine::Vector2Int step = m % 2 ? Engine::Vector2Int{1, 0} : Engine::Vector2Int{0, 1};
            const int cells = m == 0 ? 1 : 1 + (m * 7 + s) % 4;
            for (int c = 0; c < cells; ++c) {
                if (m > 0) cell = Engine::Vector2Int{(cell.x + step.x) % 7, (cell.y + step.y) % 7};
                auto point = std::make_shared<Records::PathPoint>(cell, m == 0 ? Engine::Vector2Int{0, 0} : step);
                point->isTurn = c == cells - 1;
                points->push_back(point);
            }
            real.points += cells;
            solution->AddPathSegment(points);
        }
        real.moves += moves;
        save.puzzleSolutions.push_back(solution);
    }
    return real;
}

void RealCounters(benchmark::State& state, RealRecord& real) {
    state.counters["solutions"] = static_cast<double>(real.save.puzzleSolutions.size());
    state.counters["moves"] = real.moves;
    state.counters["points"] = real.points;
    state.counters["json_bytes"] = static_cast<double>(Engine::RecordJson::ToJson(real.save).size());
}

// What a frame pays for a progress save: the record's JSON, then the hand-over to the writer.
void BM_RealProgressSaveOnTheMainThread(benchmark::State& state) {
    BenchFolder folder;
    RealRecord real = MakeRealProgress();
    const size_t replacedBefore = Engine::BackgroundWriter::ReplacedCount();
    for (auto _ : state) Heddlow::SaveGameHandler::QueueSave("RealProgress", real.save);
    Heddlow::SaveGameHandler::WaitForWrites();
    RealCounters(state, real);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder.path / "RealProgress.qzv"));
    // Saves queued faster than the disk takes them are folded into the newest.
    state.counters["replaced"] = benchmark::Counter(
        static_cast<double>(Engine::BackgroundWriter::ReplacedCount() - replacedBefore) / state.iterations());
}
BENCHMARK(BM_RealProgressSaveOnTheMainThread)->Unit(benchmark::kMicrosecond);

// The JSON alone, which is all of the frame's part that grows with the record.
void BM_RealProgressJson(benchmark::State& state) {
    RealRecord real = MakeRealProgress();
    for (auto _ : state) {
        std::string json = Engine::RecordJson::ToJson(real.save);
        benchmark::DoNotOptimize(json.data());
    }
    RealCounters(state, real);
}
BENCHMARK(BM_RealProgressJson)->Unit(benchmark::kMicrosecond);

// A queued save until it is on disk: JSON, gzip, the write and its flushes (the writer thread's
// share is what a save used to cost the frame).
void BM_RealProgressSaveToDisk(benchmark::State& state) {
    BenchFolder folder;
    RealRecord real = MakeRealProgress();
    for (auto _ : state) {
        Heddlow::SaveGameHandler::QueueSave("RealProgress", real.save);
        Heddlow::SaveGameHandler::WaitForWrites();
    }
    RealCounters(state, real);
}
BENCHMARK(BM_RealProgressSaveToDisk)->Unit(benchmark::kMicrosecond);

// The same record through the save that writes before it returns.
void BM_RealProgressSaveSynchronous(benchmark::State& state) {
    BenchFolder folder;
    RealRecord real = MakeRealProgress();
    for (auto _ : state) Heddlow::SaveGameHandler::Save("RealProgress", real.save);
    RealCounters(state, real);
}
BENCHMARK(BM_RealProgressSaveSynchronous)->Unit(benchmark::kMicrosecond);

void BM_RealProgressLoad(benchmark::State& state) {
    BenchFolder folder;
    RealRecord real = MakeRealProgress();
    Heddlow::SaveGameHandler::Save("RealProgress", real.save);
    for (auto _ : state) {
        auto loaded = Heddlow::SaveGameHandler::Load<GameProgressSave>("RealProgress", nullptr);
        benchmark::DoNotOptimize(loaded.get());
    }
    RealCounters(state, real);
}
BENCHMARK(BM_RealProgressLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
