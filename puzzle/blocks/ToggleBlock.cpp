/*
 * Flips a cell's traversable flag and plays the matching animation. Init records the flag as it
 * finds it, and each activation writes that value back, undoing earlier flips. Toggle inverts the
 * cell's live flag instead of a copy, so it respects changes made elsewhere.
 */
#include "puzzle/blocks/ToggleBlock.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/ToggleBlockAnimation.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/Planet.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::ToggleBlock)

GridCube* ToggleBlock::Cell() {
    if (!_gridCube.get()) _gridCube = GetComponent<GridCube>();
    return _gridCube.get();
}

void ToggleBlock::Init(PuzzleController* puzzleController) {
    GridCube* cell = Cell();
    // The cell's own body is hidden even if no animation child is found to stand in for it.
    if (cell)
        if (Engine::GameObject* body = cell->gfxObject.get()) body->SetActive(false);
    _initialState = cell ? cell->isTraverseAble : true;
    _puzzleController = puzzleController;
    _toggleBlockAnimation = GetComponentInChildren<ToggleBlockAnimation>(true);
    ToggleBlockAnimation* animation = _toggleBlockAnimation.get();
    if (!animation) return;
    const Planet* planet = puzzleController ? puzzleController->Planet() : nullptr;
    animation->SetMaterials(planet ? planet->PlanetStyleObject() : nullptr);
    // Only the look is reversed here; the cell's flag stays as authored.
    animation->Toggle(!_initialState, 1.0f);
    const int quarterTurns = Engine::Random::Range(0, 4);
    // Whole quarter turns vary the look while keeping the block square to the grid.
    animation->transform()->Rotate(0.0f, 90.0f * float(quarterTurns), 0.0f);
}

void ToggleBlock::SetIsPuzzleActive(bool state) {
    if (!state) {
        if (_attached) Heddlow::InputHandler::RemoveTapReceiver(this);
        _attached = false;
        return;
    }
    // Attaching again would leave a record that one deactivation does not remove.
    if (!_attached) Heddlow::InputHandler::AttachTapReceiver(this, 0);
    _attached = true;
    if (GridCube* cell = Cell()) cell->SetTraversable(_initialState, true);
    if (ToggleBlockAnimation* animation = _toggleBlockAnimation.get()) animation->Toggle(_initialState, 1.0f);
}

void ToggleBlock::Toggle() {
    GridCube* cell = Cell();
    if (!cell) return;
    PuzzleController* puzzle = _puzzleController.get();
    PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    // Both conditions are needed: an unoccupied cell still flips with the path on it, and so does
    // an occupied cell off the path.
    if (cell->IsOccupied() && path && path->GetPathPoint(cell->gridPosition)) return;
    const bool open = !cell->isTraverseAble;
    cell->SetTraversable(open, true);
    if (ToggleBlockAnimation* animation = _toggleBlockAnimation.get())
        animation->Toggle(open, Engine::Random::Range(0.5f, 0.6f));
}

void ToggleBlock::OnDestroy() {
    if (_attached) Heddlow::InputHandler::RemoveTapReceiver(this);
    _attached = false;
}

}  // namespace Zephyn::PuzzleBlocks
