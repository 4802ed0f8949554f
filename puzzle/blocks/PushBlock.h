#pragma once
// A push block: a cube floating outside one edge of a puzzle grid, in line with one row or column.
// A push shifts the whole line one cell into the grid; the cube pushed out at the far edge becomes
// the new push block, facing back.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/VectorInt.h"
#include "engine/render/VisualEffect.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"

namespace Zephyn {
class GridCube;
class GridObjectBase;
class PuzzleGrid;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class PushBlock : public Engine::Behaviour, public Heddlow::IRemoteTapReceiver, public IInteractivePuzzleObject {
    ZE_OBJECT(PushBlock, "Zephyn.PuzzleBlocks.PushBlock", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // The push sound, taken from the cell.
    Engine::Ref<AudioSystem::AudioEventTrigger> pushBlockTrigger;
    // Selected by the gamepad.
    bool isSelected = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pushBlockTrigger", pushBlockTrigger);
    }

    // Stores cell and grid and takes row and direction from the cell's side of the grid; the index
    // is not kept.
    void Init(Zephyn::GridCube* gridCube, PuzzleGrid* puzzleGrid, int index);
    void Reverse(int thisRow, Engine::Vector2Int direction, PuzzleGrid* puzzleGrid);
    // Enabled: taps at priority 10 and the attention stars; disabled: Remove.
    void SetEnabled(bool state);
    // Grows in after a random 0.5 to 1.5 s; the cell's reveal follows 0.25 s after that delay.
    void AnimateIn();
    // Shrinks away over 0.75 s and switches its object off.
    void AnimateOut();
    // Detaches the tap receiver and destroys the effects below the block.
    void Remove();
    void SetDidTryPush() { _didTryToPush = true; }
    // Joins or leaves the gamepad selection and the controller legend.
    void RegisterInteractionIndex();
    void UnRegisterInteractionIndex();
    void UpdateInteractionIndex(int index);
    void SetNeedsAttention(bool state);
    // Shifts the line one cell into the grid, or bounces back when a refusal test says no.
    void Push();
    // The path head stands on one of rowBlocks.
    bool PushingPlayHead(const std::vector<GridObjectBase*>& rowBlocks) const;
    // A teleport cell of rowBlocks lies under the path.
    bool PushingBlocked(const std::vector<GridObjectBase*>& rowBlocks) const;
    // Two cells outside the grid edge on the block's side, in line with its row, at height 0.
    Engine::Vector3 GetRestPosition() const;
    void Interact() {}
    bool IsPushing() const { return _pushing; }

    Zephyn::GridCube* GridCube() const;
    int Row() const { return _row; }
    // Points into the grid.
    Engine::Vector2Int PushDirection() const { return _pushDirection; }
    int Index() const { return _index; }
    bool IsEnabled() const { return _isEnabled; }
    bool DidTryToPush() const { return _didTryToPush; }
    bool IsAnimatedIn() const { return _isAnimatedIn; }
    Engine::VisualEffect* InteractStars() const { return _interactStars.get(); }

    // Pushes on touch-down; they join with the row push of the block.
    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;

    float GetSelectionBoxSize() override { return 1.25f; }
    Engine::Transform* ThisTransform() override;
    // Pushes when the stick leans toward the grid.
    void LeftStick(Engine::Vector2 direction) override;
    void SetSelected(bool state) override;

    void Update() override;
    void OnDestroy() override;

private:
    Tracker& AnimateInTick();
    Tracker& PushTick();
    // A push in flight ends at once, row shift included, so that its end never acts on a later state.
    void FinishPush();

    mutable Engine::Ref<Zephyn::GridCube> _gridCube;
    Engine::Ref<PuzzleGrid> _puzzleGrid;
    int _row = 0;
    Engine::Vector2Int _pushDirection;
    std::optional<Tracker> _animateInTick;
    std::optional<Tracker> _pushTick;
    int _index = -1;
    bool _isEnabled = false;
    float _timeOffset = 0.0f;
    Engine::Ref<Engine::VisualEffect> _interactStars;
    bool _pushing = false;
    bool _didTryToPush = false;
    bool _isAnimatedIn = false;
    bool _isAnimating = false;
};

}  // namespace Zephyn::PuzzleBlocks
