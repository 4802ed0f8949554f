/*
 * Passes each push, path touch and playhead touch on a grid cell to the features registered on it,
 * and drives the cell's own look, movement and push block. Init comes first: it stores the puzzle
 * controller, from which the styles, materials and grid are then reached, and empties the list of
 * occupiers that the forwarding methods walk. Later calls lock, open or complete the cell.
 * Flashes, sinking and the delayed emitter rise run as callbacks that hold weakly checked
 * references and do nothing once their target is gone.
 */
#include "puzzle/GridCube.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCubeMaterialAnimator.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/PushGripBox.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/blocks/SoundEmitter.h"
#include "ui/TutorialMessageObject.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GridCube)

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;
using PuzzleBlocks::IPuzzleBlockFeature;

namespace {
const char* const kBaseColor = "_BaseColor";
constexpr float kFlashSeconds = 1.0f;

// Blends each channel linearly, alpha included: 0.7 towards 0.4 at t = 0.5 gives 0.55. t is not
// limited here, so the caller clamps it.
Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// ---- blocked holds ----------------------------------------------------------------------------

void GridCube::SetBlockedHold(const Engine::Object* holder, bool state) {
    if (!holder) return;
    // Only the id is kept, so a hold lasts until SetBlockedHold is called with false for the same
    // object.
    const int id = holder->GetInstanceID();
    auto it = std::find(_blockHolds.begin(), _blockHolds.end(), id);
    if (state && it == _blockHolds.end()) _blockHolds.push_back(id);
    if (!state && it != _blockHolds.end()) _blockHolds.erase(it);
}

bool GridCube::HasBlockedHold(const Engine::Object* holder) const {
    return holder && std::find(_blockHolds.begin(), _blockHolds.end(), holder->GetInstanceID()) != _blockHolds.end();
}

// Acts on this holder's entry alone. If A holds and B toggles, the answer is true and both ids are
// listed; B toggling again answers false, yet isBlocked() stays true through A.
bool GridCube::ToggleBlockedHold(const Engine::Object* holder) {
    const bool hold = !HasBlockedHold(holder);
    SetBlockedHold(holder, hold);
    return hold;
}

// ---- occupiers --------------------------------------------------------------------------------

bool GridCube::IsOccupied() const {
    // Counts references that still resolve, so a list with nothing but stale entries reads as
    // unoccupied.
    for (const auto& o : _occupiers)
        if (o.get()) return true;
    return false;
}

// Builds a new list on each call, leaving out stale references. Callers can loop over it while
// features register or leave, which would invalidate iterators into _occupiers itself.
std::vector<IPuzzleBlockFeature*> GridCube::Occupiers() const {
    std::vector<IPuzzleBlockFeature*> out;
    for (const auto& o : _occupiers)
        if (IPuzzleBlockFeature* f = o.get()) out.push_back(f);
    return out;
}

void GridCube::SetOccupiedBy(IPuzzleBlockFeature* gridObject) {
    if (!gridObject) return;
    for (const auto& o : _occupiers)
        if (o.raw() == gridObject) return;
    _occupiers.emplace_back(gridObject);
}

void GridCube::RemoveOccupier(IPuzzleBlockFeature* gridObjectBase) {
    for (auto it = _occupiers.begin(); it != _occupiers.end(); ++it)
        if (it->raw() == gridObjectBase) {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough
            // because SetOccupiedBy refuses duplicates, and the rest keep their order.
            _occupiers.erase(it);
            return;
        }
}

// Answers the first match in registration order, or null when no live occupier is of this type.
PuzzleBlocks::IceBlock* GridCube::IsOccupiedByIceBlock() const {
    for (IPuzzleBlockFeature* f : Occupiers())
        if (auto* ice = dynamic_cast<PuzzleBlocks::IceBlock*>(f)) return ice;
    return nullptr;
}

PuzzleBlocks::BumpyBlock* GridCube::IsOccupiedByBumpy() const {
    for (IPuzzleBlockFeature* f : Occupiers())
        if (auto* bumpy = dynamic_cast<PuzzleBlocks::BumpyBlock*>(f)) return bumpy;
    return nullptr;
}

bool GridCube::GridCubePathPush(Engine::Vector2Int direction) {
    if (_occupiers.empty()) return false;
    // A copy, so that a feature may leave the cell while it is pushed.
    const std::vector<IPuzzleBlockFeature*> offered = Occupiers();
    // Collects the answers instead of returning at the first yes: if the first feature refuses and
    // the second accepts, the result is true and both have been asked.
    bool taken = false;
    for (IPuzzleBlockFeature* f : offered)
        if (f->Push(direction)) taken = true;
    return taken;
}

void GridCube::SetPathTouch(bool state) {
    // Set before the features are told, so one that reads the flag from its PathTouch sees the new
    // state.
    hasPath = state;
    for (IPuzzleBlockFeature* f : Occupiers()) f->PathTouch(state);
}

void GridCube::CursorTouch(Engine::Vector2 direction) {
    for (IPuzzleBlockFeature* f : Occupiers()) f->CursorTouch(direction);
}

// ---- trackers ---------------------------------------------------------------------------------

GridObjectBase::Tracker& GridCube::FoldOutDelayTick() {
    // Created on first request and never reset here, so later calls get the same tracker and can
    // stop what an earlier call started.
    if (!_foldOutDelayTick) _foldOutDelayTick.emplace();
    return *_foldOutDelayTick;
}

GridObjectBase::Tracker& GridCube::FoldOutTick() {
    if (!_foldOutTick) _foldOutTick.emplace();
    return *_foldOutTick;
}

GridObjectBase::Tracker& GridCube::TraversableAnimationTick() {
    if (!_traversableAnimationTick) _traversableAnimationTick.emplace();
    return *_traversableAnimationTick;
}

// ---- materials --------------------------------------------------------------------------------

PlanetStyleObject* GridCube::Style() const {
    // Goes from the controller to its planet to the planet's style. Null before Init has stored a
    // controller, or when a link is missing; callers must check.
    const Zephyn::PuzzleController* puzzle = _puzzleController.get();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    return planet ? planet->PlanetStyleObject() : nullptr;
}

// Depends on isTraverseAble at the moment of the call. Init applies the result once;
// SetTraversable moves the body but does not choose the face material again.
Engine::Material* GridCube::GetFaceMaterialStyle() const {
    const PlanetStyleObject* style = Style();
    if (!style) return nullptr;
    return style->GetMaterialForType(isTraverseAble ? PlanetMaterialStyleType::BlockSurface
                                                    : PlanetMaterialStyleType::BlockSide);
}

Engine::Material* GridCube::GetFaceMaterial() const {
    const PlanetStyleObject* style = Style();
    return style ? style->GetMaterialForType(PlanetMaterialStyleType::BlockSide) : nullptr;
}

Engine::Material* GridCube::GetRandomSideMaterialStyle() const {
    // Drawn first, also for a movable cell, so that the random sequence does not depend on the
    // cell's kind.
    const int draw = Engine::Random::Range(0, 2);
    const PlanetStyleObject* style = Style();
    if (!style) return nullptr;
    if (isMoveAble || draw == 0) return style->GetMaterialForType(PlanetMaterialStyleType::BlockSide);
    return style->GetMaterialForType(PlanetMaterialStyleType::BlockSideAlt);
}

void GridCube::SetSideMaterials() {
    for (const auto& ref : sideRenderers) {
        // Drawn before the renderer is checked, so an empty entry still uses up one draw: four
        // entries with one missing make four draws, and the sequence for later cells stays the
        // same.
        Engine::Material* material = GetRandomSideMaterialStyle();
        if (Engine::Renderer* side = ref.get()) side->SetSharedMaterial(material);
    }
}

// ---- set-up -----------------------------------------------------------------------------------

void GridCube::Init(Zephyn::PuzzleController* puzzleController) {
    if (PushGripBox* grip = pushGripBox.get()) grip->Hide();
    // Must come before the push block's Init below, so that whatever registers on the cell from
    // there on is kept.
    _occupiers.clear();
    gameObject()->SetActive(true);
    _puzzleController = puzzleController;
    PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;

    if (isPushAble) {
        PuzzleBlocks::PushBlock* pushBlock = _pushBlock.get();
        if (!pushBlock) {
            Engine::Debug::LogWarning("missing pushblock component", this);
            // A component already on the object is reused before a new one is added. In both cases
            // the grid's push block count goes up, because the reference was empty.
            pushBlock = GetComponent<PuzzleBlocks::PushBlock>();
            if (!pushBlock) pushBlock = gameObject()->AddComponent<PuzzleBlocks::PushBlock>();
            _pushBlock = pushBlock;
            if (grid) grid->IncrementAddedPushBlocks();
        }
        // An authored push block is set up here too: nothing else gives it its cell and grid.
        pushBlock->Init(this, grid, grid ? grid->AddedInteractiveObjects() : 0);
        pushBlock->pushBlockTrigger = pushAudioEvent;
    }

    SetSideMaterials();
    // The game object stays active. A push-block cell has its block disabled and animated out; on
    // other cells this only looks up the sound emitter.
    SetIsActive(false);

    if (isTeleport)
        if (Engine::Renderer* face = faceRenderer.get())
            if (auto* filter = face->GetComponent<Engine::MeshFilter>()) filter->SetMesh(teleportHoleMesh.get());

    // Needs _puzzleController, which is why it is read after that has been stored.
    PlanetStyleObject* style = Style();
    if (style && style->materialAnimationStyle != PlanetStyleObject::MaterialAnimationStyles::None) {
        // Init can run again on the same cell; the earlier animator is destroyed so that two do
        // not drive it at once.
        if (GridCubeMaterialAnimator* old = _gridCubeMaterialAnimator.get()) Destroy(old);
        auto* animator = gameObject()->AddComponent<GridCubeMaterialAnimator>();
        animator->Init(this, style->materialAnimationStyle);
        _gridCubeMaterialAnimator = animator;
    }

    _puzzlePuzzleConnection = GetComponentInChildren<PuzzleBlocks::PuzzleConnection>(false);
    if (PuzzleBlocks::PuzzleConnection* connection = _puzzlePuzzleConnection.get()) {
        // Style may be null here, in which case the connection is given a null material.
        connection->SetMaterial(style ? style->pathMaterial.get() : nullptr);
        // A broken pairing would lead a path or a playhead nowhere: the cell plays as a plain one.
        if (!connection->CheckPairing()) _puzzlePuzzleConnection = nullptr;
    }

    if (puzzleController && puzzleController->IsCompleted()) SetLookAt(true);

    Engine::Material* faceMaterial = GetFaceMaterialStyle();
    if (Engine::Renderer* face = faceRenderer.get()) face->SetSharedMaterial(faceMaterial);
    // Materials without the _BaseColor property fall back to their general colour. With no
    // material at all, _faceColor keeps its previous value.
    if (faceMaterial)
        _faceColor = faceMaterial->HasColor(kBaseColor) ? faceMaterial->GetColor(kBaseColor) : faceMaterial->color();
    // Halfway from the face colour to opaque white, per channel: 0.4 becomes 0.7, and 1 stays 1.
    _hilightColor = Engine::Color(0.5f * _faceColor.r + 0.5f, 0.5f * _faceColor.g + 0.5f, 0.5f * _faceColor.b + 0.5f,
                                  0.5f * _faceColor.a + 0.5f);
    _topMaterialPropertyBlock = Engine::MaterialPropertyBlock();
}

void GridCube::SetIsActive(bool state) {
    // Runs before the push-block check, so it serves every emitter cell. The search, which covers
    // the cell's children, is repeated on later calls until an emitter is found.
    if (isSoundEmitter && !currentSoundEmitter.get()) {
        currentSoundEmitter = GetComponentInChildren<PuzzleBlocks::SoundEmitter>(true);
        if (!currentSoundEmitter.get()) Engine::Debug::LogError("grid cube is soundemitter but has no emitter model", this);
    }
    if (!isPushAble) return;
    PuzzleBlocks::PushBlock* pushBlock = _pushBlock.get();
    if (!state) {
        if (pushBlock) {
            pushBlock->SetEnabled(false);
            pushBlock->AnimateOut();
        }
        return;
    }
    // The object is activated before its push block is enabled and animated in.
    gameObject()->SetActive(true);
    if (pushBlock) {
        pushBlock->SetEnabled(true);
        pushBlock->AnimateIn();
    }
}

void GridCube::SetIsLocked(bool state) {
    const Zephyn::PuzzleController* puzzle = _puzzleController.get();
    if (puzzle && puzzle->IsCompleted()) return;
    _isLocked = state;
    _wasLocked = !state;
}

void GridCube::SetCompleted() {
    // Unlocking comes first because SetLookAt ignores a locked cell. SetIsLocked does nothing once
    // the puzzle reports completion, so a locked cell is released only if this runs before that.
    SetIsLocked(false);
    SetLookAt(true);
}

void GridCube::SetLookAt(bool state) {
    if (state && !_isLocked) {
        // The callbacks may run after the cell is destroyed, so they hold a checked reference
        // instead of this.
        Engine::Ref<GridCube> self(this);
        // Fades from the highlight back to the face colour. Both are read on each step, not
        // captured, so a flash started by Init before it works out the colours still picks them
        // up.
        Ticker::Tween(kFlashSeconds, [self](float t) {
            GridCube* cube = self.get();
            if (!cube) return;
            const Engine::Color c = Mix(cube->_hilightColor, cube->_faceColor, Engine::Mathf::Clamp01(t));
            cube->_topMaterialPropertyBlock.SetColor(kBaseColor, c);
            // The colour goes through a property block because the material is shared; changing
            // the material would tint other cells that use it.
            if (Engine::Renderer* face = cube->faceRenderer.get()) face->SetPropertyBlock(cube->_topMaterialPropertyBlock);
        });
        if (!_didLookAt) {
            FoldOutDelayTick().Stop();
            FoldOutTick().Stop();
            FoldOutDelayTick().DelayedAction(Engine::Random::Range(0.4f, 0.9f), [self] {
                GridCube* cube = self.get();
                if (!cube || !cube->isSoundEmitter) return;
                if (PuzzleBlocks::SoundEmitter* emitter = cube->currentSoundEmitter.get()) emitter->AnimateIn();
            });
            // Set when the delay starts, not when the emitter rises, so another look during the
            // wait does not restart it. Init leaves it set.
            _didLookAt = true;
        }
    }
    _wasLocked = false;
}

// ---- opening and sinking ----------------------------------------------------------------------

void GridCube::SetTraversable(bool state, bool animate) {
    // Changed before the occupiers are told, so a feature that asks the cell from SetSunken gets
    // the new state.
    isTraverseAble = state;
    for (IPuzzleBlockFeature* f : Occupiers()) f->SetSunken(!state, animate);
    SetIsSunken(!state, animate);
}

void GridCube::SetIsSunken(bool state, bool animate) {
    // Local offsets from the rest position: 0 when raised, -0.5 for a sunken movable cell, -1 for
    // other sunken cells.
    const Engine::Vector3 target = !state ? Engine::Vector3(0, 0, 0)
                                   : isMoveAble ? Engine::Vector3(0, -0.5f, 0)
                                                : Engine::Vector3(0, -1.0f, 0);
    Engine::GameObject* body = gfxObject.get();
    if (!animate) {
        if (body) body->transform()->SetLocalPosition(target);
        return;
    }
    // Stops the running move before reading the position, so two tweens never pull on the body. A
    // cell reopened at -0.4 rises from -0.4 instead of jumping.
    TraversableAnimationTick().Stop();
    const Engine::Vector3 start = body ? body->transform()->localPosition() : target;
    const AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance();
    // Without a metronome the length is 0.
    const float length = clock ? float(clock->GetLength(AudioSystem::Metronome::TickRate::Sub8)) : 0.0f;
    Engine::Ref<Engine::GameObject> bodyRef(body);
    TraversableAnimationTick().Tween(
        length, Easing::SineEaseInOut,
        [bodyRef, start, target](float t) {
            if (Engine::GameObject* b = bodyRef.get()) b->transform()->SetLocalPosition(Engine::Vector3::Lerp(start, target, t));
        },
        [bodyRef, target] {
            // Places the body exactly on the target at the end, whatever the last step's t was.
            if (Engine::GameObject* b = bodyRef.get()) b->transform()->SetLocalPosition(target);
        });
}

// ---- push-block cells -------------------------------------------------------------------------

PuzzleBlocks::PushBlock* GridCube::SetPushAble(bool state, int index) {
    isPushAble = state;
    if (!state) {
        // Walks all push block components on the object, not just the one in _pushBlock.
        for (PuzzleBlocks::PushBlock* pushBlock : GetComponents<PuzzleBlocks::PushBlock>()) pushBlock->Remove();
        return nullptr;
    }
    if (!_pushBlock.get()) _pushBlock = gameObject()->AddComponent<PuzzleBlocks::PushBlock>();
    PuzzleBlocks::PushBlock* pushBlock = _pushBlock.get();
    Zephyn::PuzzleController* puzzle = _puzzleController.get();
    // The grid comes from the stored controller, so before Init the push block is set up with a
    // null grid.
    pushBlock->Init(this, puzzle ? puzzle->PuzzleGrid() : nullptr, index);
    pushBlock->SetDidTryPush();
    pushBlock->pushBlockTrigger = pushAudioEvent;
    pushBlock->UpdateInteractionIndex(index);
    return pushBlock;
}

void GridCube::SetIsHoveringOutsidePuzzle(bool state, PuzzleBlocks::PushBlock*) {
    // Also decides whether SetIsActive touches the push block, since that returns early when
    // isPushAble is false. The block passed in is ignored; the cell's own is switched.
    isPushAble = state;
    if (PuzzleBlocks::PushBlock* pushBlock = _pushBlock.get()) pushBlock->SetEnabled(state);
}

// Records membership only, not which group, so registering again changes nothing;
// SetIsInFragmentGroup(false) clears it.
void GridCube::RegisterInFragmentGroup(PuzzleBlocks::FragmentGroup*) { _isInFragmentGroup = true; }

}  // namespace Zephyn
