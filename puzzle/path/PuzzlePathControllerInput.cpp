// The path controller's input: drags from the input router, the stick from the gamepad selection,
// and the mapping of a drag onto the four grid directions. Input arrives while a tutorial message
// is shown, while a slide is drawn, after the loop closed or during the pause after a push is
// dropped, never queued.
#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/input/GameManager.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/TutorialHandler.h"

namespace Zephyn {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
// Turns drags and stick pushes into one of four grid steps and hands them to Move. Both inputs
// share GetWeightedDragDirection and GetPathDirFromDragDir, but they fire differently: a drag
// slides once its world length passes a threshold, the stick once it has been held long enough
// while armed. Until then the head and the preview bar follow the input a little way out of the
// current cell. DragOffset sets _backwardsDrag and _badDrag, so OnTapUpdate must call it before it
// tests them. Starting a slide sets _pathDrawing, which shuts out further input until the drawing
// ends.
constexpr float kDiagonal = 0.70710677f;
// A drag or stick into a cell the head cannot enter keeps an eighth of its sideways part.
constexpr float kBlockedWeight = 0.125f;
constexpr float kCameraDepth = -6.2f;
constexpr float kHeadReturnSeconds = 0.125f;
constexpr float kStickRelease = 0.25f;
constexpr float kStickDeadZone = 0.1f;
constexpr float kStickRearmSeconds = 0.2f;
constexpr float kStickPreviewReach = 0.25f;
// Cosine and sine of 10 degrees, used as a clockwise turn of the stick.
constexpr float kStickTurnCos = 0.9848077f;
constexpr float kStickTurnSin = 0.17364818f;
constexpr float kDragAngle = 45.0f;
constexpr int kSlideDistance = 32;

Vector3 Local(Vector2Int cell) { return Vector3(float(cell.x), 0.0f, float(cell.y)); }

float Deg2Rad(float degrees) { return degrees * 0.017453292f; }
}  // namespace

Vector2 PuzzlePathController::RotateVector2(Vector2 v, float degrees) {
    const float a = Deg2Rad(degrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Example: (1, 0) turned by 90 degrees gives (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector3 PuzzlePathController::GetWorldPosition(Vector2 screenPosition) const {
    Engine::Camera* camera = _camera.get();
    if (!camera) camera = Engine::Camera::main();
    // Without a camera every screen point maps to the origin, so a drag has length 0 and never
    // starts a slide.
    if (!camera) return Vector3();
    return camera->ScreenToWorldPoint(Vector3(screenPosition.x, screenPosition.y, kCameraDepth));
}

// ---- mapping a drag --------------------------------------------------------------------------

Vector2 PuzzlePathController::GetWeightedDragDirection(Vector2 d) const {
    // The drag turned by 45 degrees, so that e runs along grid x and u along grid y with the usual
    // mapping. Example: (0.8, 0.6) gives e = 0.14 and u = 0.99, a drag mostly towards (0, 1).
    float e = (d.x - d.y) * kDiagonal;
    float u = (d.x + d.y) * kDiagonal;
    auto blocks = [this](Vector2Int step) {
        const GridCube* cell = CellAt(_currentGridPosition + step);
        return !cell || !cell->isTraverseAble;
    };
    // The smaller part alone can be cut, and only if the cell on its side is closed. In the
    // example, a closed cell at (1, 0) takes e from 0.14 to 0.018, and the result is about (0.71,
    // 0.69).
    if (std::fabs(e) < std::fabs(u)) {
        if (e < 0.0f && blocks({-1, 0})) e *= kBlockedWeight;
        if (e > 0.0f && blocks({1, 0})) e *= kBlockedWeight;
    } else {
        if (u > 0.0f && blocks({0, 1})) u *= kBlockedWeight;
        if (u < 0.0f && blocks({0, -1})) u *= kBlockedWeight;
    }
    // Turns back by 45 degrees; with nothing cut, the input comes out unchanged.
    return {(e + u) * kDiagonal, (u - e) * kDiagonal};
}

Vector2Int PuzzlePathController::GetPathDirFromDragDir(Vector2 v, float angle) const {
    Vector2 r = RotateVector2(v, angle);
    // A cubeAngle within half a degree of 82.5 leaves out the quarter turn that other view angles
    // get.
    if (std::fabs(cubeAngle - 82.5f) > 0.5f) r = Vector2(-r.y, r.x);
    if (customRotation > 0) r = RotateVector2(r, float(customRotation));
    // The larger component picks the axis and a tie goes to r.y. A zero vector ends as (-1, 0), so
    // callers have to check the length before acting on the step.
    if (std::fabs(r.x) > std::fabs(r.y)) return r.x > 0.0f ? Vector2Int(0, -1) : Vector2Int(0, 1);
    return r.y > 0.0f ? Vector2Int(1, 0) : Vector2Int(-1, 0);
}

bool PuzzlePathController::IsBadDragInto(Vector2Int direction) {
    const PathPointList& path = GetPathPoints();
    // Measured from the path's last point. The path must not be empty and its last point not null;
    // both callers test this first.
    const GridCube* next = CellAt(path.back()->GetPosition() + direction);
    // A closed cell with a feature on it can still be dragged into: the feature is offered the push.
    return !next || (!next->isTraverseAble && !next->IsOccupied());
}

float PuzzlePathController::DragOffset(Vector2Int direction, float worldLength) {
    const PathPointList& path = GetPathPoints();
    if (path.empty() || !path.back()) return 0.0f;
    _backwardsDrag = path.back()->GetDirection() == -direction;
    _badDrag = IsBadDragInto(direction);
    const Engine::AnimationCurve* curve = &dragEfficiencyCurve;
    if (_backwardsDrag) {
        curve = &backwardsEfficiencyCurve;
        // The way back leads over the path itself, so the state of that cell doesn't matter and
        // the drag counts as an undo.
        _badDrag = false;
    } else if (_badDrag) {
        curve = &badDragEfficiencyCurve;
    }
    return curve->Evaluate(worldLength);
}

void PuzzlePathController::DrawPathPreview(Vector3 start, Vector3 end) {
    Engine::GameObject* bar = linePathPreview.get();
    if (!bar) return;
    const Vector3 d = start - end;
    if (d.magnitude() == 0.0f) {
        bar->transform()->SetLocalScale(Vector3::zero);
        return;
    }
    bar->transform()->SetLocalPosition((start + end) * 0.5f);
    // An axis without extent gets the bar's width of 0.75. From (2, 0, 3) to (2.4, 0, 3) the bar
    // sits at (2.2, 0, 3) with scale (-0.4, 1, 0.75). This suits ends that differ along one grid
    // axis.
    bar->transform()->SetLocalScale(Vector3(d.x == 0.0f ? 0.75f : d.x, 1.0f, d.z == 0.0f ? 0.75f : d.z));
}

// ---- drags ------------------------------------------------------------------------------------

void PuzzlePathController::TapStart(Vector2 position) {
    if (IsActive()) OnTapStart(position);
}

void PuzzlePathController::TapUpdate(Vector2 position) {
    if (IsActive()) OnTapUpdate(position);
}

void PuzzlePathController::TapEnd(Vector2 position) {
    if (IsActive()) OnTapEnd(position);
}

void PuzzlePathController::OnTapStart(Vector2 position) {
    if (TutorialHandler::IsDisplaying()) return;
    if (!_slideContinues) _pathDrawing = false;
    const Vector3 world = GetWorldPosition(position);
    // Two start points are kept: the screen one gives the drag's direction, the world one its
    // length, which the efficiency curves and thresholds expect.
    _startDragWorldPosition = Vector2(world.x, world.y);
    _startDragScreenPosition = position;
    _tapDown = true;
    SetPreviewScaleZero();
    SetPreviewActive(true);
    LineDrawTick().Stop(true);
}

void PuzzlePathController::OnTapUpdate(Vector2 position) {
    if (!_tapDown || _pathDrawing || _didCompletePuzzle) return;
    if (_inputSuspendTimer > 0.0f) {
        // The pause runs down with drag updates, so it passes only while the drag is held; lifting
        // the finger ends it at once.
        _inputSuspendTimer -= Engine::Time::deltaTime();
        return;
    }
    const Vector2 d = (position - _startDragScreenPosition).normalized();
    const Vector2Int dir = GetPathDirFromDragDir(GetWeightedDragDirection(d), kDragAngle);
    const Vector3 world = GetWorldPosition(position);
    const float length = Vector2::Distance(Vector2(world.x, world.y), _startDragWorldPosition);
    const float offset = DragOffset(dir, length);
    // Below 0.05 world units the direction is mostly jitter, so the head stays where it is.
    if (length > GetDragMinimumThreshold()) {
        const Vector3 c = Local(_currentGridPosition);
        SetHeadPosition(c + Local(dir) * offset);
        DrawPathPreview(c, HeadPosition());
    }
    // Forward needs more than 0.45 world units, backwards more than 0.7. A drag of 0.5 therefore
    // slides ahead but doesn't yet undo. A bad drag never slides, however long it gets.
    if (length > GetDragMagnitudeTarget(_backwardsDrag) && !_badDrag) {
        _pathDrawing = true;
        Move(dir, kSlideDistance);
        PlayCue(pathDrawTrigger.get());
    }
}

void PuzzlePathController::OnTapEnd(Vector2) {
    if (!_tapDown) return;
    _inputSuspendTimer = 0.0f;
    // No slide began, so the head glides back to the path's last point, or stays put if there is
    // none. During a slide the head and the bar are left to the drawing.
    if (!_pathDrawing) {
        const PathPointList& path = GetPathPoints();
        const Vector3 from = HeadPosition();
        const Vector3 to = !path.empty() && path.back() ? path.back()->GetPositionV2() : from;
        Engine::Ref<PuzzleLineEnd> head(lineEnd.get());
        Ticker::Tween(kHeadReturnSeconds, Easing::SineEaseOut, [head, from, to](float t) {
            if (PuzzleLineEnd* h = head.get()) h->transform()->SetLocalPosition(from + (to - from) * t);
        });
        SetPreviewActive(false);
    }
    _tapDown = false;
}

// ---- the stick --------------------------------------------------------------------------------

void PuzzlePathController::LeftStick(Vector2 s) {
    if (!GameManager::InControllerMode()) return;
    if (_didCompletePuzzle || TutorialHandler::IsDisplaying() || _pathDrawing) return;
    const float m = s.magnitude();
    // A released stick arms the next push to slide at once.
    if (m < kStickRelease && !_drawReady) {
        _drawReady = true;
        // The full timer makes the next forward push fire in its first frame, as any added time
        // exceeds 0.1 s. An undo needs 0.2 s, so it still has to be held for about 0.1 s.
        _drawPreviewTimer = _drawPreviewDuration;
    }
    // A new direction re-arms a little after the last slide.
    if (Vector2::Dot(s, _lastDrawDirection) < 0.5f && Engine::Time::time() > _lastDrawTime + kStickRearmSeconds &&
        !_drawReady) {
        // Starts from zero, unlike after a release: the new direction must be held for more than
        // 0.1 s, or 0.2 s to undo.
        _drawPreviewTimer = 0.0f;
        _drawReady = true;
    }
    const Vector3 c = Local(_currentGridPosition);
    if (!(m > kStickDeadZone && _drawReady)) {
        // Puts the head back on its cell, and equal ends shrink the bar to nothing.
        SetHeadPosition(c);
        DrawPathPreview(c, c);
        return;
    }
    _drawPreviewTimer += Engine::Time::deltaTime();
    // A stick pushed straight up lies exactly between two grid steps. The turn makes (0, 1) into
    // (0.17, 0.98), which with the usual mapping settles on (0, 1).
    const Vector2 r(s.x * kStickTurnCos + s.y * kStickTurnSin, s.y * kStickTurnCos - s.x * kStickTurnSin);
    const Vector2 w = GetWeightedDragDirection(r);
    const Vector2Int dir = GetPathDirFromDragDir(w, kDragAngle);
    // The head leans out further as the timer fills: 0.05 s of 0.1 s gives 0.125 cells and a full
    // timer 0.25, unless the weighted stick is shorter than that.
    const float reach =
        std::fmin(w.magnitude(), kStickPreviewReach * Engine::Mathf::Clamp01(_drawPreviewTimer / _drawPreviewDuration));
    SetHeadPosition(c + Local(dir) * reach);
    DrawPathPreview(c, HeadPosition());
    const PathPointList& path = GetPathPoints();
    const bool hasPoints = !path.empty() && path.back();
    _backwardsDrag = hasPoints && path.back()->GetDirection() == -dir;
    if (_drawPreviewTimer <= (_backwardsDrag ? _drawUndoDuration : _drawPreviewDuration)) return;
    _badDrag = false;
    // Disarms the stick, so one push makes one slide until a release or a new direction arms it
    // again.
    _drawReady = false;
    if (hasPoints) {
        if (_backwardsDrag)
            Engine::Debug::Log("backwards move");
        else
            _badDrag = IsBadDragInto(dir);
    }
    if (_badDrag) {
        // Nothing slid, so the stick stays armed with its timer full and the push is tried again
        // on the next call, for instance once the cell has opened.
        _drawReady = true;
        return;
    }
    // Puts the controller into the state of a drag that has just passed its threshold, so the
    // slide runs the same way for both inputs.
    _tapDown = true;
    _pathDrawing = true;
    Move(dir, kSlideDistance);
    _lastDrawTime = Engine::Time::time();
    _lastDrawDirection = Vector2(float(dir.x), float(dir.y));
    PlayCue(pathDrawTrigger.get());
}

}  // namespace Zephyn
