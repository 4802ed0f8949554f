/*
 * Scans the grid cell by cell and writes the stop and the waypoints into the caller's result,
 * changing neither grid nor path. Each step tests the probe, takes it or its teleport partner,
 * then looks one cell further. The result is reset first, so one object can serve many scans.
 */
#include "puzzle/blocks/BlockSlide.h"

namespace Zephyn::PuzzleBlocks {

using Engine::Vector2Int;

namespace {
bool Open(const SlideCell& cell) { return cell.exists && cell.traversable; }

void Append(BlockSlideResult& result, Vector2Int position, Vector2Int direction) {
    // The limit is not reached by Compute: a start, two points per step over 32 steps and an end
    // make 66, exactly kMaxPoints.
    if (result.pointCount < BlockSlideResult::kMaxPoints) result.points[size_t(result.pointCount++)] = {position, direction};
}
}  // namespace

void BlockSlide::Compute(const SlideGridView& grid, const SlidePathView& path, BlockSlideRule rule, Vector2Int start,
                         Vector2Int direction, BlockSlideResult& result) {
    result.end = start;
    result.steps = 0;
    result.stoppedBeforeBumpy = false;
    result.pointCount = 0;
    Append(result, start, Vector2Int(0, 0));
    if (direction == Vector2Int(0, 0)) return;

    Vector2Int position = start;
    Vector2Int probe = start + direction;
    // The bound ends a slide that circles: with an entry at x 3 and its exit at x 1, a push toward
    // +x would otherwise never stop.
    for (int step = 0; step < BlockSlideResult::kMaxSteps; ++step) {
        const SlideCell cell = grid.Cell(probe);
        if (!Open(cell) || cell.soundEmitter || cell.blocked || cell.iceBlock) break;
        if (rule.stopAtBumpy && cell.bumpyBlock) break;
        const int onPath = path.FirstIndexAt(probe);
        if (onPath >= 0 && !path.IsTeleportPoint(onPath)) break;

        Vector2Int partner;
        if (cell.teleport && grid.OtherTeleport(probe, partner)) {
            Append(result, probe, direction);
            probe = partner;
            Append(result, probe, direction);
        }
        position = probe;
        probe = probe + direction;
        ++result.steps;

        const SlideCell next = grid.Cell(probe);
        if (!Open(next)) break;
        if (rule.lookAheadForBumpy && next.bumpyBlock) {
            // Stays false when the bumpy block is right beside the start, since the test above
            // breaks first.
            result.stoppedBeforeBumpy = true;
            break;
        }
    }
    result.end = position;
    Append(result, position, direction);
}

}  // namespace Zephyn::PuzzleBlocks
