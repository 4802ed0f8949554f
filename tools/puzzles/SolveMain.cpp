// zephyn-solve: plays every puzzle of the pack with the game's slide rule until it closes past
// every sound emitter, and writes the shortest gold solutions as the best-solutions asset
// ("puzzles/PuzzleSolutions.asset.json") with a table of the search ("puzzles/solver-table.txt")
// and the solutions as timed moves ("puzzles/solver-moves.json").
//
//   zephyn-solve --source <content folder> --out <build content folder> [--jobs N] [--moves]
//
// --moves prints every solution's slides as well, for the puzzles' authors.
//
// A puzzle that cannot reach gold prints its id and why, and exits with 1, which fails the build.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "PackCheck.h"
#include "PuzzleTemplate.h"
#include "SolutionAsset.h"
#include "Solver.h"

int main(int argc, char** argv) {
    std::string source, out;
    int jobs = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    bool usage = false, printMoves = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--source" && i + 1 < argc) {
            source = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--moves") {
            printMoves = true;
        } else if (arg == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
            if (jobs < 1 || jobs > 64) usage = true;
        } else {
            usage = true;
        }
    }
    if (usage || source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zephyn-solve --source <content folder> --out <build content folder> [--jobs 1-64] [--moves]\n");
        return 2;
    }
    using namespace PuzzleTools;
    const auto began = std::chrono::steady_clock::now();
    try {
        const std::vector<PlanetSource> planets = ReadPuzzleSources(source);
        // The solver trusts the puzzles' shape; bad content stops here with the checker's lines.
        const std::vector<std::string> problems = CheckPuzzleSources(planets);
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (!problems.empty()) return 1;

        struct Job {
            const PlanetSource* planet;
            std::vector<const PuzzleSource*> group;
        };
        std::vector<Job> work;
        for (const PlanetSource& planet : planets)
            for (auto& group : PuzzleGroups(planet)) work.push_back({&planet, group});
        SolverOptions options;
        options.kinds = GameKinds();
        std::vector<SolveResult> results(work.size());
        std::atomic<size_t> next{0};
        auto worker = [&] {
            for (size_t i = next++; i < work.size(); i = next++) {
                results[i] = SolveGroup(*work[i].planet, work[i].group, options);
                // A solution is played once more from the start, as a check of the search itself.
                if (results[i].error.empty()) {
                    const SolveResult again = Replay(*work[i].planet, work[i].group, results[i].moves, options);
                    if (!again.gold)
                        results[i].error = results[i].puzzleIDs.front() + ": the solution found does not replay to gold (" +
                                           again.error + ")";
                }
            }
        };
        std::vector<std::thread> threads;
        for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
        worker();
        for (auto& t : threads) t.join();

        bool failed = false;
        for (const SolveResult& r : results)
            if (!r.error.empty()) {
                std::fprintf(stderr, "zephyn-solve: %s\n", r.error.c_str());
                failed = true;
            }
        if (printMoves)
            for (const SolveResult& r : results) {
                std::string line = r.puzzleIDs.front().substr(r.puzzleIDs.front().rfind('-') + 1) + ":";
                int puzzle = 0;
                const auto& moves = r.gold ? r.moves : r.closingMoves;
                if (!r.gold) line += r.closed ? " (closes without gold)" : " (never closes)";
                for (const SolverMove& m : moves) {
                    if (m.puzzle != puzzle) line += " |";
                    puzzle = m.puzzle;
                    line += " " + m.text;
                }
                std::printf("%s\n", line.c_str());
            }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const std::string table = SolutionTable(results, seconds);
        if (failed) {
            std::fprintf(stderr, "%s", table.c_str());
            return 1;
        }
        ContentWriter writer(out, "puzzles/solver-manifest.txt");
        writer.WriteJson("puzzles/PuzzleSolutions.asset.json", SolutionAsset(results));
        writer.Write("puzzles/solver-table.txt", table);
        writer.WriteJson("puzzles/solver-moves.json", SolutionMoves(results, options));
        writer.Finish();
        std::printf("%s", table.c_str());
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zephyn-solve: %s\n", e.what());
        return 1;
    }
    return 0;
}
