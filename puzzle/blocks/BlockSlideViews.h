#pragma once
// The live puzzle as a sliding block reads it: the grid's cells by position and the path of this
// frame, over the same views as the path head's slide. Cells are read as they stand when asked.
#include <vector>

#include "engine/core/math/VectorInt.h"
#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/path/PathSlide.h"

namespace Zephyn {
class GridCube;
class PuzzleController;
class PuzzleGrid;
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

// The slide of a block of puzzle from start; a puzzle without grid gives a lone start point.
// puzzle can be null.
void ComputeLiveBlockSlide(PuzzleController* puzzle, BlockSlideRule rule, Engine::Vector2Int start,
                           Engine::Vector2Int direction, BlockSlideResult& result);

// What a slide reads of one live cell.
SlideCell ReadSlideCell(const GridCube* cube, const PuzzleGrid* grid);

}  // namespace Zephyn::PuzzleBlocks
