#pragma once
// Anything of a puzzle the gamepad can select and steer with the stick: the path head, switches,
// ice blocks and push blocks.
#include "engine/core/math/Vector2.h"

namespace Engine {
class Transform;
}

namespace Zephyn::PuzzleBlocks {

class IInteractivePuzzleObject {
public:
    virtual ~IInteractivePuzzleObject() = default;
    // Size of the highlight box around the object; 0 means no box.
    virtual float GetSelectionBoxSize() = 0;
    // Where the highlight flies to; can be null.
    virtual Engine::Transform* ThisTransform() = 0;
    // The left stick while the object is selected.
    virtual void LeftStick(Engine::Vector2 direction) = 0;
    virtual void SetSelected(bool state) = 0;
};

}  // namespace Zephyn::PuzzleBlocks
