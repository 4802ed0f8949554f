// Save and Load of a progress-sized record: 36 puzzle solutions of 30 slides each.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/persist/PersistentData.h"
#include "foundation/save/SaveGameHandler.h"

namespace {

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
    for (int p = 0; p < 6; ++p) progress.completedPlanets.push_back("planet" + std::to_string(p));
    for (int s = 0; s < 36; ++s) {
        auto solution = std::make_shared<BenchSolution>();
        solution->puzzleID = "P" + std::to_string(s / 6) + "-Puzzle" + std::to_string(s);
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
        path = std::filesystem::temp_directory_path() / ("zephyn-save-bench-" + std::to_string(::getpid()));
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

void BM_JsonOnly(benchmark::State& state) {
    BenchProgress progress = MakeProgress();
    for (auto _ : state) {
        std::string j = Engine::RecordJson::ToJson(progress);
        benchmark::DoNotOptimize(j.size());
    }
}
BENCHMARK(BM_JsonOnly)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
