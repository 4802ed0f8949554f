#pragma once
// The contract between a grid, a cell and a feature standing on it (sound emitters, ice and bumpy
// blocks, fragment buttons, timeline triggers, beat-driven blocks). The grid hands every feature
// the puzzle-wide three (activity, set-up, restart); a feature that registers on its cell also
// gets the cell's push, path, sink and playhead events, in registration order. Operations a
// feature does not need do nothing, and a feature that neither blocks nor moves refuses pushes.
#include "engine/core/math/Vector2.h"
#include "engine/core/math/VectorInt.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::PuzzleBlocks {

class IPuzzleBlockFeature {
public:
    virtual ~IPuzzleBlockFeature() = default;

    // The puzzle becomes the one being played, or stops being it.
    virtual void SetIsPuzzleActive(bool state) { (void)state; }
    // Set-up; a feature standing on a cell registers there with GridCube::SetOccupiedBy.
    virtual void Init(PuzzleController* puzzleController) { (void)puzzleController; }
    // Back to the authored start state (a puzzle restart).
    virtual void Reset() {}
    // The path head tries to enter the cell moving in direction (a unit grid step); true takes the
    // push and the slide stops there.
    virtual bool Push(Engine::Vector2Int direction) {
        (void)direction;
        return false;
    }
    // The path now lies on the cell, or no longer does.
    virtual void PathTouch(bool state) { (void)state; }
    // The cell closes (true) or opens; animate false means at once.
    virtual void SetSunken(bool state, bool animate) {
        (void)state;
        (void)animate;
    }
    // The playhead passed the cell moving in direction.
    virtual void CursorTouch(Engine::Vector2 direction) { (void)direction; }
};

}  // namespace Zephyn::PuzzleBlocks
