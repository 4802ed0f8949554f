#pragma once
// An ice block: it stands one unit above the cell layer on a cell it occupies, and slides when the
// player drags it (or pushes the stick while it is selected) until something stops it, through
// teleports, bouncing back out of a teleport that leads against an obstacle and bumping a bumpy
// block it runs into. A row push may carry it out of the field onto the new push block, which it
// then rides until a push brings it back.
//
// Every animation of a slide (legs, hops, the bounce) runs on the block's own move tracker, which a
// restart and a deactivation stop, so that nothing of an old slide acts on the new state.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualEffect.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/GridObjectBase.h"
#include "puzzle/IPuzzleBlockFeature.h"
#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"
#include "puzzle/blocks/LazyTracker.h"
#include "ui/LegendData.h"

namespace Zephyn {
class GridCube;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class PushBlock;

class IceBlock : public GridObjectBase,
                 public Heddlow::IRemoteTapReceiver,
                 public IPuzzleBlockFeature,
                 public IInteractivePuzzleObject {
    ZE_OBJECT(IceBlock, "Zephyn.PuzzleBlocks.IceBlock", GridObjectBase)

public:
    // Attention sparkle around the block; can be unset.
    Engine::Ref<Engine::VisualEffect> interactEffect;
    // The visible block: (0, 0, 0) raised, (0, -1, 0) sunk or hidden.
    Engine::Ref<Engine::GameObject> gfxObject;
    // Slide sound; can be unset.
    Engine::Ref<AudioSystem::AudioEventTrigger> moveEvent;
    // The controller legend line shown while the puzzle is active.
    UI::Switch::LegendData legendData;
    Engine::Ref<Engine::Animator> iceBlockAnimator;
    // Preview offset in cells over world drag distance, into an open cell and into one it cannot enter.
    Engine::AnimationCurve dragEfficiencyCurve;
    Engine::AnimationCurve badDragEfficiencyCurve;

    template <class V>
    void Reflect(V& v) {
        GridObjectBase::Reflect(v);
        v("interactEffect", interactEffect);
        v("gfxObject", gfxObject);
        v("moveEvent", moveEvent);
        v("legendData", legendData);
        v("iceBlockAnimator", iceBlockAnimator);
        v("dragEfficiencyCurve", dragEfficiencyCurve);
        v("badDragEfficiencyCurve", badDragEfficiencyCurve);
    }

    // Out of the field it cannot be dragged; back in, its rotation is reset.
    void SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) override;

    // Claimed within 100 px unless the path head is strictly nearer; positions in screen pixels.
    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;

    void SetIsPuzzleActive(bool state) override;
    // Takes its start cell from its local position and registers there.
    void Init(PuzzleController* puzzleController) override;
    void Reset() override;
    // True unless sunk: a raised ice block stops the path in front of it.
    bool Push(Engine::Vector2Int direction) override { (void)direction; return !_isSunken; }
    void SetSunken(bool state, bool animate) override;

    float GetSelectionBoxSize() override { return 0.9f; }
    Engine::Transform* ThisTransform() override;
    void LeftStick(Engine::Vector2 direction) override;
    void SetSelected(bool state) override;

    // The slide scan in a unit grid direction; nothing while sunk or already moving.
    void CalculateMove(Engine::Vector2Int direction);
    void Interact() {}

    static float GetMinDragThreshold() { return 0.05f; }
    static float GetDragMagnitudeTarget() { return 0.55f; }

    Engine::Vector2Int InitialPosition() const { return _initialPosition; }
    bool IsInteractable() const { return _isInteractable; }
    bool IsMoving() const { return _moving; }
    bool IsSunken() const { return _isSunken; }
    bool TapDown() const { return _tapDown; }
    bool DidMove() const { return _didMove; }
    bool LegendAdded() const { return _legendAdded; }
    bool IsPuzzleActive() const { return _isActive; }
    PushBlock* ParentPushBlock() const { return _parentPushBlock.get(); }
    GridCube* TouchCube() const { return _touchCube.get(); }

    void LateUpdate() override;
    void OnDestroy() override;
    // Counts the stops of the move tracker; a slide's callbacks act only under their own count.
    int MoveSerial() const { return _moveSerial; }

private:
    struct Slide;

    Tracker& ActivateTick() { return _activateTick.get(); }
    Tracker& TraversableAnimationTick() { return _traversableAnimationTick.get(); }
    Tracker& MoveTick() { return _moveTick.get(); }
    void StopMoves();
    void DoMove(const std::shared_ptr<Slide>& slide);
    void MoveEnd(Engine::Vector2Int moveDirection);
    void LeaveCurrentCell();
    void EndRide();
    void SetGfxLocal(const Engine::Vector3& position);
    Engine::Vector2Int GetPathDirFromDragDir(Engine::Vector2 screenSpaceDragDir) const;
    float TapDistance(Engine::Vector2 tapPosition, Engine::GameObject* checkObject) const;
    Engine::Vector3 GetWorldPosition(Engine::Vector2 input) const;
    Engine::Camera* GameCamera() const;
    bool TakesInput() const;

    Engine::Ref<PuzzleController> _puzzleController;
    bool _tapDown = false;
    Engine::Vector2 _dragStartPosition;
    Engine::Vector2Int _initialPosition;
    bool _isInteractable = true;
    Engine::Ref<PushBlock> _parentPushBlock;
    Engine::Ref<GridCube> _touchCube;
    LazyTracker _activateTick{"IceBlock activate"};
    bool _moving = false;
    bool _isSunken = false;
    LazyTracker _traversableAnimationTick{"IceBlock traversable"};
    bool _legendAdded = false;
    bool _isActive = false;
    bool _didMove = false;
    Engine::Vector2 _startDragWorldPosition;
    Engine::Ref<Engine::Camera> _camera;
    LazyTracker _moveTick{"IceBlock move"};
    // The slide running now comes out of a teleport bounce; it bounces no further.
    bool _bouncing = false;
    BlockSlideResult _scan;
    int _moveSerial = 0;
};

}  // namespace Zephyn::PuzzleBlocks
