#pragma once
// Anything placed on a puzzle grid by grid position: cells, ice blocks and bumpy blocks. The
// object at grid position (x, y) stands at local position (x, height, y) of its puzzle.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/math/VectorInt.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

namespace PuzzleBlocks {
class PushBlock;
}

class GridObjectBase : public Engine::Behaviour {
    ZE_OBJECT(GridObjectBase, "Zephyn.GridObjectBase", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // x the column, y the row.
    Engine::Vector2Int gridPosition;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gridPosition", gridPosition);
    }

    // The first call only: the grid position from the local x and z, halves to the even integer.
    void RefreshGridPosition();
    // The grid position changes at once; the object travels there over 0.25 s (sine ease-in-out)
    // or at once when instant. A move still running jumps to its end first.
    void SetGridPosition(Engine::Vector2Int position, bool instant);
    // The object left the field (true) or entered it (false) in a row push; pushBlock is the new
    // push block outside. Nothing here.
    virtual void SetIsHoveringOutsidePuzzle(bool state, PuzzleBlocks::PushBlock* pushBlock) {
        (void)state;
        (void)pushBlock;
    }

    Tracker& PushTick();

private:
    std::optional<Tracker> _pushTick;
    bool _didSetGridPosition = false;
};

}  // namespace Zephyn
