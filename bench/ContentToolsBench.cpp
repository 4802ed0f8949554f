// The puzzle tools over the whole demo pack, as the build runs them.
//
// SolveWholePack: the solver proves every puzzle of the pack reaches gold and finds its shortest
// gold solution. GeneratePuzzles: every puzzle template, note player and planet template written
// into a scratch content folder. CheckPack: the content checker over the build tree's pack.
// Together the solver and the generators may add at most 60 s to a build; the checker runs in
// seconds. Each reports the puzzles (or files) it handled and the states the solver searched.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "PackCheck.h"
#include "PuzzleSource.h"
#include "PuzzleTemplate.h"
#include "Solver.h"
#include "foundation/UniqueId.h"

namespace {

namespace fs = std::filesystem;
using namespace PuzzleTools;

const fs::path kSource = fs::path(ZEPHYN_SOURCE_DIR) / "content";

void SolveWholePack(benchmark::State& state) {
    const std::vector<PlanetSource> planets = ReadPuzzleSources(kSource);
    SolverOptions options;
    options.kinds = GameKinds();
    size_t puzzles = 0, states = 0;
    for (auto _ : state) {
        puzzles = states = 0;
        for (const PlanetSource& planet : planets)
            for (const auto& group : PuzzleGroups(planet)) {
                const SolveResult r = SolveGroup(planet, group, options);
                if (!r.gold) state.SkipWithError(r.error.c_str());
                puzzles += group.size();
                states += r.states;
            }
    }
    state.counters["puzzles"] = double(puzzles);
    state.counters["states"] = double(states);
}
BENCHMARK(SolveWholePack)->Unit(benchmark::kMillisecond);

void GeneratePuzzlesBench(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "zephyn-bench-puzzles";
    size_t files = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        files = GeneratePuzzles(ReadPuzzleSources(kSource), kSource, out);
    }
    fs::remove_all(out);
    state.counters["files"] = double(files);
}
BENCHMARK(GeneratePuzzlesBench)->Name("GeneratePuzzles")->Unit(benchmark::kMillisecond);

void CheckPackBench(benchmark::State& state) {
    CheckOptions options;
    options.source = kSource;
    options.pack = ZEPHYN_CONTENT_DIR;
    options.shortId = &UniqueId::ShortIdOf;
    size_t files = 0, problems = 0;
    for (auto _ : state) problems = CheckPack(options, &files).size();
    if (problems) state.SkipWithError("the pack has problems");
    state.counters["files"] = double(files);
}
BENCHMARK(CheckPackBench)->Name("CheckPack")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
