#pragma once
// An ice block: it stands one unit above the cell layer on a cell it occupies, and slides when the
// player drags it until something stops it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "puzzle/GridObjectBase.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
}

namespace Zephyn::PuzzleBlocks {

class PushBlock;

class IceBlock : public GridObjectBase, public IPuzzleBlockFeature {
    ZE_OBJECT(IceBlock, "Zephyn.PuzzleBlocks.IceBlock", GridObjectBase)

public:
    // The visible block: (0, 0, 0) raised, (0, -1, 0) sunk or hidden.
    Engine::Ref<Engine::GameObject> gfxObject;

    template <class V>
    void Reflect(V& v) {
        GridObjectBase::Reflect(v);
        v("gfxObject", gfxObject);
    }

    // Takes its start cell from its local position and registers there.
    void Init(PuzzleController* puzzleController) override;
    // Out of the field it cannot be dragged; back in, its rotation is reset.
    void SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) override;

    Engine::Vector2Int InitialPosition() const { return _initialPosition; }
    bool IsInteractable() const { return _isInteractable; }
    PushBlock* ParentPushBlock() const { return _parentPushBlock.get(); }

private:
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Ref<GridCube> _touchCube;
    Engine::Ref<PushBlock> _parentPushBlock;
    Engine::Vector2Int _initialPosition;
    bool _isInteractable = true;
    bool _didMove = false;
};

}  // namespace Zephyn::PuzzleBlocks
