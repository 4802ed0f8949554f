#pragma once
// One cell of a puzzle grid and the hub between the path and the features standing on it. The
// path controller asks the cell whether a feature takes a push, tells it when the path comes to
// lie on it, and the playhead tells it when it passes; the cell hands each of these on to its
// occupiers in registration order. The cell also sinks and rises as it closes and opens, flashes
// when the camera looks at its puzzle, raises its sound emitter the first time, and keeps the
// push block of a push-block cell.
//
// The blocked flag has several writers (toggle obstacles, moving obstacles, fragment groups), each
// of which may stand on the same cell: each writer holds and releases its own hold, and the flag
// reads true while the authored value or any hold says so, so that one writer's release never
// clears another's block.
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "puzzle/GridObjectBase.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {

class PuzzleController;
class GridCubeMaterialAnimator;
class PushGripBox;
class PlanetStyleObject;
class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace PuzzleBlocks {
class BumpyBlock;
class FragmentGroup;
class IceBlock;
class PuzzleConnection;
class PushBlock;
class SoundEmitter;
}  // namespace PuzzleBlocks

class GridCube : public GridObjectBase {
    ZE_OBJECT(GridCube, "Zephyn.GridCube", GridObjectBase)

public:
    using IPuzzleBlockFeature = PuzzleBlocks::IPuzzleBlockFeature;

    // Authored start value; tempo and toggle blocks change it. The path and blocks may enter.
    bool isTraverseAble = true;
    Engine::Ref<Engine::Mesh> teleportHoleMesh;
    // The cell carries a sound emitter; the score counts these cells.
    bool isSoundEmitter = false;
    // A push-block cell waiting outside the field.
    bool isPushAble = false;
    // Authored kind markers; nothing reads them.
    bool isTempoBlock = false;
    bool isToggleBlock = false;
    bool isFragmentButton = false;
    // A movable cell sinks half as deep and always gets the plain side material.
    bool isMoveAble = false;
    // One of the grid's pair of teleport cells.
    bool isTeleport = false;
    // The visible body; sinks and rises.
    Engine::Ref<Engine::GameObject> gfxObject;
    Engine::Ref<Engine::Transform> emitterHolder;
    // Found among the cell's descendants when first needed.
    Engine::Ref<PuzzleBlocks::SoundEmitter> currentSoundEmitter;
    Engine::Ref<Engine::Renderer> faceRenderer;
    std::vector<Engine::Ref<Engine::Renderer>> sideRenderers;
    Engine::Ref<PushGripBox> pushGripBox;
    // Played by the push block when it is selected.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioSelectCube;
    // Shown by the push block when a push is refused.
    Engine::Ref<TutorialMessageObject> TutorialPushBlockedMessage;
    // The push sound, handed to the cell's push block.
    Engine::Ref<AudioSystem::AudioEventTrigger> pushAudioEvent;
    // The path lies on the cell; nothing reads it.
    bool hasPath = false;

    template <class V>
    void Reflect(V& v) {
        GridObjectBase::Reflect(v);
        v("isTraverseAble", isTraverseAble);
        v("isBlocked", _authoredBlocked);
        v("teleportHoleMesh", teleportHoleMesh);
        v("isSoundEmitter", isSoundEmitter);
        v("isPushAble", isPushAble);
        v("isTempoBlock", isTempoBlock);
        v("isToggleBlock", isToggleBlock);
        v("isFragmentButton", isFragmentButton);
        v("isMoveAble", isMoveAble);
        v("isTeleport", isTeleport);
        v("gfxObject", gfxObject);
        v("emitterHolder", emitterHolder);
        v("currentSoundEmitter", currentSoundEmitter);
        v("_pushBlock", _pushBlock);
        v("faceRenderer", faceRenderer);
        v("sideRenderers", sideRenderers);
        v("pushGripBox", pushGripBox);
        v("audioSelectCube", audioSelectCube);
        v("TutorialPushBlockedMessage", TutorialPushBlockedMessage);
        v("pushAudioEvent", pushAudioEvent);
    }

    // Nothing may enter the cell: the authored value, or any writer's hold.
    bool isBlocked() const { return _authoredBlocked || !_blockHolds.empty(); }
    // A writer holds (true) or releases (false) its own block on the cell; holding twice or
    // releasing a hold never taken changes nothing. holder is compared by identity only.
    void SetBlockedHold(const Engine::Object* holder, bool state);
    bool HasBlockedHold(const Engine::Object* holder) const;
    // Flips holder's own hold and answers whether it now holds.
    bool ToggleBlockedHold(const Engine::Object* holder);

    bool IsOccupied() const;
    bool IsPuzzleConnection() const { return _puzzlePuzzleConnection.get() != nullptr; }
    PuzzleBlocks::PuzzleConnection* PuzzleConnection() const { return _puzzlePuzzleConnection.get(); }
    Zephyn::PuzzleController* PuzzleController() const { return _puzzleController.get(); }
    PuzzleBlocks::PushBlock* PushBlock() const { return _pushBlock.get(); }
    bool IsInFragmentGroup() const { return _isInFragmentGroup; }
    void SetIsInFragmentGroup(bool state) { _isInFragmentGroup = state; }
    bool IsLocked() const { return _isLocked; }
    bool DidLookAt() const { return _didLookAt; }
    const Engine::Color& FaceColor() const { return _faceColor; }
    const Engine::Color& HilightColor() const { return _hilightColor; }
    // The features standing on the cell, in registration order.
    std::vector<IPuzzleBlockFeature*> Occupiers() const;
    GridCubeMaterialAnimator* MaterialAnimator() const { return _gridCubeMaterialAnimator.get(); }

    Tracker& FoldOutDelayTick();
    Tracker& FoldOutTick();
    Tracker& TraversableAnimationTick();

    // Set-up by the grid: occupiers start anew, materials are chosen once, the cell starts
    // inactive.
    void Init(Zephyn::PuzzleController* puzzleController);
    void SetIsActive(bool state);
    // Nothing on a completed puzzle's cell.
    void SetIsLocked(bool state);
    void SetCompleted();
    // True on an unlocked cell: a one-second flash of the face, and the first time the sound
    // emitter rises after 0.4 to 0.9 s. False shows nothing.
    void SetLookAt(bool state);
    // Opens (true) or closes the cell: occupiers sink first, then the body.
    void SetTraversable(bool state, bool animate);
    // Animated over one eighth note of the musical clock from where the body stands.
    void SetIsSunken(bool state, bool animate);
    // Offers the push to every occupier, also after one took it; true when any took it.
    bool GridCubePathPush(Engine::Vector2Int direction);
    void SetPathTouch(bool state);
    void CursorTouch(Engine::Vector2 direction);
    // No feature is listed twice.
    void SetOccupiedBy(IPuzzleBlockFeature* gridObject);
    void RemoveOccupier(IPuzzleBlockFeature* gridObjectBase);
    PuzzleBlocks::IceBlock* IsOccupiedByIceBlock() const;
    PuzzleBlocks::BumpyBlock* IsOccupiedByBumpy() const;
    // True: the cell becomes a push-block cell and answers its push block; false removes its push
    // blocks and answers null.
    PuzzleBlocks::PushBlock* SetPushAble(bool state, int index);
    void SetIsHoveringOutsidePuzzle(bool state, PuzzleBlocks::PushBlock* pushBlock) override;
    void RegisterInFragmentGroup(PuzzleBlocks::FragmentGroup* fragmentGroup);
    void SetSideMaterials();
    // The style's BlockSurface material when open, else BlockSide; null without a style.
    Engine::Material* GetFaceMaterialStyle() const;
    Engine::Material* GetFaceMaterial() const;
    // Draws from the shared random source even when the answer cannot depend on it.
    Engine::Material* GetRandomSideMaterialStyle() const;
    void SetFaceMaterial(Engine::Material* newMaterial) { (void)newMaterial; }
    void UnTouch(Engine::Vector2Int direction) { (void)direction; }

private:
    Zephyn::PlanetStyleObject* Style() const;

    bool _authoredBlocked = false;
    std::vector<int> _blockHolds;
    std::vector<Engine::Ref<IPuzzleBlockFeature>> _occupiers;
    Engine::Ref<GridCubeMaterialAnimator> _gridCubeMaterialAnimator;
    bool _isLocked = false;
    bool _isInFragmentGroup = false;
    Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    bool _wasLocked = false;
    Engine::Ref<PuzzleBlocks::PushBlock> _pushBlock;
    std::optional<Tracker> _foldOutDelayTick;
    std::optional<Tracker> _foldOutTick;
    bool _didLookAt = false;
    Engine::Ref<PuzzleBlocks::PuzzleConnection> _puzzlePuzzleConnection;
    Engine::MaterialPropertyBlock _topMaterialPropertyBlock;
    Engine::Color _faceColor;
    Engine::Color _hilightColor;
    std::optional<Tracker> _traversableAnimationTick;
};

}  // namespace Zephyn
