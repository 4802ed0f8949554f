// The sliding blocks' pure scan.
//   BM_BlockSlide: an ice block's slide of 32 steps on a 32 x 32 grid view (along a row whose
//   teleport pair at its ends leads back into it, so the scan runs to its cap and crosses the
//   pair) beside a 64-point path;
//   target at most 1 us, since the content solver runs it for every block after every slide.
#include <benchmark/benchmark.h>

#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/path/SlideGridArray.h"

namespace {

using Engine::Vector2Int;
using Zephyn::SlideCell;
using Zephyn::SlideGridArray;
using Zephyn::SlidePathArray;
using Zephyn::PuzzleBlocks::BlockSlide;
using Zephyn::PuzzleBlocks::BlockSlideResult;
using Zephyn::PuzzleBlocks::BlockSlideRule;

void BM_BlockSlide(benchmark::State& state) {
    SlideGridArray grid(Vector2Int(0, 0), 32, 32);
    SlideCell open;
    open.exists = true;
    open.traversable = true;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) grid.SetCell(Vector2Int(x, y), open);
    // The path fills rows 2 and 3; the scan asks it at every step.
    SlidePathArray path(Vector2Int(0, 0), 32, 32);
    for (int i = 0; i < 64; ++i) path.Push({Vector2Int(i % 32, 2 + i / 32), Vector2Int(1, 0)});
    // A pair at (31, 1) and (0, 1) makes row 1 a loop.
    SlideCell teleport = open;
    teleport.teleport = true;
    grid.SetCell(Vector2Int(31, 1), teleport);
    grid.SetCell(Vector2Int(0, 1), teleport);
    grid.SetTeleportPair(Vector2Int(31, 1), Vector2Int(0, 1));

    BlockSlideResult result;
    const Vector2Int start(20, 1);
    for (auto _ : state) {
        BlockSlide::Compute(grid, path, BlockSlideRule::Ice(), start, Vector2Int(1, 0), result);
        benchmark::DoNotOptimize(result.end);
    }
    if (result.steps != 32) state.SkipWithError("the scan did not run its 32 steps");
}
BENCHMARK(BM_BlockSlide);

}  // namespace

BENCHMARK_MAIN();
