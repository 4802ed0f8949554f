/*
 * Moves an obstacle back and forth across the grid, one slide per handled tick. Activation raises
 * it for a second and only then subscribes it to the metronome; deactivation unsubscribes it,
 * stops its slide and sinks it. A slide settles the grid position and the blocked hold at once,
 * while the visible block catches up leg by leg. Rise and sink share one tracker and slides use
 * another, so each can be stopped alone. Tween callbacks hold a Ref, and those of slides also the
 * serial they began under, because they can outlast the object or the slide.
 */
#include "puzzle/blocks/TempoMovingObstacle.h"

#include <stdexcept>
#include <vector>

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/BlockSlideViews.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TempoMovingObstacle)

using AudioSystem::Metronome;
using Engine::Vector2Int;
using Engine::Vector3;
using PuzzleBlocks::BlockSlidePoint;

namespace {
// The mover, while the slide that serial names is still its own.
template <class T>
T* Live(const Engine::Ref<T>& self, int serial) {
    T* o = self.get();
    return o && o->MoveSerial() == serial ? o : nullptr;
}

// Grid y becomes world z at height 1: cell (2, 5) gives (2, 1, 5).
Vector3 OnTop(Vector2Int cell) { return Vector3(float(cell.x), 1.0f, float(cell.y)); }
}  // namespace

struct TempoMovingObstacle::Slide {
    // Taken from the front in pairs, the start and target of one leg.
    std::vector<BlockSlidePoint> points;
    Vector3 moveDirection;
};

void TempoMovingObstacle::StopMoves() {
    _moveTick.StopAll();
    // A stopped tick still takes one last step; its callbacks see the new serial and do nothing.
    ++_moveSerial;
    // A leg cut short leaves the block squeezed, so its scale is restored here.
    transform()->SetLocalScale(Vector3::one);
}

void TempoMovingObstacle::Hold(GridCube* cube) {
    // A hold on another cell is released before the new one is taken; a null cube only releases.
    if (GridCube* held = _heldCube.get(); held && held != cube) held->SetBlockedHold(this, false);
    _heldCube = cube;
    if (cube) cube->SetBlockedHold(this, true);
}

void TempoMovingObstacle::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
    GridCube* cube = grid ? grid->GetGridBlock(transform()->localPosition()) : nullptr;
    _gridCube = cube;
    if (!cube) {
        Engine::Debug::LogWarning("moving obstacle start position is not in grid", this);
        return;
    }
    _gridPosition = cube->gridPosition;
    _initialGridPosition = _gridPosition;
    // Stored negated because Move() reverses before it slides: (0, 1) is kept as (0, -1), and the
    // first move flips it back to (0, 1).
    _currentMoveDirection = -initialMoveDirection;
    Hold(grid->GetGridBlock(_gridPosition));
}

void TempoMovingObstacle::SetIsPuzzleActive(bool state) {
    // Built active, so the deactivation after every puzzle's set-up is the first call that acts.
    if (state == _puzzleActive) return;
    _puzzleActive = state;
    // Ends a rise or sink still under way, so that two tweens do not drive the position.
    Tick().Stop();
    Engine::Ref<TempoMovingObstacle> self(this);
    if (state) {
        // The end of a sink switched the object off.
        gameObject()->SetActive(true);
        // Rises where the last moves left it, which is where its grid state and hold are.
        const Vector3 from(float(_gridPosition.x), 0.0f, float(_gridPosition.y));
        const Vector3 to = OnTop(_gridPosition);
        Tick().Tween(
            1.0f,
            [self, from, to](float t) {
                if (TempoMovingObstacle* o = self.get()) o->transform()->SetLocalPosition(Vector3::LerpUnclamped(from, to, t));
            },
            [self] {
                TempoMovingObstacle* o = self.get();
                // Subscribing waits for the end of the rise, so no beat moves the block while it
                // comes up; the flag prevents a second subscription.
                if (!o || o->_listening) return;
                if (Metronome* clock = Metronome::Instance()) {
                    clock->OnTick4.Add(o, &TempoMovingObstacle::OnTick4);
                    o->_listening = true;
                }
            });
        return;
    }
    if (_listening)
        if (Metronome* clock = Metronome::Instance()) clock->OnTick4.Remove(this, &TempoMovingObstacle::OnTick4);
    _listening = false;
    // Slides stop before the position is read, so the sink starts from where the block really is,
    // even between two cells.
    StopMoves();
    const Vector3 from = transform()->localPosition();
    const Vector3 to = from - Vector3::up;
    Tick().Tween(
        1.0f,
        [self, from, to](float t) {
            if (TempoMovingObstacle* o = self.get()) o->transform()->SetLocalPosition(Vector3::LerpUnclamped(from, to, t));
        },
        [self] {
            if (TempoMovingObstacle* o = self.get()) o->gameObject()->SetActive(false);
        });
}

void TempoMovingObstacle::SetSunken(bool, bool) {
    throw std::logic_error("TempoMovingObstacle.SetSunken is not implemented: no cell sinks a moving obstacle");
}

void TempoMovingObstacle::OnTick4() {
    // With a count of 0, 1, 2, 3 the block moves on 0 and 2 unless the tempo is doubled.
    // Activation does not reset the count, so the rhythm carries over.
    if (doubleTempo || _count % 2 == 0) Move();
    ++_count;
}

void TempoMovingObstacle::Move() {
    if (!_puzzleActive) return;
    // The direction flips even if the slide turns out blocked, so the next move tries the other
    // side.
    _currentMoveDirection = -_currentMoveDirection;
    Move(_currentMoveDirection);
}

void TempoMovingObstacle::Move(Vector2Int direction) {
    if (direction == Vector2Int(0, 0)) return;
    // The obstacle's own hold comes off first, so the scan reads the grid without it.
    if (GridCube* held = _heldCube.get()) held->SetBlockedHold(this, false);
    _heldCube.Reset();
    PuzzleBlocks::ComputeLiveBlockSlide(_puzzleController.get(), PuzzleBlocks::BlockSlideRule::Obstacle(), _gridPosition,
                                        direction, _scan);
    // The end cell counts from now on; a move that comes before the animation ends scans from
    // here.
    _gridPosition = _scan.end;
    // A copy of the points, since the next scan reuses _scan while callbacks may still refer to
    // this slide.
    auto slide = std::make_shared<Slide>();
    slide->points.assign(_scan.points.begin(), _scan.points.begin() + _scan.pointCount);
    slide->moveDirection = Vector3(float(direction.x), 0.0f, float(direction.y)).normalized();
    // Must come before DoMove, which captures the serial; raising it afterwards would silence the
    // new slide.
    StopMoves();
    DoMove(slide);
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    Hold(grid ? grid->GetGridBlock(slide->points.back().position) : nullptr);
}

void TempoMovingObstacle::DoMove(const std::shared_ptr<Slide>& slide) {
    const auto& points = slide->points;
    if (points.size() < 2) return;
    const Vector3 start = OnTop(points[0].position);
    const Vector3 target = OnTop(points[1].position);
    const float d = Vector3::Distance(start, target);
    const Vector3 m = slide->moveDirection;
    const Vector3 a(std::abs(m.x) + 0.5f, 0.5f, std::abs(m.z) + 0.5f);
    // The block stretches along its direction and thins across it, more on longer legs. Moving
    // along z, a is (0.5, 0.5, 1.5): a distance of 1 gives no change, 2 gives (0.75, 0.75, 1.25),
    // and 3 or more gives a itself.
    const Vector3 squeeze = a + (Vector3::one - a) * Engine::Mathf::Clamp01((3.0f - d) * 0.5f);
    // Points left beyond this pair mean another leg follows from a different place.
    const bool intoTeleport = points.size() > 2;
    const bool blocked = !intoTeleport && (target - start).sqrMagnitude() < 1e-10f;
    // A blocked leg starts one unit toward the obstruction and lets the curve bring the block back
    // to its cell.
    const Vector3 bumpStart = transform()->localPosition() + m;

    Engine::Ref<TempoMovingObstacle> self(this);
    const int serial = _moveSerial;
    MoveTick().Tween(
        0.15f,
        [self, serial, start, target, squeeze, intoTeleport, blocked, bumpStart](float p) {
            TempoMovingObstacle* o = Live(self, serial);
            if (!o) return;
            const float c = Engine::Mathf::Clamp01(p);
            if (blocked) {
                o->transform()->SetLocalPosition(bumpStart + (target - bumpStart) * o->blockedMoveCurve.Evaluate(p));
                return;
            }
            // A leg into a teleport runs linearly and clamped, so it cannot overshoot the entry;
            // the last leg follows the authored curve.
            const float along = intoTeleport ? c : o->moveCurve.Evaluate(p);
            o->transform()->SetLocalPosition(start + (target - start) * along);
            o->transform()->SetLocalScale(squeeze + (Vector3::one - squeeze) * c);
        },
        [self, serial, slide] {
            TempoMovingObstacle* o = Live(self, serial);
            if (!o) return;
            auto& pts = slide->points;
            // Drops the finished pair: points A, B, C, D run as A to B, then C to D.
            pts.erase(pts.begin(), pts.begin() + 2);
            if (!pts.empty()) o->DoMove(slide);
        });
}

void TempoMovingObstacle::FollowHeldCell() {
    GridCube* cube = _heldCube.get();
    if (!cube || cube->gridPosition == _gridPosition) return;
    _gridPosition = cube->gridPosition;
    // The cell's new place overrides a slide in progress, whose remaining legs would lead to the
    // old one.
    StopMoves();
    const Vector3 from = transform()->localPosition();
    // Keeps the current height and changes only the grid axes.
    const Vector3 to(float(_gridPosition.x), from.y, float(_gridPosition.y));
    Engine::Ref<TempoMovingObstacle> self(this);
    const int serial = _moveSerial;
    MoveTick().Tween(0.25f, Heddlow::Utilities::Easing::SineEaseInOut, [self, serial, from, to](float t) {
        if (TempoMovingObstacle* o = Live(self, serial)) o->transform()->SetLocalPosition(Vector3::LerpUnclamped(from, to, t));
    });
}

void TempoMovingObstacle::OnDestroy() {
    if (_listening)
        if (Metronome* clock = Metronome::Instance()) clock->OnTick4.Remove(this, &TempoMovingObstacle::OnTick4);
    // Releases the cell, which would otherwise stay blocked on behalf of a destroyed obstacle.
    if (GridCube* held = _heldCube.get()) held->SetBlockedHold(this, false);
}

}  // namespace Zephyn
