/*
 * Runs a block that slides when pushed, rides on a push block outside the field, and can sink or
 * be reset. Push leads to Move, which works out the whole slide and books the end cell at once;
 * DoMove then only plays the picture, one straight leg at a time between teleports. So
 * gridPosition and the cells' occupiers are ahead of the transform while a slide runs. StopMoves
 * raises a serial that every slide callback compares with its own, which lets a new push, a reset
 * or an activation cut a slide off.
 */
#include "puzzle/blocks/BumpyBlock.h"

#include <vector>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/BlockSlideViews.h"
#include "puzzle/blocks/PushBlock.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::BumpyBlock)

using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;

namespace {
// The mover, while the slide that serial names is still its own.
template <class T>
T* Live(const Engine::Ref<T>& self, int serial) {
    // A slide begun at serial 4 gets null here once StopMoves has made it 5, and its callbacks
    // then leave the block alone.
    T* o = self.get();
    return o && o->MoveSerial() == serial ? o : nullptr;
}

// Grid y becomes world z and the block stands one unit up: cell (3, 2) gives (3, 1, 2).
Vector3 OnTop(Vector2Int cell) { return Vector3(float(cell.x), 1.0f, float(cell.y)); }
}  // namespace

// Shared by the callbacks of all legs. DoMove uses up the points from the front, so the final
// point is kept apart.
struct BumpyBlock::Slide {
    std::vector<BlockSlidePoint> points;
    // The slide's end and direction: every leg's end offers the push to the cell beyond it.
    BlockSlidePoint last;
};

void BumpyBlock::StopMoves() {
    _moveTick.StopAll();
    // A stopped tick still takes one last step; its callbacks see the new serial and do nothing.
    ++_moveSerial;
    // A slide cut off inside a teleport leaves the block shrunken, and straight legs set only the
    // position, so full size is restored here.
    transform()->SetLocalScale(Vector3::one);
}

// Null without controller, grid or playable cell at the position; callers have to test for it.
GridCube* BumpyBlock::CellAt(Vector2Int position) const {
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    return grid ? grid->GetGridBlock(position) : nullptr;
}

void BumpyBlock::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    // Rounded as the cells round their own places.
    const Vector3 local = transform()->localPosition();
    gridPosition = {Engine::Mathf::RoundToInt(local.x), Engine::Mathf::RoundToInt(local.z)};
    // Kept even when the start is off the grid, as Reset returns the block here.
    _initialPosition = gridPosition;
    GridCube* cube = CellAt(gridPosition);
    if (!cube) {
        Engine::Debug::LogWarning("bumpyblock start position is off grid", this);
        return;
    }
    cube->SetOccupiedBy(this);
}

void BumpyBlock::SetIsHoveringOutsidePuzzle(bool, PushBlock* pushBlock) {
    _parentPushBlock = pushBlock;
    // LateUpdate copies the carrying cell's rotation, so the block is straightened when it is let
    // go.
    if (!pushBlock) transform()->SetLocalRotation(Engine::Quaternion::identity);
}

void BumpyBlock::SetIsActive(bool state) {
    // A repeated activation would drop the block to rise again.
    if (_isActive && *_isActive == state) return;
    _isActive = state;
    // A running slide would write the same position as the rise or sink below.
    StopMoves();
    Vector3 target;
    if (state) {
        transform()->SetLocalPosition(Vector3(float(gridPosition.x), 0.0f, float(gridPosition.y)));
        gameObject()->SetActive(true);
        target = OnTop(gridPosition);
    } else {
        target = transform()->localPosition() - Vector3::up;
    }
    ActivateTick().Stop();
    // Read after the jump to the ground above, so that a rise at cell (3, 2) runs from (3, 0, 2)
    // to (3, 1, 2).
    const Vector3 from = transform()->localPosition();
    Engine::Ref<BumpyBlock> self(this);
    ActivateTick().Tween(
        0.5f, Easing::SineEaseInOut,
        [self, from, target](float t) {
            if (BumpyBlock* b = self.get()) b->transform()->SetLocalPosition(Vector3::LerpUnclamped(from, target, t));
        },
        [self, state] {
            if (BumpyBlock* b = self.get(); b && !state) b->gameObject()->SetActive(false);
        });
}

// Only a sunken block refuses. True means the push was accepted, even if the block then has no
// room to move.
bool BumpyBlock::Push(Vector2Int direction) {
    if (_isSunken) return false;
    Engine::Debug::Log("push block", this);
    Move(direction);
    return true;
}

void BumpyBlock::Move(Vector2Int direction) {
    if (direction == Vector2Int(0, 0)) return;
    // A new push during a slide takes over from where the picture stands.
    StopMoves();
    // Without this, a slide led back by a teleport could meet the block itself as an obstacle.
    if (GridCube* cube = CellAt(gridPosition)) cube->RemoveOccupier(this);
    ComputeLiveBlockSlide(_puzzleController.get(), BlockSlideRule::Bumpy(), gridPosition, direction, _scan);
    if (_scan.stoppedBeforeBumpy) Engine::Debug::Log("next block is occupied", this);
    // A push during a slide therefore scans from the earlier slide's end cell, while the picture
    // starts from wherever it has got to.
    gridPosition = _scan.end;
    auto slide = std::make_shared<Slide>();
    // Copied because the next push overwrites _scan while callbacks may still hold this slide.
    slide->points.assign(_scan.points.begin(), _scan.points.begin() + _scan.pointCount);
    slide->last = slide->points.back();
    // Also books the start cell again when the block could not move.
    if (GridCube* cube = CellAt(slide->last.position)) cube->SetOccupiedBy(this);
    DoMove(slide);
}

void BumpyBlock::DoMove(const std::shared_ptr<Slide>& slide) {
    auto& points = slide->points;
    // Equal ends mean there is nothing to play: the block was stuck, or it stops on a teleport's
    // exit.
    if (points.empty() || points.front().position == points.back().position) return;
    if (AudioSystem::AudioEventTrigger* sound = pushAudioEvent.get()) sound->OnPlay(gameObject());
    const Vector2Int d = slide->last.direction;
    // Move turns a zero direction away, so there is a direction to face.
    transform()->SetLocalRotation(Engine::Quaternion::LookRotation(Vector3(float(d.x), 0.0f, float(d.y)), Vector3::up));
    const Vector3 start = transform()->localPosition();
    // The next teleport entry, or the end when no teleport is left; differing ends guarantee a
    // second point.
    const Vector3 target = OnTop(points[1].position);
    if (Engine::Animator* a = animator.get()) {
        // SetSunken leaves the animator at quarter speed.
        a->speed = 1.0f;
        a->SetTrigger("Move");
    }
    Engine::Ref<BumpyBlock> self(this);
    const int serial = _moveSerial;
    MoveTick().Tween(
        0.2f * Vector3::Distance(start, target),
        [self, serial, start, target](float t) {
            if (BumpyBlock* b = Live(self, serial)) b->transform()->SetLocalPosition(Vector3::LerpUnclamped(start, target, t));
        },
        [self, serial, slide] {
            BumpyBlock* b = Live(self, serial);
            if (!b) return;
            const BlockSlidePoint last = slide->last;
            if (GridCube* front = b->CellAt(last.position + last.direction)) front->GridCubePathPush(last.direction);
            if (Engine::Animator* a = b->animator.get()) a->SetTrigger("Stop");
            auto& pts = slide->points;
            // Drops the leg just played. From (0,0), (2,0), (5,3), (6,3) the exit (5,3) and the
            // end (6,3) remain; an empty list means the slide is over.
            pts.erase(pts.begin(), pts.begin() + 2);
            if (pts.empty()) return;
            const Vector3 from = b->transform()->localPosition();
            b->MoveTick().Tween(
                0.2f,
                [self, serial, from](float t) {
                    if (BumpyBlock* o = Live(self, serial)) {
                        o->transform()->SetLocalScale(Vector3::one * (1.0f - t));
                        o->transform()->SetLocalPosition(from - Vector3::up * t);
                    }
                },
                [self, serial, slide] {
                    BumpyBlock* o = Live(self, serial);
                    if (!o) return;
                    const Vector3 at = OnTop(slide->points.front().position);
                    // The jump to the exit happens while the block is shrunk to nothing; it then
                    // grows as it rises from one unit below.
                    o->transform()->SetLocalPosition(at - Vector3::up);
                    o->MoveTick().Tween(
                        0.1f,
                        [self, serial, at](float t) {
                            if (BumpyBlock* p = Live(self, serial)) {
                                p->transform()->SetLocalScale(Vector3::one * t);
                                p->transform()->SetLocalPosition(at - Vector3::up * (1.0f - t));
                            }
                        },
                        [self, serial, slide] {
                            if (BumpyBlock* p = Live(self, serial)) p->DoMove(slide);
                        });
                });
        });
}

// Moves only the graphics object, so the block's own transform and cell stay as they are. Without
// one, the flag and the animation still change.
void BumpyBlock::SetSunken(bool state, bool animate) {
    _isSunken = state;
    if (Engine::Animator* a = animator.get()) {
        a->speed = 0.25f;
        a->Play(state ? "BumpyBlocFreeze" : "BumpyBlocUnFreeze");
    }
    const Vector3 target = state ? Vector3(0.0f, -1.0f, 0.0f) : Vector3(0.0f, 0.0f, 0.0f);
    Engine::GameObject* gfx = gfxObject.get();
    if (!gfx) return;
    if (!animate) {
        gfx->transform()->SetLocalPosition(target);
        return;
    }
    TraversableAnimationTick().Stop();
    const Vector3 from = gfx->transform()->localPosition();
    Engine::Ref<Engine::GameObject> body(gfx);
    TraversableAnimationTick().Tween(0.4f, Easing::SineEaseInOut, [body, from, target](float t) {
        if (Engine::GameObject* g = body.get()) g->transform()->SetLocalPosition(Vector3::LerpUnclamped(from, target, t));
    });
}

void BumpyBlock::Reset() {
    Engine::Debug::Log("reset", this);
    StopMoves();
    // A carried block occupies the push block's cell, not the one at gridPosition, so the parent
    // must be read before it is cleared below.
    if (PushBlock* parent = _parentPushBlock.get()) {
        if (GridCube* cube = parent->GridCube()) cube->RemoveOccupier(this);
    } else if (GridCube* cube = CellAt(gridPosition)) {
        cube->RemoveOccupier(this);
    }
    _parentPushBlock.Reset();
    SetSunken(_startSunken, true);
    transform()->SetLocalPosition(OnTop(_initialPosition));
    // The block never holds its cell blocked itself; other writers keep their holds.
    if (GridCube* cube = CellAt(gridPosition)) cube->SetBlockedHold(this, false);
    gridPosition = _initialPosition;
    if (GridCube* cube = CellAt(gridPosition))
        cube->SetOccupiedBy(this);
    else
        Engine::Debug::LogWarning("bumpy block start position is on in grid", this);
}

void BumpyBlock::LateUpdate() {
    PushBlock* parent = _parentPushBlock.get();
    if (!parent) return;
    GridCube* cube = parent->GridCube();
    Engine::GameObject* gfx = cube ? cube->gfxObject.get() : nullptr;
    if (!gfx) return;
    transform()->SetRotation(gfx->transform()->rotation());
    // One unit along the cell's own up keeps the block on its top face while the cell tilts.
    // Running in LateUpdate lets it follow movement made in this frame's updates.
    transform()->SetPosition(parent->transform()->position() + gfx->transform()->up());
}

void BumpyBlock::OnDestroy() {
    // Raising the serial silences callbacks still pending; a tick that was never made has no slide
    // to end.
    if (_moveTick.made()) StopMoves();
}

}  // namespace Zephyn::PuzzleBlocks
