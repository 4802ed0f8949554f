#include "puzzle/blocks/IceBlock.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushBlock.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::IceBlock)

void IceBlock::Init(PuzzleController* puzzleController) {
    _didMove = false;
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(false);
    _isInteractable = true;
    _puzzleController = puzzleController;
    const Engine::Vector3 local = transform()->localPosition();
    gridPosition = {int(local.x), int(local.z)};
    _initialPosition = gridPosition;
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->transform()->SetLocalPosition(Engine::Vector3(0.0f, -1.0f, 0.0f));
    PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
    GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr;
    if (!cube) {
        Engine::Debug::LogWarning("ice block start position is not in grid", this);
        return;
    }
    _touchCube = cube;
    cube->SetOccupiedBy(this);
}

void IceBlock::SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) {
    _parentPushBlock = pushBlock;
    _isInteractable = !state;
    if (!state) transform()->SetLocalRotation(Engine::Quaternion::identity);
}

}  // namespace Zephyn::PuzzleBlocks
