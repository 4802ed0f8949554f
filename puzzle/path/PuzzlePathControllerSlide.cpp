// The path controller's slides: Move works the slide out on the live grid through PathSlide and
// records it, then the drawing runs it leg by leg on LineDrawTick, through teleport pairs (the
// head tips in and rises out between legs) and into connection cells, touching every cell it
// passes so that the cells' features react.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleComplete.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"

namespace Zephyn {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
constexpr float kSecondsPerCell = 0.025f;
constexpr float kCompletionDelaySeconds = 0.2f;
// Stands in for the teleport animations when there is no line end to play them, so the chain of
// callbacks in LegEnd still moves on.
constexpr float kHopSeconds = 0.1f;

// Grid y becomes local z, and the path lies flat at height zero. Cell (3, 5) maps to (3, 0, 5).
Vector3 Local(Vector2Int cell) { return Vector3(float(cell.x), 0.0f, float(cell.y)); }

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Cells and path points by position over one rectangle, first match kept: a slide looks cells up
// several times a step, and the grid's own lookups walk the whole field.
class PositionTable {
public:
    // Caps the table at 65536 slots. A wider rectangle gets no table at all, and each lookup then
    // falls back to the caller's own search, which is slower but gives an answer all the same.
    static constexpr int kMaxCells = 1 << 16;

    // Both corners are inclusive, hence the + 1. A caller with nothing to store passes (0, 0) and
    // (-1, -1), which gives a width and height of zero and so an empty table.
    void Reset(Vector2Int min, Vector2Int max) {
        _min = min;
        _width = max.x - min.x + 1;
        _height = max.y - min.y + 1;
        // The product is taken in 64 bits so that two large sides cannot overflow before the
        // comparison with the cap.
        const bool usable = _width > 0 && _height > 0 && int64_t(_width) * _height <= kMaxCells;
        // Both sides must drop to zero together: Index tests against them, so each position then
        // counts as outside and _slots is not read.
        if (!usable) _width = _height = 0;
        _slots.assign(size_t(_width) * size_t(_height), -1);
    }
    // -2 outside the rectangle: the caller looks further itself.
    int Find(Vector2Int p) const {
        const int i = Index(p);
        return i < 0 ? -2 : _slots[size_t(i)];
    }
    // Stores a value only in a slot that is still empty, so of two entries at one position the
    // earlier wins. Positions outside the rectangle are dropped silently.
    void Keep(Vector2Int p, int value) {
        const int i = Index(p);
        if (i >= 0 && _slots[size_t(i)] < 0) _slots[size_t(i)] = value;
    }

private:
    // Row by row from the minimum corner. With a minimum of (2, 3) and a width of 4, position (3,
    // 5) gives x = 1, y = 2 and slot 2 * 4 + 1 = 9. The bounds are tested per axis, since a sum
    // alone could land in a neighbouring row.
    int Index(Vector2Int p) const {
        const int x = p.x - _min.x;
        const int y = p.y - _min.y;
        return x < 0 || y < 0 || x >= _width || y >= _height ? -1 : y * _width + x;
    }
    Vector2Int _min;
    int _width = 0;
    int _height = 0;
    // Holds indices into the owner's list, with -1 for a position inside the rectangle where
    // nothing stands.
    std::vector<int> _slots;
};

// The live grid as a slide reads it. Cells are read live (a push may change them); only where each
// cell stands is taken once, since nothing moves cells while the head slides.
class LiveGrid : public SlideGridView {
public:
    // Takes two passes over the field: the first finds the bounding rectangle, the second fills
    // the table sized from it. Null references are skipped in both, so the indices count the cubes
    // kept and not the places in the field.
    explicit LiveGrid(const PuzzleGrid* grid) : _grid(grid) {
        if (!grid) return;
        const auto& field = grid->LevelBlocks();
        Vector2Int min(0, 0), max(-1, -1);
        bool any = false;
        for (const auto& ref : field)
            if (const GridCube* cube = ref.get()) {
                min = any ? Vector2Int::Min(min, cube->gridPosition) : cube->gridPosition;
                max = any ? Vector2Int::Max(max, cube->gridPosition) : cube->gridPosition;
                any = true;
            }
        _table.Reset(min, max);
        _cubes.reserve(field.size());
        for (const auto& ref : field)
            if (GridCube* cube = ref.get()) {
                // The size before the push is the index the cube is about to get, so Keep has to
                // come before push_back.
                _table.Keep(cube->gridPosition, int(_cubes.size()));
                _cubes.push_back(cube);
            }
    }

    // Tells two kinds of miss apart. Inside the rectangle an empty slot proves that no cube stood
    // there, so the answer is null without a search; outside it, or when the rectangle was too
    // large for a table, the grid itself is asked.
    GridCube* CubeAt(Vector2Int position) const {
        const int i = _table.Find(position);
        if (i >= 0) return _cubes[size_t(i)];
        if (i == -1 || !_grid) return nullptr;
        return _grid->GetGridBlock(position);
    }

    // A position without a cube returns the default SlideCell, so readers have to test exists
    // before the other flags mean anything.
    SlideCell Cell(Vector2Int position) const override {
        SlideCell out;
        const GridCube* cube = CubeAt(position);
        if (!cube) return out;
        out.exists = true;
        out.traversable = cube->isTraverseAble;
        out.blocked = cube->isBlocked();
        out.occupied = cube->IsOccupied();
        out.iceBlock = out.occupied && cube->IsOccupiedByIceBlock() != nullptr;
        out.soundEmitter = cube->isSoundEmitter;
        out.teleport = cube->isTeleport;
        // The cell's authored marker stands for the fragment button among its children.
        out.fragmentButton = cube->isFragmentButton;
        out.connection = cube->IsPuzzleConnection();
        return out;
    }

    // Writes partner only on success; on false the caller's value is left as it was.
    bool OtherTeleport(Vector2Int position, Vector2Int& partner) const override {
        const GridCube* cube = CubeAt(position);
        const GridCube* other = cube && _grid ? _grid->GetOtherTeleport(cube) : nullptr;
        if (!other) return false;
        partner = other->gridPosition;
        return true;
    }

private:
    const PuzzleGrid* _grid;
    PositionTable _table;
    // Borrowed pointers. The view is built afresh for each slide in Move and must not outlive the
    // cubes it points to.
    std::vector<GridCube*> _cubes;
};

// The path of this frame as a slide reads it.
class LivePath : public SlidePathView {
public:
    // Indexes the points by position, keeping the first where the path crosses itself. If the
    // first point is null the starting corners stay in the rectangle, which only makes it larger
    // than needed.
    explicit LivePath(const PuzzlePathController::PathPointList& points) : _points(points) {
        Vector2Int min(0, 0), max(-1, -1);
        for (size_t i = 0; i < points.size(); ++i)
            if (const auto& p = points[i]) {
                min = i ? Vector2Int::Min(min, p->GetPosition()) : p->GetPosition();
                max = i ? Vector2Int::Max(max, p->GetPosition()) : p->GetPosition();
            }
        _table.Reset(min, max);
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]) _table.Keep(points[i]->GetPosition(), int(i));
    }

    int Count() const override { return int(_points.size()); }
    // Needs a path with a last point. Move returns on an empty path before it builds this view.
    Vector2Int LastDirection() const override { return _points.back()->GetDirection(); }
    // Returns the lowest index at the position, or -1 for none. The linear search gives the same
    // answer as the table and does the real work when the points span too large a rectangle to be
    // tabled.
    int FirstIndexAt(Vector2Int position) const override {
        const int i = _table.Find(position);
        if (i != -2) return i;
        for (size_t k = 0; k < _points.size(); ++k)
            if (_points[k] && _points[k]->GetPosition() == position) return int(k);
        return -1;
    }
    bool IsTurn(int index) const override { return _points[size_t(index)]->isTurn; }

private:
    // A reference, not a copy: the table's indices hold only while the list keeps its order and
    // length.
    const PuzzlePathController::PathPointList& _points;
    PositionTable _table;
};
}  // namespace

// State of one leg, shared by the tween's callbacks, which run after DrawNewPath has returned. The
// index is the waypoint the leg starts from. In a slide through a teleport, waypoints 0 to 1 and 2
// to 3 are drawn legs, and the head hops from 1 to 2.
struct PuzzlePathController::Leg {
    std::vector<Vector2Int> waypoints;
    int index = 0;
    Vector2Int startPoint;
    Vector2Int endPoint;
    Vector3 renderStartPosition;
    // Where the head starts, which may differ from renderStartPosition, where the preview bar
    // begins.
    Vector3 moveStartPosition;
    Vector3 endPosition;
};

// ---- one slide --------------------------------------------------------------------------------

void PuzzlePathController::Move(Vector2Int direction, int distance) {
    if (_isComplete || _didCompletePuzzle || direction == Vector2Int(0, 0)) return;
    // Without a recorded point (a puzzle without loop point before its entry, or one just cleared)
    // there is nothing to slide from, and nothing the slide's points could be stored in.
    const std::shared_ptr<ActionList> actions = _puzzleSolutionSave ? _puzzleSolutionSave->puzzleSolutionActions : nullptr;
    const PuzzleSolutionAction* lastAction = actions && !actions->empty() ? actions->back().get() : nullptr;
    if (!lastAction || !lastAction->pathMove.pathPoints || lastAction->pathMove.pathPoints->empty()) return;

    _currentBlock.Reset();
    PathPointList& path = GetPathPoints();
    if (path.empty()) return;
    _badMove = false;
    _didCompletePuzzle = false;
    _puzzleConnection.Reset();

    const LiveGrid grid(Grid());
    const LivePath before(path);
    PathSlide::Begin(grid, before, _currentGridPosition, direction, _slide);
    // A path of one point has no travelled direction yet, so that point takes the direction of the
    // slide that now leaves it.
    if (_slide.lonePoint && path.front()) path.front()->SetDirection(direction);
    // Leaves before anything is pushed or recorded, so Undo finds the previous slide as the last
    // action.
    if (_slide.end == SlideEnd::Undo) {
        if (onUndo) onUndo();
        Undo();
        return;
    }
    if (_slide.entersFirstCell && onPathMove) onPathMove();

    // Reports whether the cell accepted the push; a position without a cube counts as a refusal.
    auto push = [&grid](Vector2Int cell, Vector2Int d) {
        GridCube* cube = grid.CubeAt(cell);
        return cube && cube->GridCubePathPush(d);
    };
    PathSlide::Run(grid, before, push, _currentGridPosition, direction, distance, _slide);

    auto points = std::make_shared<PathPointList>();
    points->reserve(size_t(_slide.pointCount));
    for (int i = 0; i < _slide.pointCount; ++i) {
        const SlidePoint& s = _slide.points[size_t(i)];
        auto p = std::make_shared<PathPoint>(s.position, direction);
        p->isTeleportIn = s.isTeleportIn;
        p->isTeleportOut = s.isTeleportOut;
        p->isPuzzleConnection = s.isPuzzleConnection;
        points->push_back(std::move(p));
    }
    Engine::Ref<PuzzleBlocks::PuzzleConnection> connection;
    switch (_slide.end) {
        case SlideEnd::Push:
            Engine::Debug::Log("do push");
            if (_slide.suspendInput) _inputSuspendTimer = 0.5f;
            // The new points are not recorded yet, so the head returns to the old end of the path.
            // Both _badMove and _didCompletePuzzle are down here, so this call neither undoes nor
            // completes. If the slide also moved, DrawNewPath raises _pathDrawing again.
            EndPathDraw();
            break;
        case SlideEnd::Connection:
            if (GridCube* cube = CellAt(_slide.connectionCell)) connection = cube->PuzzleConnection();
            if (PuzzleBlocks::PuzzleConnection* c = connection.get()) {
                Zephyn::PuzzleController* other = c->ConnectedPuzzleController();
                const PuzzlePathController* otherPath = other ? other->PuzzlePathController() : nullptr;
                // A connected puzzle with its own loop point is not remembered here, although the
                // two puzzles are still linked to each other below.
                if (otherPath && !otherPath->hasLoopPoint) _connectedPuzzleController = other;
                if (Zephyn::PuzzleController* puzzle = PuzzleController(); puzzle && other) {
                    puzzle->SetPuzzleConnection(other);
                    other->SetPuzzleConnection(puzzle);
                }
            }
            break;
        case SlideEnd::LoopClosed:
            // Only sets the flag. EndPathDraw starts the completion once the closing leg has been
            // drawn.
            _didCompletePuzzle = true;
            break;
        case SlideEnd::HitPathTurn:
            // Makes UndoStepEnd show the path-on-path tutorial message after the slide has gone
            // back. A bad teleport exit is undone as well, but without that message.
            _didUndoBecausePathOnPath = true;
            Engine::Debug::Log("hit path turn");
            _badMove = true;
            break;
        case SlideEnd::EndedOnPath:
            Engine::Debug::Log("ended on path");
            _badMove = true;
            _didUndoBecausePathOnPath = true;
            break;
        case SlideEnd::BadTeleportExit:
            Engine::Debug::Log("did bad move");
            _badMove = true;
            break;
        default:
            break;
    }
    _currentGridPosition = _slide.head;

    _currentPoint = path.back();
    // The old end is marked as a turn first and cleared below if the new slide goes straight on.
    // After a slide along (1, 0), another along (1, 0) clears the mark, while one along (0, 1)
    // leaves it.
    if (_currentPoint) _currentPoint->isTurn = true;
    const std::shared_ptr<ActionList> nowActions = _puzzleSolutionSave->puzzleSolutionActions;
    const PuzzleSolutionAction* previous = nowActions && !nowActions->empty() ? nowActions->back().get() : nullptr;
    const auto* lastPoints = previous ? previous->pathMove.pathPoints.get() : nullptr;
    if (!points->empty() && lastPoints && !lastPoints->empty()) {
        if (const auto& last = lastPoints->back(); last && last->GetDirection() == points->back()->GetDirection())
            last->isTurn = false;
        // The new end counts as a turn until a later slide shows otherwise.
        points->back()->isTurn = true;
        _currentBlock = CellAt(points->back()->GetPosition());
        _puzzleSolutionSave->AddPathSegment(points);
    }

    // Copies only the part of the array that this slide filled. The drawing keeps its own list, as
    // _slide is used again by the next Move.
    std::vector<Vector2Int> waypoints(_slide.waypoints.begin(), _slide.waypoints.begin() + _slide.waypointCount);
    // Must be set before DrawNewPath, which reads it to choose the easing, and LegEnd, which reads
    // it to decide on the crossing.
    _puzzleConnection = connection;
    Engine::Debug::Log("move end");
    DrawNewPath(waypoints, 0);
}

// ---- drawing a slide --------------------------------------------------------------------------

void PuzzlePathController::DrawShortened(int removeCount) {
    PathPointList& path = GetPathPoints();
    const size_t n = std::min(path.size(), size_t(std::max(removeCount, 0)));
    path.erase(path.end() - std::ptrdiff_t(n), path.end());
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    if (PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr) drawer->DrawPath(path, false);
}

// Draws one leg and leaves the rest to LegEnd, which comes back here with the index raised by two.
// Too few waypoints, as after a slide that went nowhere, go straight to EndPathDraw so that a
// pending undo or completion still happens.
void PuzzlePathController::DrawNewPath(const std::vector<Vector2Int>& waypoints, int waypointIndex) {
    Engine::Debug::Log("draw path");
    for (const Vector2Int& w : waypoints) Engine::Debug::Log(w.ToString());
    const int count = int(waypoints.size());
    if (count < 2 || waypointIndex < 0 || waypointIndex + 1 >= count) {
        EndPathDraw();
        return;
    }
    _pathDrawing = true;
    auto leg = std::make_shared<Leg>();
    leg->waypoints = waypoints;
    leg->index = waypointIndex;
    leg->startPoint = waypoints[size_t(waypointIndex)];
    leg->endPoint = waypoints[size_t(waypointIndex + 1)];
    leg->renderStartPosition = Local(leg->startPoint);
    leg->moveStartPosition = HeadPosition();
    leg->endPosition = Local(leg->endPoint);
    // True while another leg follows. With four waypoints it is true at index 0 (0 < 2) and false
    // at index 2.
    _slideContinues = waypointIndex < count - 2;
    const Vector3 toEnd = leg->endPosition - leg->moveStartPosition;
    // Half a cell towards the end of the leg, or zero when the head is already there, which avoids
    // normalizing a vector of no length.
    const Vector3 half = toEnd.magnitude() > 0.00001f ? toEnd.normalized() * 0.5f : Vector3::zero;

    if (waypointIndex == 2) {
        // The drawn path ends at the exit teleport until the leg beyond it is drawn.
        DrawShortened(int(std::floor(Vector2Int::Distance(waypoints[2], waypoints[3]))));
        leg->renderStartPosition += half;
    }
    const bool throughTeleport = count >= 3;
    // Stops the head half a cell short, so a leg from x = 0 to x = 4 ends at 3.5. On the last leg
    // EndPathDraw then sets the head on the exact end point.
    if (throughTeleport) leg->endPosition -= half;
    const float duration = (std::floor(Vector2Int::Distance(leg->startPoint, leg->endPoint)) + 1.0f) * kSecondsPerCell;

    const Zephyn::PuzzleController* puzzle = PuzzleController();
    PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    // Nothing to animate. With a connection even a leg of no length goes through the tween,
    // because the crossing happens in LegEnd.
    if (!_puzzleConnection.get() && leg->startPoint == leg->endPoint) {
        SetHeadPosition(leg->endPosition);
        if (drawer) drawer->DrawPath(false);
        EndPathDraw();
        return;
    }
    SetHeadPosition(leg->moveStartPosition);
    DrawPathPreview(leg->renderStartPosition, HeadPosition());
    // Accelerates into a connection or the first teleport, where the head travels on, and slows
    // down where it comes to rest.
    const bool easeIn = _puzzleConnection.get() || (waypointIndex == 0 && throughTeleport);
    // Undo animates on the same tick, so whichever of the two starts later ends the other's tween
    // without its LegEnd or UndoStepEnd.
    LineDrawTick().Stop();
    Engine::Ref<PuzzlePathController> self(this);
    LineDrawTick().Tween(
        duration, easeIn ? Ticker::EasingFunction(&Easing::SineEaseIn) : Ticker::EasingFunction(&Easing::SineEaseOut),
        [self, leg](float t) {
            PuzzlePathController* c = self.get();
            if (!c) return;
            const float f = Engine::Mathf::Clamp01(t);
            c->SetHeadPosition(leg->moveStartPosition + (leg->endPosition - leg->moveStartPosition) * f);
            c->DrawPathPreview(leg->renderStartPosition, c->HeadPosition());
        },
        [self, leg] {
            if (PuzzlePathController* c = self.get()) c->LegEnd(leg);
        });
}

// Expects a straight leg: it steps by the sign on each axis for the longer distance. From (2, 5)
// to (2, 9) the step is (0, 1) and cells (2, 6) to (2, 9) are touched. Gaps in the grid are
// skipped.
void PuzzlePathController::TouchLeg(Vector2Int from, Vector2Int to) {
    const Zephyn::PuzzleGrid* grid = Grid();
    if (!grid) return;
    // Every cell of the leg but its first, however long the leg is.
    const Vector2Int step(Sign(to.x - from.x), Sign(to.y - from.y));
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    Vector2Int p = from;
    for (int i = 0; i < steps; ++i) {
        p += step;
        if (GridCube* cube = grid->GetGridBlock(p)) cube->SetPathTouch(true);
    }
}

// Cells are touched when the leg has ended, not as the head passes them, and before any crossing
// or completion that follows.
void PuzzlePathController::LegEnd(const std::shared_ptr<Leg>& leg) {
    SetPreviewScaleZero();
    SetHeadPosition(leg->endPosition);
    TouchLeg(leg->startPoint, leg->endPoint);
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    const int count = int(leg->waypoints.size());
    const bool lastLeg = leg->index >= count - 2;
    // Only the leg that reaches the connection crosses: a slide through a teleport into a
    // connection would otherwise cross at its first leg and again at its last.
    PuzzleBlocks::PuzzleConnection* connection = _puzzleConnection.get();
    if (connection && lastLeg) {
        connection->DrawConnection();
        DoPuzzleTransfer(connection);
        EndPathDraw();
    }
    if (lastLeg) {
        if (drawer) drawer->DrawPath(false);
        EndPathDraw();
        return;
    }

    // A teleport pair follows: the drawn path ends at the entry cell while the head hops over.
    const Vector2Int a = leg->waypoints[size_t(leg->index + 2)];
    const Vector2Int b = leg->waypoints[size_t(leg->index + 3)];
    // One more than DrawNewPath takes off for the next leg, so the exit cell is hidden too while
    // the head is between the teleports.
    DrawShortened(int(std::floor(Vector2Int::Distance(a, b))) + 1);
    // Points back along the leg just travelled, whereas e below points onwards from the exit.
    const Vector3 back = leg->moveStartPosition - leg->endPosition;
    const Vector3 d = back.magnitude() > 0.00001f ? back.normalized() : Vector3::zero;
    PlayCue(audioPathTeleport.get());
    const Vector3 ab(float(b.x - a.x), 0.0f, float(b.y - a.y));
    const Vector3 e = ab.magnitude() > 0.00001f ? ab.normalized() : Vector3::zero;
    Engine::Ref<PuzzlePathController> self(this);
    // The hop is a chain: the tip-in gets rise as its callback, rise moves the head half a cell
    // beyond the exit and hands next to the rise-out, and next draws the following leg. Each link
    // checks that the controller still exists.
    auto rise = [self, leg, a, e] {
        PuzzlePathController* c = self.get();
        if (!c) return;
        c->SetHeadPosition(Local(a) + e * 0.5f);
        auto next = [self, leg] {
            if (PuzzlePathController* c2 = self.get()) c2->DrawNewPath(leg->waypoints, leg->index + 2);
        };
        if (PuzzleLineEnd* head = c->lineEnd.get())
            head->DoAnimTeleportOut(e, next);
        else
            Ticker::DelayedAction(kHopSeconds, next);
    };
    if (PuzzleLineEnd* head = lineEnd.get())
        head->DoAnimTeleportIn(d, rise);
    else
        Ticker::DelayedAction(kHopSeconds, rise);
}

// ---- the end of a slide -----------------------------------------------------------------------

void PuzzlePathController::EndPathDraw() {
    const PathPointList& path = GetPathPoints();
    const PathPoint* last = !path.empty() ? path.back().get() : nullptr;
    if (last) SetHeadPosition(last->GetPositionV2());
    if (_tapDown) {
        // The next slide of the same drag needs a fresh drag length from where the pointer is now.
        const Vector3 pointer = XPlatInput::MousePosition();
        const Vector3 world = GetWorldPosition(Vector2(pointer.x, pointer.y));
        _startDragWorldPosition = Vector2(world.x, world.y);
        _startDragScreenPosition = Vector2(pointer.x, pointer.y);
        if (Engine::GameObject* bar = linePathPreview.get()) {
            bar->SetActive(true);
            if (last) bar->transform()->SetLocalPosition(last->GetPositionV2());
            bar->transform()->SetLocalScale(Vector3::zero);
        }
    }
    _pathDrawing = false;
    _slideContinues = false;
    if (_badMove) {
        // A bad move wins over a completion. Undo raises _pathDrawing again and ends in another
        // EndPathDraw, so _badMove has to be cleared here or that call would take back one more
        // slide.
        Undo();
        _badMove = false;
    } else if (_didCompletePuzzle) {
        CompletionSequence();
    }
}

// ---- completion -------------------------------------------------------------------------------

void PuzzlePathController::CompletionSequence() {
    // Drops a completion that is still waiting, so that two calls in a row complete the puzzle
    // once.
    StopCompletion();
    _completionPending = true;
    Engine::Ref<PuzzlePathController> self(this);
    CompletionTick().DelayedAction(kCompletionDelaySeconds, [self] {
        PuzzlePathController* c = self.get();
        // A stop that lands on the delay's last step still lets the step finish: the flag decides.
        if (!c || !c->_completionPending) return;
        c->_completionPending = false;
        // Registers before the state changes, so the complete state starts with the puzzle already
        // marked and its score stored.
        c->RegisterPuzzleComplete();
        c->PlayCue(c->audioTriggerIntroPuzzleComplete.get());
        GameHandler::Instance()->ChangeState<GameStates::StatePuzzleComplete>();
    });
}

void PuzzlePathController::StopCompletion() {
    // Leaves the tick alone unless a completion is waiting.
    if (!_completionPending) return;
    _completionPending = false;
    CompletionTick().Stop();
}

}  // namespace Zephyn
