// The path controller's set-up, activation, queries, clearing and per-frame check. Input lives in
// PuzzlePathControllerInput.cpp, slides and their drawing in PuzzlePathControllerSlide.cpp, undo,
// transfer and completion in PuzzlePathControllerUndo.cpp.
#include "puzzle/path/PuzzlePathController.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"

namespace Zephyn {

// Keeps a puzzle's path state in step with its solution record. Init picks the record,
// GetPathPoints flattens the actions made into one list of points, and the other queries walk that
// list instead of the record. SetActive ties tap input, gamepad selection and push-block indices
// to the puzzle's activity, while Update drives the start marker and takes back a slide whose end
// cell has closed. ClearSolution swaps in an empty record; Restart runs Init again on the record
// already held. AddStartAction writes to the record without testing it, so a record must be set
// first.
ZE_REGISTER(Zephyn::PuzzlePathController)

using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
// Range of the random wait before the marker starts to scale. With the 0.75 s tween, a change is
// finished between 1.05 and 1.25 s after it was asked for.
constexpr float kMarkerDelayMin = 0.3f;
constexpr float kMarkerDelayMax = 0.5f;
constexpr float kMarkerScaleSeconds = 0.75f;
constexpr float kMarkerHeight = 0.5f;
}  // namespace

// ---- small helpers ----------------------------------------------------------------------------

Zephyn::PuzzleController* PuzzlePathController::PuzzleController() const {
    // Looked up on first use and again whenever the reference is empty, which is why the field is
    // mutable: const queries such as IsActive and Grid come through here.
    if (!_puzzleController.get()) _puzzleController = GetComponent<Zephyn::PuzzleController>();
    return _puzzleController.get();
}

// Asks the puzzle each time and does not use _isActive, which remembers the last state given to
// SetActive. Without a puzzle the answer is false, so taps are dropped.
bool PuzzlePathController::IsActive() const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    return puzzle && puzzle->IsActive();
}

Zephyn::PuzzleGrid* PuzzlePathController::Grid() const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    return puzzle ? puzzle->PuzzleGrid() : nullptr;
}

// Null stands for a missing puzzle, a missing grid or whatever the grid returns as null; callers
// treat them alike, as no cell.
GridCube* PuzzlePathController::CellAt(Vector2Int position) const {
    const Zephyn::PuzzleGrid* grid = Grid();
    return grid ? grid->GetGridBlock(position) : nullptr;
}

// Without a head this is the local origin, which a caller can't tell from a head standing at cell
// (0, 0).
Vector3 PuzzlePathController::HeadPosition() const {
    const PuzzleLineEnd* head = lineEnd.get();
    return head ? head->transform()->localPosition() : Vector3();
}

void PuzzlePathController::SetHeadPosition(const Vector3& localPosition) {
    if (PuzzleLineEnd* head = lineEnd.get()) head->transform()->SetLocalPosition(localPosition);
}

void PuzzlePathController::SetHeadActive(bool state) {
    if (PuzzleLineEnd* head = lineEnd.get()) head->SetActive(state);
}

void PuzzlePathController::SetPreviewActive(bool state) {
    if (Engine::GameObject* bar = linePathPreview.get()) bar->SetActive(state);
}

void PuzzlePathController::SetPreviewScaleZero() {
    if (Engine::GameObject* bar = linePathPreview.get()) bar->transform()->SetLocalScale(Vector3::zero);
}

void PuzzlePathController::PlayCue(AudioSystem::AudioEventTrigger* cue) {
    if (cue) cue->OnPlay(gameObject());
}

// The cue belongs to the planet, so a missing puzzle, planet or event ends in PlayCue with null,
// which plays nothing.
void PuzzlePathController::PlayRotateCue() {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    PlayCue(planet ? planet->rotateEvent.get() : nullptr);
}

bool PuzzlePathController::InSolvingState() const {
    const GameHandler* root = GameHandler::UnsafeInstance();
    return root && root->GetCurrentState() && root->GetCurrentState()->IsA<GameStates::StatePuzzleSolving>();
}

// The three trackers are created on first use, so stopping one that never ran is possible without
// a test at the call site.
Ticker::Tracker& PuzzlePathController::StartIndicatorTick() {
    if (!_startIndicatorTick) _startIndicatorTick.emplace();
    return *_startIndicatorTick;
}

Ticker::Tracker& PuzzlePathController::LineDrawTick() {
    if (!_lineDrawTick) _lineDrawTick.emplace();
    return *_lineDrawTick;
}

Ticker::Tracker& PuzzlePathController::CompletionTick() {
    if (!_completionTick) _completionTick.emplace();
    return *_completionTick;
}

Engine::Transform* PuzzlePathController::ThisTransform() {
    const PuzzleLineEnd* head = lineEnd.get();
    return head ? head->gfxHolder.get() : nullptr;
}

// ---- set-up -----------------------------------------------------------------------------------

void PuzzlePathController::SetSolutionSave(std::shared_ptr<PuzzleSolutionSave> save) {
    _puzzleSolutionSave = std::move(save);
    // Readers of this frame must see the new record, not the old record's list.
    _lastFramePointListUpdated = -1;
}

void PuzzlePathController::AddStartAction() {
    // Direction (0, 0) marks a point no slide led to. The input code calls a drag backwards when
    // the last direction equals the negated drag step, and a unit step never equals (0, 0), so
    // nothing can be dragged back past the start.
    auto start = std::make_shared<PathPoint>(startPosition, Vector2Int(0, 0));
    start->isTurn = true;
    _puzzleSolutionSave->AddPathSegment(std::make_shared<PathPointList>(PathPointList{start}));
    // Grid y becomes local z: start cell (2, 3) puts the head at (2, 0, 3).
    SetHeadPosition(Vector3(float(startPosition.x), 0.0f, float(startPosition.y)));
    _currentGridPosition = startPosition;
}

void PuzzlePathController::Init(Zephyn::PuzzleController* puzzleController) {
    // Set before anything else because GetPathPoints calls Init while this is false, and the
    // restore branch below calls GetPathPoints. Setting it later would make the two call each
    // other without end.
    _isInit = true;
    _currentBlock.Reset();
    _puzzleController = puzzleController;
    _connectedPuzzleController.Reset();
    Zephyn::PuzzleController* puzzle = PuzzleController();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    // The record's key, planet id and object name joined by a dash: planet "P1" with object "A"
    // gives "P1-A". Renaming the object therefore makes the puzzle look for another record.
    const std::string id = (planet ? planet->PlanetID() : std::string()) + "-" + gameObject()->name();

    // A record already held wins over the store, so a second Init, as from Restart, goes on with
    // the same path.
    if (!_puzzleSolutionSave)
        if (ProgressHandler* store = ProgressHandler::Instance()) SetSolutionSave(store->LoadPuzzleSolutionSave(id));
    if (!_puzzleSolutionSave) {
        Engine::Debug::LogWarning("puzzle save was null");
        return;
    }

    PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    const auto& actions = _puzzleSolutionSave->puzzleSolutionActions;
    if (!actions || actions->empty()) {
        _isComplete = false;
        // A puzzle without a loop point gets no start action here; its path begins when a
        // connection leads into it.
        if (hasLoopPoint) {
            AddStartAction();
            if (drawer) drawer->DrawPath(true);
        }
        if (drawer) drawer->SetLookAt(false);
    } else if (!(puzzle && puzzle->isIntroPuzzle)) {
        // An intro puzzle that already has actions skips this branch, so its record is neither
        // restored nor cleared here.
        PathPointList& points = GetPathPoints();
        if (_puzzleSolutionSave->isComplete) {
            SetIsComplete();
            if (drawer) {
                drawer->DrawPath(true);
                drawer->SetLookAt(true);
            }
            if (Zephyn::PuzzleGrid* grid = Grid()) grid->SetCompleted();
            _isLocked = false;
            // The head's cell is not stored separately; it is taken from the last point of the
            // restored path.
            if (!points.empty() && points.back()) _currentGridPosition = points.back()->GetPosition();
        } else {
            // An unfinished path is never restored.
            if (puzzle) puzzle->ClearProgress();
            _currentGridPosition = startPosition;
        }
    }
    SetPreviewActive(false);
}

void PuzzlePathController::SetActive(bool state) {
    // Repeated calls with the same state stop here, so the receivers and block indices below are
    // registered once per activation and removed once per deactivation.
    if (state == _isActive) return;
    _isActive = state;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    PuzzleBlocks::PuzzleControllerInputHandler* selection = puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
    Zephyn::PuzzleGrid* grid = Grid();
    if (state) {
        // While this flag is set, drag updates and the stick are ignored, so a new activation has
        // to clear it before the path can be steered again.
        _didCompletePuzzle = false;
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
        if (selection) selection->RegisterInteractivePuzzleObject(this, 0);
        if (grid)
            for (const auto& ref : grid->AllBlocks())
                if (GridCube* cube = ref.get(); cube && cube->isPushAble)
                    if (PuzzleBlocks::PushBlock* pushBlock = cube->PushBlock()) pushBlock->RegisterInteractionIndex();
    } else {
        // These flags describe a slide in progress. Left set, _pathDrawing would block drags and
        // the stick, and _slideContinues would keep the next drag start from ending the drawing.
        _isLookingAt = false;
        _pathDrawing = false;
        _slideContinues = false;
        // A loop closed just before leaving is not completed behind the player's back.
        StopCompletion();
        Heddlow::InputHandler::RemoveTapReceiver(this);
        if (selection) selection->RemoveInteractivePuzzleObject(this);
        if (grid)
            for (const auto& ref : grid->AllBlocks())
                if (GridCube* cube = ref.get(); cube && cube->isPushAble)
                    if (PuzzleBlocks::PushBlock* pushBlock = cube->PushBlock()) pushBlock->UnRegisterInteractionIndex();
    }
    // A complete path shows no head in either state and leaves the cursor's rendering as it is.
    if (_isComplete) {
        SetHeadActive(false);
        return;
    }
    SetHeadActive(state && hasLoopPoint);
    if (PuzzleCursorController* cursor = puzzle ? puzzle->PuzzleCursorController() : nullptr) cursor->SetIsRendering(false);
}

void PuzzlePathController::SetIsLocked(bool state) {
    // Unlocking does not bring the head back; a later SetActive or Restart decides whether it
    // shows.
    _isLocked = state;
    if (state) SetHeadActive(false);
}

void PuzzlePathController::Start() { _camera = Engine::Camera::main(); }

// Covers an object destroyed while still active, for which SetActive(false) has not withdrawn the
// receiver.
void PuzzlePathController::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

// ---- queries ----------------------------------------------------------------------------------

PuzzlePathController::PathPointList& PuzzlePathController::GetPathPoints() {
    // Set-up on demand. Init may itself read the path, in which case the frame stamp already
    // matches below and that list is returned.
    if (!_isInit) Init(PuzzleController());
    const int frame = Engine::Time::frameCount();
    if (frame == _lastFramePointListUpdated) return _currentPointsList;
    _lastFramePointListUpdated = frame;
    _currentPointsList.clear();
    // Leaves the list empty even for a loop puzzle, so callers must test for empty before using
    // back().
    if (!_puzzleSolutionSave || !_puzzleSolutionSave->puzzleSolutionActions) return _currentPointsList;
    for (const auto& action : *_puzzleSolutionSave->puzzleSolutionActions) {
        // An action whose didAction is false adds no points, so it can stay in the record without
        // being part of the path.
        if (!action || !action->pathMove.didAction || !action->pathMove.pathPoints) continue;
        for (const auto& point : *action->pathMove.pathPoints) _currentPointsList.push_back(point);
    }
    // Stands in for a start action when no action yields a point. The point lives in this list and
    // not in the record, so a change made to it is lost at the next rebuild.
    if (_currentPointsList.empty() && hasLoopPoint)
        _currentPointsList.push_back(std::make_shared<PathPoint>(startPosition, Vector2Int(0, 0)));
    return _currentPointsList;
}

// A path can visit a cell more than once; the search runs from the start, so the earliest visit
// wins.
std::shared_ptr<PuzzlePathController::PathPoint> PuzzlePathController::GetPathPoint(Vector2Int position) {
    for (const auto& point : GetPathPoints())
        if (point && point->GetPosition() == position) return point;
    return nullptr;
}

int PuzzlePathController::GetEmittersActivated() {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (!puzzle || !puzzle->IsCompleted()) return 0;
    const Zephyn::PuzzleGrid* grid = Grid();
    if (!grid) return 0;
    std::vector<const GridCube*> counted;
    for (const auto& point : GetPathPoints()) {
        const GridCube* cube = point ? grid->GetGridBlock(point->GetPosition()) : nullptr;
        // Counts cells, not visits: a path through emitter A, plain cell B and A again gives 1.
        // The linear search costs little on lists as short as the emitters of one path.
        if (cube && cube->isSoundEmitter && std::find(counted.begin(), counted.end(), cube) == counted.end())
            counted.push_back(cube);
    }
    return int(counted.size());
}

// ---- clearing and restarting ------------------------------------------------------------------

void PuzzlePathController::ClearSolution() {
    if (!_puzzleSolutionSave) {
        Engine::Debug::Log("something is wrong, PuzzleSolutionSave is null");
        _isComplete = false;
        return;
    }
    // A puzzle completed through its connected puzzle may hold no action at all, and must still
    // be forgotten; only an unplayed record without actions has nothing to clear.
    const bool complete = _puzzleSolutionSave->isComplete || _isComplete;
    if (!_puzzleSolutionSave->puzzleSolutionActions && !complete) return;
    StopCompletion();
    _didCompletePuzzle = false;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (PuzzleCursorController* cursor = puzzle ? puzzle->PuzzleCursorController() : nullptr) cursor->Clear();
    // Holds on to the old record past the swap, because the store needs it below to delete the
    // matching entry.
    const auto old = _puzzleSolutionSave;
    // The swap comes before the connections are set up again and the scores are refreshed, so a
    // reader called from there already finds the empty record.
    SetSolutionSave(std::make_shared<PuzzleSolutionSave>(old->puzzleID));
    if (Zephyn::PuzzleGrid* grid = Grid())
        for (const auto& ref : grid->AllBlocks())
            if (GridCube* cube = ref.get(); cube && cube->IsPuzzleConnection()) cube->PuzzleConnection()->Init();
    if (ProgressHandler* store = ProgressHandler::Instance()) store->DeletePuzzleSolution(old);
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->UpdatePuzzleScores();
    // Gives the new record its first point and moves the head and the current cell back to the
    // start.
    if (hasLoopPoint) AddStartAction();
    _isComplete = false;
}

void PuzzlePathController::Restart() {
    _pathDrawing = false;
    _slideContinues = false;
    _didCompletePuzzle = false;
    StopCompletion();
    // Zero lets the stick arm for a new direction without waiting out the pause that follows a
    // slide.
    _lastDrawTime = 0.0f;
    // The record is kept, so this alone does not forget a path; ClearSolution does that.
    Init(PuzzleController());
    SetHeadActive(hasLoopPoint);
    if (!hasLoopPoint) return;
    _isLookingAt = true;
    SetStartIndicatorActive(true);
}

// ---- per frame and the start marker ---------------------------------------------------------

void PuzzlePathController::Update() {
    if (!_isLookingAt) {
        // Called every frame; SetStartIndicatorActive returns at once when the state is unchanged,
        // so the animation isn't restarted.
        SetStartIndicatorActive(false);
    } else if (!_isComplete && !_isLocked && hasLoopPoint) {
        const Zephyn::PuzzleGrid* grid = Grid();
        // Moving fragments delay the marker's appearance but don't hide one already shown. A
        // complete or locked path doesn't reach this call, and its marker keeps its state.
        if (!(grid && grid->IsAnimatingFragments())) SetStartIndicatorActive(true);
    }
    // A cell that closes under the head (a beat-driven block) takes the last slide back; a closed
    // loop waiting for its completion, or a complete path, is left alone.
    GridCube* cell = _currentBlock.get();
    if (!cell || _pathDrawing || _didCompletePuzzle || _isComplete || !IsActive()) return;
    // An occupied cell is exempt, since whatever stands on it may be what closes it.
    if (!cell->IsOccupied() && (cell->isBlocked() || !cell->isTraverseAble)) Undo();
}

void PuzzlePathController::SetStartIndicatorActive(bool state) {
    // The flag starts out true, so the first call with false gets through and scales the marker
    // away.
    if (state == _startIndicatorActive) return;
    _startIndicatorActive = state;
    Engine::GameObject* marker = startIndicator.get();
    if (!marker) return;
    if (!hasLoopPoint) {
        marker->transform()->SetLocalScale(Vector3::zero);
        return;
    }
    // Read now and not when the tween starts, so the wait and the tween both work from the scale
    // at the moment of the request.
    const Vector3 from = marker->transform()->localScale();
    const Vector3 to = state ? Vector3::one : Vector3::zero;
    // Drops a change still waiting out its delay, so an outdated request can't start after this
    // one.
    StartIndicatorTick().Stop();
    // The callbacks run later, when the marker may be gone; they hold a reference and test it at
    // each step instead of keeping the bare pointer.
    Engine::Ref<Engine::GameObject> markerRef(marker);
    StartIndicatorTick().DelayedAction(Engine::Random::Range(kMarkerDelayMin, kMarkerDelayMax), [markerRef, from, to] {
        Ticker::Tween(kMarkerScaleSeconds, Easing::BounceEaseOut, [markerRef, from, to](float t) {
            if (Engine::GameObject* m = markerRef.get()) m->transform()->SetLocalScale(from + (to - from) * t);
        });
    });
}

void PuzzlePathController::UpdateStartPosition() {
    // Moves the visuals alone; _currentGridPosition and the recorded start point stay as they
    // were.
    SetHeadPosition(Vector3(float(startPosition.x), 0.0f, float(startPosition.y)));
    if (Engine::GameObject* marker = startIndicator.get())
        marker->transform()->SetLocalPosition(Vector3(float(startPosition.x), kMarkerHeight, float(startPosition.y)));
}

}  // namespace Zephyn
