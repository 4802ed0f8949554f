#pragma once
// The slide of a sliding block (ice block, bumpy block, moving obstacle) worked out on its own:
// from the grid and the path as the path head's slide reads them, where the block stops and the
// points of its slide. One rule for the three movers, with their differences as parameters, so the
// content solver plays what the game plays. It knows no engine object and allocates nothing.
//
// Each step: the cell at the probe must exist, be open, hold no sound emitter, be unblocked, hold
// no ice block (nor a bumpy block, unless the mover passes them) and carry no path point other than
// a teleport's; a paired teleport then jumps the probe to its partner (the exit cell itself is never
// tested), the block takes the cell, and the scan ends early when the next cell is missing or closed
// (or, for a bumpy block, holds a bumpy block).
#include <array>

#include "engine/core/math/VectorInt.h"
#include "puzzle/path/PathSlide.h"

namespace Zephyn::PuzzleBlocks {

// How one kind of block reads the cells.
struct BlockSlideRule {
    // A bumpy block on the next cell stops the block before it.
    bool stopAtBumpy = true;
    // After each step a bumpy block on the cell beyond ends the scan at once.
    bool lookAheadForBumpy = false;

    static BlockSlideRule Ice() { return {true, false}; }
    static BlockSlideRule Bumpy() { return {true, true}; }
    static BlockSlideRule Obstacle() { return {false, false}; }
};

// One waypoint of a block's slide: the start with direction zero, entry and exit of every teleport
// crossed, and the end, all with the slide's direction.
struct BlockSlidePoint {
    Engine::Vector2Int position;
    Engine::Vector2Int direction;
};

struct BlockSlideResult {
    static constexpr int kMaxSteps = 32;
    static constexpr int kMaxPoints = 2 * kMaxSteps + 2;

    // The block's cell after the slide (its start when it cannot move).
    Engine::Vector2Int end;
    // Cells stepped, teleport jumps included in the step that made them.
    int steps = 0;
    // The look-ahead stopped the scan before a bumpy block.
    bool stoppedBeforeBumpy = false;
    std::array<BlockSlidePoint, kMaxPoints> points{};
    int pointCount = 0;
};

class BlockSlide {
public:
    // The slide from start in direction (a unit grid step). The block's own cell is not read, so a
    // caller takes the block off it first. A zero direction answers a lone start point.
    static void Compute(const SlideGridView& grid, const SlidePathView& path, BlockSlideRule rule,
                        Engine::Vector2Int start, Engine::Vector2Int direction, BlockSlideResult& result);
};

}  // namespace Zephyn::PuzzleBlocks
