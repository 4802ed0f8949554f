// The path controller's undo, the crossing into and back from a connected puzzle, and the
// registration of a completed loop. Undo walks the last slide back on LineDrawTick (stopping at a
// teleport exit, so a slide through a teleport is taken back in two steps); the waits of a
// connection entry (0.3 s) and of the hand-back after an undo into a connection (0.15 s) are
// untracked and always run.
#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/TutorialHandler.h"
#include "world/Planet.h"

namespace Zephyn {

using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
// The same for each walk, whatever its length, so a long slide goes back faster than a short one.
constexpr float kUndoSeconds = 0.125f;
constexpr float kEntryDelaySeconds = 0.3f;
constexpr float kHandBackSeconds = 0.15f;
// The distance that Move receives for the slide out of a connection entry.
constexpr int kSlideDistance = 32;
constexpr int kTutorialDepth = -10;

Vector3 Local(Vector2Int cell) { return Vector3(float(cell.x), 0.0f, float(cell.y)); }

// Returns null when there is no handler, no state or a different state. The type check has to come
// before the cast.
GameStates::StatePuzzleSolving* SolvingState() {
    GameHandler* root = GameHandler::UnsafeInstance();
    Heddlow::StateMachine::StateBase* state = root ? root->GetCurrentState() : nullptr;
    return state && state->IsA<GameStates::StatePuzzleSolving>() ? static_cast<GameStates::StatePuzzleSolving*>(state)
                                                                  : nullptr;
}

PuzzlePathController* PathOf(PuzzleController* puzzle) { return puzzle ? puzzle->PuzzlePathController() : nullptr; }
}  // namespace

// Shared by the undo tween's callbacks. Holding the action keeps it alive even after it is erased
// from the solution, and connection is set only when the slide before it was a connection entry.
struct PuzzlePathController::UndoStep {
    std::shared_ptr<PuzzleSolutionAction> action;
    Vector3 cursorStartPosition;
    Vector3 endPosition;
    Engine::Ref<PuzzleBlocks::PuzzleConnection> connection;
};

// ---- undo -------------------------------------------------------------------------------------

void PuzzlePathController::Undo() {
    const std::shared_ptr<ActionList> actions = _puzzleSolutionSave ? _puzzleSolutionSave->puzzleSolutionActions : nullptr;
    if (!actions || actions->empty()) return;
    const std::shared_ptr<PuzzleSolutionAction> undone = actions->back();
    const auto& undonePoints = undone ? undone->pathMove.pathPoints : nullptr;
    if (!undonePoints || undonePoints->empty()) return;
    if (actions->size() < 2) {
        // Only the start point (or the connection entry) is left: there is no earlier point to
        // return to, so the drawing just ends where it is.
        _currentBlock.Reset();
        _pathDrawing = false;
        _slideContinues = false;
        return;
    }

    _currentBlock.Reset();
    _pathDrawing = true;
    auto step = std::make_shared<UndoStep>();
    step->action = undone;
    step->cursorStartPosition = HeadPosition();
    step->endPosition = undonePoints->back()->GetPositionV2();
    const std::shared_ptr<PuzzleSolutionAction>& before = (*actions)[actions->size() - 2];
    const auto* beforePoints = before ? before->pathMove.pathPoints.get() : nullptr;
    // An entry's single point carries isPuzzleConnectionIn. Undoing the slide that came right
    // after it therefore means leaving this puzzle, which UndoStepEnd does through the connection
    // stored here.
    if (beforePoints && !beforePoints->empty() && beforePoints->front() && beforePoints->front()->isPuzzleConnectionIn) {
        if (GridCube* cell = CellAt(beforePoints->front()->GetPosition())) step->connection = cell->PuzzleConnection();
        step->endPosition = undonePoints->front()->GetPositionV2();
    }

    // A cell where the path crosses itself keeps its touch: the other pass still lies on it.
    const PathPointList& path = GetPathPoints();
    while (!undonePoints->empty()) {
        const std::shared_ptr<PathPoint> x = undonePoints->back();
        step->endPosition = x->GetPositionV2();
        const Vector2Int at = x->GetPosition();
        // A cell that the path holds once loses its touch; one held twice keeps it.
        const auto held = std::count_if(path.begin(), path.end(), [at](const auto& p) { return p && p->GetPosition() == at; });
        if (held == 1)
            if (GridCube* cell = CellAt(at)) cell->SetPathTouch(false);
        undonePoints->pop_back();
        // Stops after the exit itself is removed, which leaves the entry as the last point. A
        // slide over A, entry, exit, B loses B and the exit now, and the entry and A in the second
        // step.
        if (x->isTeleportOut) break;
    }
    if (!undonePoints->empty()) {
        _currentBlock = CellAt(undonePoints->back()->GetPosition());
    } else if (beforePoints && !beforePoints->empty() && beforePoints->back()) {
        // The whole slide is gone, so the head travels on to the end of the slide before it and
        // not merely to the undone slide's first cell.
        step->endPosition = beforePoints->back()->GetPositionV2();
        _currentBlock = CellAt(beforePoints->back()->GetPosition());
    }

    // Gathered again from the recorded actions, whose last list has just been shortened, so the
    // drawer gets the path without the undone points.
    PathPointList points;
    for (const auto& action : *actions)
        if (action && action->pathMove.didAction && action->pathMove.pathPoints)
            points.insert(points.end(), action->pathMove.pathPoints->begin(), action->pathMove.pathPoints->end());
    // Starts from the position saved on entry, so the head does not jump when the shorter path is
    // drawn.
    SetHeadPosition(step->cursorStartPosition);
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    if (PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr) drawer->DrawPath(points, false);
    // The preview bar covers the stretch just taken off the drawn path and shrinks as the head
    // moves back.
    DrawPathPreview(step->endPosition, step->cursorStartPosition);

    LineDrawTick().Stop();
    Engine::Ref<PuzzlePathController> self(this);
    LineDrawTick().Tween(
        kUndoSeconds, Easing::SineEaseOut,
        [self, step](float t) {
            PuzzlePathController* c = self.get();
            if (!c) return;
            const float f = Engine::Mathf::Clamp01(t);
            c->SetHeadPosition(step->cursorStartPosition + (step->endPosition - step->cursorStartPosition) * f);
            c->DrawPathPreview(step->endPosition, c->HeadPosition());
        },
        [self, step] {
            if (PuzzlePathController* c = self.get()) c->UndoStepEnd(step);
        });
}

// Ends in one of three ways: handing back to the connected puzzle, starting a second undo for the
// rest of a teleport slide, or removing the emptied action and resuming from the point before it.
void PuzzlePathController::UndoStepEnd(const std::shared_ptr<UndoStep>& step) {
    const std::shared_ptr<ActionList> actions = _puzzleSolutionSave ? _puzzleSolutionSave->puzzleSolutionActions : nullptr;
    // Finds the action by identity and does nothing if it is no longer in the list.
    auto removeAction = [&actions](const std::shared_ptr<PuzzleSolutionAction>& action) {
        if (!actions) return;
        if (auto it = std::find(actions->begin(), actions->end(), action); it != actions->end()) actions->erase(it);
    };
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    const auto& undonePoints = step->action->pathMove.pathPoints;

    if (PuzzleBlocks::PuzzleConnection* connection = step->connection.get()) {
        Engine::Debug::Log("undo into puzzle connection");
        PuzzleBlocks::PuzzleConnection* partner = connection->connectedPuzzleConnection.get();
        if (partner) partner->UndoConnection();
        SetHeadActive(false);
        Zephyn::PuzzleController* previous = connection->ConnectedPuzzleController();
        PuzzlePathController* previousPath = PathOf(previous);
        if (GameStates::StatePuzzleSolving* solving = SolvingState()) {
            PlayRotateCue();
            solving->SwitchPuzzle(previous);
            // The previous puzzle waits for its own undo: a drag start meanwhile must not free it.
            if (previousPath) {
                // Both flags stay up during the hand-back delay; the callback lowers
                // _slideContinues just before it starts the undo.
                previousPath->_pathDrawing = true;
                previousPath->_slideContinues = true;
            }
            SetActive(false);
        }
        if (previousPath) previousPath->SetHeadActive(false);
        Engine::Ref<PuzzlePathController> self(this);
        Engine::Ref<PuzzlePathController> previousRef(previousPath);
        // Taken by value now, so the delayed callback does not depend on the partner still
        // existing.
        const Vector2Int partnerCell = partner ? partner->GridPosition() : Vector2Int();
        Ticker::DelayedAction(kHandBackSeconds, [self, previousRef, partnerCell] {
            if (PuzzlePathController* c = self.get()) {
                c->SetHeadActive(false);
                c->SetPreviewActive(false);
            }
            PuzzlePathController* p = previousRef.get();
            if (!p) return;
            p->_slideContinues = false;
            p->SetHeadActive(true);
            p->SetHeadPosition(Local(partnerCell));
            // Takes back the slide that had led the previous puzzle into the connection, starting
            // from the connection's cell.
            p->Undo();
        });
        // Both slides of this puzzle go: the one undone and the connection entry before it.
        removeAction(step->action);
        if (actions && !actions->empty()) actions->pop_back();
        if (drawer) drawer->DrawPath(false);
        SetPreviewActive(false);
        Engine::Debug::Log("end undo");
    } else if (undonePoints && !undonePoints->empty()) {
        // The walk stopped at a teleport exit: the rest of the slide goes back from the entry.
        if (undonePoints->back()->isTeleportIn) {
            SetHeadPosition(undonePoints->back()->GetPositionV2());
            Engine::Debug::Log("moving playhead");
        }
        // The action is still recorded, so this call takes the remaining points of the same slide.
        // Returning here leaves the tutorial message and EndPathDraw to the end of that second
        // walk.
        Undo();
        return;
    } else {
        // Has to come before the path is read: the last point then belongs to the earlier slide,
        // and the next Move starts from its cell.
        removeAction(step->action);
        const PathPointList& path = GetPathPoints();
        if (!path.empty()) {
            _currentPoint = path.back();
            if (_currentPoint) _currentGridPosition = _currentPoint->GetPosition();
        }
        if (drawer) drawer->DrawPath(false);
    }

    // Lowering the flag afterwards keeps a later undo by the player from showing the message
    // again.
    if (!_didCompletePuzzle && _didUndoBecausePathOnPath) {
        const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(planet ? planet->tutorialMessagePathOnPath.get() : nullptr, kTutorialDepth, {});
        _didUndoBecausePathOnPath = false;
    }
    EndPathDraw();
}

// ---- connected puzzles ------------------------------------------------------------------------

void PuzzlePathController::DoPuzzleTransfer(PuzzleBlocks::PuzzleConnection* fromConnection) {
    Engine::Debug::Log("do puzzle transfer");
    PlayRotateCue();
    GameStates::StatePuzzleSolving* solving = SolvingState();
    if (!solving || !fromConnection) return;
    Zephyn::PuzzleController* target = fromConnection->ConnectedPuzzleController();
    solving->SwitchPuzzle(target);
    PuzzlePathController* targetPath = PathOf(target);
    if (!targetPath) return;
    // Stays hidden until the delayed entry slide has begun, where StartPuzzleConnectionMove shows
    // it again.
    targetPath->SetHeadActive(false);
    if (PuzzleBlocks::PuzzleConnection* partner = fromConnection->connectedPuzzleConnection.get())
        targetPath->StartPuzzleConnectionMove(partner->GridPosition(), partner->GetConnectionDirection(), fromConnection);
}

void PuzzlePathController::StartPuzzleConnectionMove(Vector2Int position, Vector2Int direction,
                                                     PuzzleBlocks::PuzzleConnection*) {
    // Marks the path as drawing for the whole wait before the entry slide, not just for the slide
    // itself.
    _pathDrawing = true;
    _currentGridPosition = position;
    SetPreviewActive(true);
    if (!_puzzleSolutionSave) return;
    auto entry = std::make_shared<PathPoint>(position, direction);
    entry->isPuzzleConnectionIn = true;
    // Recorded as an action of its own. It gives Move the recorded point it requires, and Undo
    // recognizes the entry by its flag.
    _puzzleSolutionSave->AddPathSegment(std::make_shared<PathPointList>(PathPointList{entry}));
    SetHeadPosition(Local(position));
    Engine::Ref<PuzzlePathController> self(this);
    Ticker::DelayedAction(kEntryDelaySeconds, [self, direction] {
        PuzzlePathController* c = self.get();
        // If this path was deactivated during the wait, the entry slide does not start and the
        // head stays hidden.
        if (!c || !c->IsActive()) return;
        c->Move(direction, kSlideDistance);
        c->SetHeadActive(true);
    });
}

// ---- completion -------------------------------------------------------------------------------

void PuzzlePathController::RegisterPuzzleComplete() {
    // Also what ends the recursion below. When A and B list each other, A marks itself and calls
    // B, and B's call back to A returns here.
    if (_isComplete) return;
    _isComplete = true;
    SetHeadActive(false);
    if (_puzzleSolutionSave) _puzzleSolutionSave->isComplete = true;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    // The puzzle counts the emitters on the path only once it is completed, so this comes first.
    if (puzzle) puzzle->SetPuzzleIsComplete(true);
    Engine::Haptics::Success();
    if (hasLoopPoint)
        if (PuzzleCursorController* cursor = puzzle ? puzzle->PuzzleCursorController() : nullptr) cursor->SetIsPlaying(true);
    SetStartIndicatorActive(false);
    // The score has to be in the save before the store receives it below.
    if (_puzzleSolutionSave && puzzle) _puzzleSolutionSave->puzzleScore = puzzle->GetPuzzleCompletionState();
    if (ProgressHandler* store = ProgressHandler::Instance(); store && _puzzleSolutionSave)
        store->RegisterPuzzleComplete(_puzzleSolutionSave);
    if (!puzzle) return;
    // Completes the connected puzzles through the same steps, so each one's own score is
    // registered as well.
    for (const auto& ref : puzzle->connectedPuzzleControllers) {
        Zephyn::PuzzleController* other = ref.get();
        if (other == puzzle) continue;
        if (PuzzlePathController* otherPath = PathOf(other)) otherPath->RegisterPuzzleComplete();
    }
}

// Brings the path into its completed look without haptics, score, store or the connected puzzles,
// which RegisterPuzzleComplete handles. Each cell on the path is touched so that its features show
// as reached.
void PuzzlePathController::SetIsComplete() {
    _isComplete = true;
    SetHeadActive(false);
    if (hasLoopPoint) SetStartIndicatorActive(false);
    for (const auto& point : GetPathPoints())
        if (GridCube* cell = point ? CellAt(point->GetPosition()) : nullptr) cell->SetPathTouch(true);
}

}  // namespace Zephyn
