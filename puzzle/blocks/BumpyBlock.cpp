#include "puzzle/blocks/BumpyBlock.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushBlock.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::BumpyBlock)

void BumpyBlock::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    const Engine::Vector3 local = transform()->localPosition();
    gridPosition = {int(local.x), int(local.z)};
    _initialPosition = gridPosition;
    PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
    GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr;
    if (!cube) {
        Engine::Debug::LogWarning("bumpyblock start position is off grid", this);
        return;
    }
    cube->SetOccupiedBy(this);
}

void BumpyBlock::SetIsHoveringOutsidePuzzle(bool, PushBlock* pushBlock) { _parentPushBlock = pushBlock; }

}  // namespace Zephyn::PuzzleBlocks
