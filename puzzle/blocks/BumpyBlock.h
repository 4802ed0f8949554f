#pragma once
// A bumpy block: it stands on a cell and moves only when pushed, sliding in the push direction
// until something stops it. While raised it stops the path in front of it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "puzzle/GridObjectBase.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn::PuzzleBlocks {

class PushBlock;

class BumpyBlock : public GridObjectBase, public IPuzzleBlockFeature {
    ZE_OBJECT(BumpyBlock, "Zephyn.PuzzleBlocks.BumpyBlock", GridObjectBase)

public:
    // The visible block: (0, 0, 0) raised, (0, -1, 0) sunk.
    Engine::Ref<Engine::GameObject> gfxObject;

    template <class V>
    void Reflect(V& v) {
        GridObjectBase::Reflect(v);
        v("gfxObject", gfxObject);
    }

    // Takes its start cell from its local position and registers there.
    void Init(PuzzleController* puzzleController) override;
    // Records the push block; nothing else.
    void SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) override;

    Engine::Vector2Int InitialPosition() const { return _initialPosition; }

private:
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Ref<PushBlock> _parentPushBlock;
    Engine::Vector2Int _initialPosition;
};

}  // namespace Zephyn::PuzzleBlocks
