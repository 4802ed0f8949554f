#pragma once
// A bumpy block: it stands on a cell and moves only when pushed (by the path head, an ice block or
// another bumpy block), sliding in the push direction until something stops it, through teleports,
// and then pushing whatever stands in front of it. While raised it stops the path in front of it.
// A row push carries it with its cell, out onto the new push block and back.
//
// Its legs and hops run on its own move tracker, which a restart and a deactivation stop, so that
// nothing of an old slide acts on the new state.
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "puzzle/GridObjectBase.h"
#include "puzzle/IPuzzleBlockFeature.h"
#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/blocks/LazyTracker.h"

namespace Zephyn {
class GridCube;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class PushBlock;

class BumpyBlock : public GridObjectBase, public IPuzzleBlockFeature {
    ZE_OBJECT(BumpyBlock, "Zephyn.PuzzleBlocks.BumpyBlock", GridObjectBase)

public:
    // The visible block: (0, 0, 0) raised, (0, -1, 0) sunk.
    Engine::Ref<Engine::GameObject> gfxObject;
    Engine::Ref<Engine::Animator> animator;
    // The sunk state a restart applies.
    bool _startSunken = false;
    // Slide sound; can be unset.
    Engine::Ref<AudioSystem::AudioEventTrigger> pushAudioEvent;

    template <class V>
    void Reflect(V& v) {
        GridObjectBase::Reflect(v);
        v("gfxObject", gfxObject);
        v("animator", animator);
        v("_startSunken", _startSunken);
        v("pushAudioEvent", pushAudioEvent);
    }

    // Records the push block it rides, or none.
    void SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) override;
    void SetIsPuzzleActive(bool state) override { SetIsActive(state); }
    // Takes its start cell from its local position and registers there.
    void Init(PuzzleController* puzzleController) override;
    void Reset() override;
    // Sunk: false. Raised: slides on and answers true, so whatever pushed it stops.
    bool Push(Engine::Vector2Int direction) override;
    void SetSunken(bool state, bool animate) override;

    // The slide scan in a unit grid direction; grid position and occupancy follow at once.
    void Move(Engine::Vector2Int direction);
    // Rises from one unit below (true) or sinks one unit and switches off; acts on changes only.
    void SetIsActive(bool state);

    Engine::Vector2Int InitialPosition() const { return _initialPosition; }
    bool IsSunken() const { return _isSunken; }
    PushBlock* ParentPushBlock() const { return _parentPushBlock.get(); }
    Tracker& ActivateTick() { return _activateTick.get(); }
    Tracker& TraversableAnimationTick() { return _traversableAnimationTick.get(); }
    Tracker& MoveTick() { return _moveTick.get(); }

    void LateUpdate() override;
    void OnDestroy() override;
    // Counts the stops of the move tracker; a slide's callbacks act only under their own count.
    int MoveSerial() const { return _moveSerial; }

private:
    struct Slide;
    void DoMove(const std::shared_ptr<Slide>& slide);
    void StopMoves();
    GridCube* CellAt(Engine::Vector2Int position) const;

    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Vector2Int _initialPosition;
    Engine::Ref<PushBlock> _parentPushBlock;
    LazyTracker _activateTick{"BumpyBlock activate"};
    LazyTracker _traversableAnimationTick{"BumpyBlock traversable"};
    LazyTracker _moveTick{"BumpyBlock move"};
    bool _isSunken = false;
    // Unset until the first activation call, which always acts.
    std::optional<bool> _isActive;
    BlockSlideResult _scan;
    int _moveSerial = 0;
};

}  // namespace Zephyn::PuzzleBlocks
