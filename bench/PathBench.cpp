// The path head's slide and the frame that carries one out.
//   BM_PathSlide: the pure slide of 32 cells (through a teleport pair, past sound emitters) on a
//   32 x 32 grid view with a 64-point path; target at most 2 us, since the content solver runs it
//   by the million.
//   BM_PathSlideFrame: on a live puzzle whose path holds 100 points, a 32-cell slide (worked out on
//   the puzzle's cells and recorded), the redraw of the 100-point path from the piece pool, and the
//   engine frame that follows; target at most 0.2 ms. Between iterations, untimed, the slide is
//   drawn to its end and undone, so every iteration starts from the same path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/path/PathDrawer.h"
#include "puzzle/path/PathSlide.h"
#include "puzzle/path/PuzzleDrawerPathPool.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "puzzle/path/SlideGridArray.h"
#include "world/Planet.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"

namespace {

using Engine::GameObject;
using Engine::Vector2Int;
using Engine::Vector3;
using namespace Zephyn;

// ---- the pure slide ---------------------------------------------------------------------------

void BM_PathSlide(benchmark::State& state) {
    constexpr int kSize = 32;
    SlideGridArray grid({0, 0}, kSize, kSize);
    SlideCell open;
    open.exists = open.traversable = true;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) grid.SetCell({x, y}, open);
    SlideCell emitter = open;
    emitter.occupied = emitter.soundEmitter = true;
    // Emitters stand at x = 4, 10, 16, 22 and 28, so the slide along row 0 meets five of them.
    for (int x = 4; x < kSize; x += 6) grid.SetCell({x, 0}, emitter);
    SlideCell teleport = open;
    teleport.teleport = true;
    grid.SetCell({31, 0}, teleport);
    grid.SetCell({0, 6}, teleport);
    // Row 0 ends 31 steps from the head's start, so a slide of 32 needs the pair to carry it on to
    // (0, 6).
    grid.SetTeleportPair({31, 0}, {0, 6});

    // A snake over rows 20 and 21 (63 points), then the head on (0, 0).
    SlidePathArray path({0, 0}, kSize, kSize);
    // Row 20 gives 32 points and row 21 gives 31, and the last flag is true just at the end of
    // each run. Both rows lie clear of rows 0 and 6, where the slide goes.
    for (int x = 0; x < kSize; ++x) path.Push({{x, 20}, {1, 0}, x == kSize - 1});
    for (int x = kSize - 1; x > 0; --x) path.Push({{x, 21}, {-1, 0}, x == 1});
    path.Push({{0, 0}, {0, -1}, true});

    int pushes = 0;
    auto push = [&pushes](Vector2Int, Vector2Int) {
        ++pushes;
        return false;
    };
    // One result is handed to every call, so the loop does not pay for building and destroying it
    // each time.
    SlideResult result;
    for (auto _ : state) {
        PathSlide::Compute(grid, path, push, {0, 0}, {1, 0}, 32, result);
        benchmark::DoNotOptimize(result.head);
    }
    // A full slide has 33 points, one more than its distance. The check looks at the last result
    // after the loop and so costs no measured time.
    if (result.pointCount != 33 || result.end != SlideEnd::Distance) state.SkipWithError("the slide was not 32 cells");
    state.counters["points"] = result.pointCount;
    state.counters["path"] = path.Count();
}
BENCHMARK(BM_PathSlide);

// ---- a frame of a live puzzle -----------------------------------------------------------------

class LivePuzzle {
public:
    // 33 columns by 6 rows; the path snakes from (2, 0) over rows 0 to 2 and up the last column to
    // (32, 5): 100 points, with row 5 open for a 32-cell slide.
    LivePuzzle() {
        // Comes before any component exists, so progress cached by an earlier run in the same
        // process does not reach this puzzle.
        Heddlow::SaveGameHandler::ClearCache();
        world.Create("Systems")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* progress = world.Create("Progress");
        progress->SetActive(false);
        progress->AddComponent<ProgressHandler>();
        progress->SetActive(true);

        auto* style = Engine::ScriptableObject::CreateInstance<PlanetStyleObject>();
        style->blockSurfaceMaterial = Engine::Material::Create("Lit", "surface");
        style->blockSideMaterial = Engine::Material::Create("Lit", "side");
        style->pathMaterial = Engine::Material::Create("Lit", "path");
        GameObject* planetObject = world.Create("Planet");
        planetObject->AddComponent<UniqueId>()->uniqueId = planetID;
        auto* holder = planetObject->AddComponent<PlanetStyle>();
        holder->currentStyle = style;
        planet = planetObject->AddComponent<Planet>();
        planet->planetStyle = holder;

        // The timed slide brings the path to its longest, 100 + 32 = 132 points, which is below
        // the 220 pieces made here.
        MakePool(220);
        GameObject* go = world.Create("Puzzle", planet->transform());
        puzzle = go->AddComponent<PuzzleController>();
        go->AddComponent<PuzzleGrid>();
        path = go->AddComponent<PuzzlePathController>();
        drawer = go->AddComponent<PuzzlePathDrawer>();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 33; ++x) {
                GameObject* cell = world.Create("Cell", go->transform());
                // The grid's y runs along local z, with cells one unit apart; local y stays 0.
                cell->transform()->SetLocalPosition(Vector3(float(x), 0.0f, float(y)));
                cell->AddComponent<GridCube>()->gfxObject = world.Create("Body", cell->transform());
            }
        path->startPosition = {2, 0};
        GameObject* head = world.Create("Head", go->transform());
        path->lineEnd = head->AddComponent<PuzzleLineEnd>();
        path->linePathPreview = world.Create("Preview", go->transform());
        path->startIndicator = world.Create("Marker", go->transform());
        planet->SetPuzzles({Engine::Ref<PuzzleController>(puzzle)});
        // The order matters: the cells, the head and the path's parts are all in place before the
        // puzzle is linked and initialised, and it is unlocked before the planet activates it.
        puzzle->Linkup();
        puzzle->Init(planet);
        puzzle->SetIsLocked(false);
        planet->ActivatePuzzle(puzzle);

        // Counting the start as one point, the slides reach (32, 0) with 31 points, (32, 1) with
        // 32, (0, 1) with 64, (0, 2) with 65, (32, 2) with 97 and (32, 5) with 100.
        // BM_PathSlideFrame checks this length and end cell, so a change here must be matched
        // there.
        Slide({1, 0}, 30);
        Slide({0, 1}, 1);
        Slide({-1, 0}, 32);
        Slide({0, 1}, 1);
        Slide({1, 0}, 32);
        Slide({0, 1}, 3);
    }

    // Waits for the drawing to finish before it returns, so the next slide starts from a settled
    // path.
    void Slide(Vector2Int direction, int distance) {
        path->Move(direction, distance);
        Settle();
    }
    void Settle() {
        // The limit of 200 steps, about 3.3 s of simulated time, keeps a drawing that does not end
        // from hanging the benchmark. One more step follows even when nothing was being drawn.
        for (int i = 0; i < 200 && path->PathDrawing(); ++i) world.Step(kFrame);
        world.Step(kFrame);
    }
    int PathLength() { return int(path->GetPathPoints().size()); }

    static constexpr float kFrame = 1.0f / 60.0f;
    const std::string planetID{"P"};
    // The pointers below refer to objects created in this world; the class does not delete them
    // itself.
    Engine::Testing::TestWorld world;
    Planet* planet = nullptr;
    PuzzleController* puzzle = nullptr;
    PuzzlePathController* path = nullptr;
    PuzzlePathDrawer* drawer = nullptr;

private:
    void MakePool(int pieces) {
        GameObject* go = world.Create("Pool");
        // The pool stays inactive until its list is full, so by the time it is activated all its
        // pieces are there.
        go->SetActive(false);
        auto* pool = go->AddComponent<::PuzzleDrawerPathPool>();
        for (int i = 0; i < pieces; ++i) {
            GameObject* pieceObject = world.Create("Piece", go->transform());
            auto* piece = pieceObject->AddComponent<PathDrawer>();
            // Builds one part under the current piece, with a renderer of its own. A piece and its
            // five parts are six objects, so 220 pieces make 1,320.
            auto part = [&](const char* name) {
                GameObject* p = world.Create(name, pieceObject->transform());
                p->AddComponent<Engine::MeshRenderer>();
                return Engine::Ref<GameObject>(p);
            };
            piece->blockBack = part("Back");
            piece->blockFront = part("Front");
            piece->circle = part("Circle");
            piece->bendPath = part("Bend");
            piece->connectionPath = part("Bridge");
            pool->pathDrawers.emplace_back(piece);
        }
        go->SetActive(true);
    }
};

void BM_PathSlideFrame(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    LivePuzzle live;
    const int base = live.PathLength();
    // The timed move needs the head in column 32 of the open row 5. From another cell the loop
    // would measure a different slide, so the run stops here.
    if (base != 100 || live.path->CurrentGridPosition() != Vector2Int(32, 5)) {
        state.SkipWithError("the base path is not as built");
        return;
    }
    int slid = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Goes from (32, 5) to (0, 5). The path is then drawn by a direct call, so its redraw
        // falls inside the timed span along with the engine step.
        live.path->Move({-1, 0}, 32);
        live.drawer->DrawPath(live.path->GetPathPoints(), false);
        live.world.Step(LivePuzzle::kFrame);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Read before the undo below, which takes the head back to column 32.
        slid = live.path->CurrentGridPosition().x;
        live.Settle();
        // Moving back over the cells just laid takes the 32 new points off again. Without it the
        // path would keep them, and the next iteration would start in column 0 with no cell to its
        // left. Each move is settled before the next begins.
        live.path->Move({1, 0}, 32);
        live.Settle();
    }
    if (slid != 0) state.SkipWithError("the slide was not 32 cells");
    state.counters["path"] = base;
    // Counted after the last undo, so this is the number of pieces for the 100-point path, not for
    // the 132 points of the slide.
    state.counters["pieces"] = double(live.drawer->GetPathObjects().size());
}
// With manual time just the span given to SetIterationTime counts, which leaves the settling and
// undo out without pausing the timer. The iteration count is fixed because that untimed work still
// takes real time.
BENCHMARK(BM_PathSlideFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
