#pragma once
// The path controller of a puzzle: it owns the puzzle's path, loads the puzzle's solution record
// from the progress store, turns drags and stick pushes into slides of the path head, draws each
// slide leg by leg (through teleports and into connected puzzles), takes slides back, and
// registers, scores and stores a closed loop. The path model's records live in
// PuzzleSolutionSave.h, so that the progress store can hold them without this header; the slide
// itself is worked out by PathSlide, which the content tools share.
//
// The path is rebuilt from the record at most once per frame: every reader in a frame gets the
// same list, even after a slide in between. Replacing the record starts a new list at once.
//
// Input states: idle; dragging (_tapDown); a slide or undo being drawn (_pathDrawing, from Move,
// Undo or a connection entry until EndPathDraw); loop closed (_didCompletePuzzle, until the next
// activation, restart or clearing); complete (_isComplete, until cleared). All of it runs on the
// main thread: input from the router, the stick from the gamepad selection, the per-frame check
// and the scheduler's callbacks.
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/VectorInt.h"
#include "engine/render/Camera.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"
#include "puzzle/path/PathSlide.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class GridCube;
class PuzzleGrid;
class PuzzleLineEnd;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace PuzzleBlocks {
class PuzzleConnection;
}

class PuzzlePathController : public Engine::Behaviour,
                             public IPlanetPuzzleScript,
                             public Heddlow::IRemoteTapReceiver,
                             public PuzzleBlocks::IInteractivePuzzleObject {
    ZE_OBJECT(PuzzlePathController, "Zephyn.PuzzlePathController", Engine::Behaviour)

public:
    using PathPoint = PathRecords::PathPoint;
    using PathPointList = PathRecords::PathPointList;
    using PathMove = PathRecords::PathMove;
    using PuzzleSolutionAction = PathRecords::PuzzleSolutionAction;
    using GridPush = PathRecords::GridPush;
    using ActionList = PathRecords::ActionList;
    using PuzzleSolutionSave = PathRecords::PuzzleSolutionSave;
    using Tracker = Heddlow::Utilities::Ticker::Tracker;
    using Callback = std::function<void()>;

    // Authored: the start cell of a loop puzzle.
    Engine::Vector2Int startPosition;
    // Authored: false for a puzzle the path only enters through a connection.
    bool hasLoopPoint = true;
    // Authored: the view angle of the drag mapping, degrees.
    float cubeAngle = 45.0f;
    // Authored: an extra turn of the drag mapping, degrees.
    int customRotation = 0;
    // The path head.
    Engine::Ref<PuzzleLineEnd> lineEnd;
    // The bar between the head's cell and the dragged head.
    Engine::Ref<Engine::GameObject> linePathPreview;
    // The start marker of a loop puzzle.
    Engine::Ref<Engine::GameObject> startIndicator;
    // Authored: head offset in cells over drag length in world units, into an open cell, into one
    // that cannot be entered, and back along the last slide.
    Engine::AnimationCurve dragEfficiencyCurve;
    Engine::AnimationCurve badDragEfficiencyCurve;
    Engine::AnimationCurve backwardsEfficiencyCurve;
    Engine::Ref<AudioSystem::AudioEventTrigger> pathDrawTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioTriggerIntroPuzzleComplete;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioPathTeleport;
    // Called, when set, before a drag undoes the last slide, and when a slide enters an open cell.
    Callback onUndo;
    Callback onPathMove;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("startPosition", startPosition);
        v("hasLoopPoint", hasLoopPoint);
        v("cubeAngle", cubeAngle);
        v("customRotation", customRotation);
        v("lineEnd", lineEnd);
        v("linePathPreview", linePathPreview);
        v("startIndicator", startIndicator);
        v("dragEfficiencyCurve", dragEfficiencyCurve);
        v("badDragEfficiencyCurve", badDragEfficiencyCurve);
        v("backwardsEfficiencyCurve", backwardsEfficiencyCurve);
        v("pathDrawTrigger", pathDrawTrigger);
        v("audioTriggerIntroPuzzleComplete", audioTriggerIntroPuzzleComplete);
        v("audioPathTeleport", audioPathTeleport);
    }

    // ---- set-up and activation ----

    // Loads the record of the puzzle (the store's, or a new empty one it adds) and restores a
    // completed solution; an unfinished one is cleared, never restored. A record already held
    // stays in use.
    void Init(Zephyn::PuzzleController* puzzleController) override;
    // Tap input and the gamepad selection follow the puzzle's activity.
    void SetActive(bool state) override;
    void SetLookAt(bool state) override { _isLookingAt = state; }
    // Locking hides the head.
    void SetIsLocked(bool state);
    // Forgets the path: a fresh record held here only, the store's entry deleted.
    void ClearSolution();
    void Restart();

    // ---- queries ----

    // The path of this frame: the points of every action made, in order; the controller's own
    // list, rebuilt at most once per frame.
    PathPointList& GetPathPoints();
    // The first point of the path at that cell, or null.
    std::shared_ptr<PathPoint> GetPathPoint(Engine::Vector2Int position);
    // Distinct sound-emitter cells on the path; 0 while the puzzle is not completed.
    int GetEmittersActivated();
    // Snaps a drag direction to one of the four grid steps; angle is in degrees.
    Engine::Vector2Int GetPathDirFromDragDir(Engine::Vector2 dragDirection, float angle) const;
    // Cuts the smaller diagonal part of a drag to an eighth where it points into a cell the head
    // cannot enter.
    Engine::Vector2 GetWeightedDragDirection(Engine::Vector2 dragDirection) const;
    // The camera's world point under a screen position (pixels), at depth -6.2.
    Engine::Vector3 GetWorldPosition(Engine::Vector2 screenPosition) const;

    Zephyn::PuzzleController* PuzzleController() const;
    Zephyn::PuzzleController* ConnectedPuzzleController() const { return _connectedPuzzleController.get(); }
    // The puzzle's own active flag.
    bool IsActive() const;
    bool IsComplete() const { return _isComplete; }
    bool IsLocked() const { return _isLocked; }
    bool IsLookingAt() const { return _isLookingAt; }
    bool IsInit() const { return _isInit; }
    bool DidCompletePuzzle() const { return _didCompletePuzzle; }
    bool PathDrawing() const { return _pathDrawing; }
    bool TapDown() const { return _tapDown; }
    bool BadDrag() const { return _badDrag; }
    bool BackwardsDrag() const { return _backwardsDrag; }
    bool StartIndicatorActive() const { return _startIndicatorActive; }
    float InputSuspendTimer() const { return _inputSuspendTimer; }
    Engine::Vector2Int CurrentGridPosition() const { return _currentGridPosition; }
    // The point where the last slide began (after an undo the path's last point); can be null.
    const std::shared_ptr<PathPoint>& CurrentPoint() const { return _currentPoint; }
    // The cell at the end of the last slide, watched every frame; can be null.
    GridCube* CurrentBlock() const { return _currentBlock.get(); }
    // The record in use; null before set-up.
    const std::shared_ptr<PuzzleSolutionSave>& SolutionSave() const { return _puzzleSolutionSave; }
    Tracker& StartIndicatorTick();
    Tracker& LineDrawTick();
    // The pending completion of a closed loop; stopped by deactivation, clearing and restart.
    Tracker& CompletionTick();

    // ---- input ----

    // Drags start, move and end slides; they act only while the puzzle is active.
    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void OnTapStart(Engine::Vector2 position);
    void OnTapUpdate(Engine::Vector2 position);
    void OnTapEnd(Engine::Vector2 position);

    float GetSelectionBoxSize() override { return 0.0f; }
    Engine::Transform* ThisTransform() override;
    // The stick steers the head while the path is selected; direction is the stick's position.
    void LeftStick(Engine::Vector2 direction) override;
    void SetSelected(bool state) override { (void)state; }

    // ---- slides ----

    // One slide of at most distance cells (capped at 32) in a unit grid direction.
    void Move(Engine::Vector2Int direction, int distance);
    // Places the preview bar between two local positions.
    void DrawPathPreview(Engine::Vector3 start, Engine::Vector3 end);
    void SetStartIndicatorActive(bool state);
    // Draws leg waypointIndex of a slide (legs 0, 2, 4, ...).
    void DrawNewPath(const std::vector<Engine::Vector2Int>& waypoints, int waypointIndex);
    // Ends a slide or undo: the head settles, the drag is re-based, a bad slide is taken back and
    // a closed loop completes 0.2 s later.
    void EndPathDraw();
    // Takes back the last slide, in two steps through a teleport and back into the previous
    // puzzle through a connection.
    void Undo();
    // Starts this puzzle's path at a connection cell (the partner of fromConnection).
    void StartPuzzleConnectionMove(Engine::Vector2Int position, Engine::Vector2Int direction,
                                   PuzzleBlocks::PuzzleConnection* fromConnection);
    // Crosses into the puzzle behind fromConnection.
    void DoPuzzleTransfer(PuzzleBlocks::PuzzleConnection* fromConnection);
    // Marks, scores and stores the solution, and those of the connected puzzles; once.
    void RegisterPuzzleComplete();
    // Shows a restored complete path.
    void SetIsComplete();

    // ---- unused by the game ----

    void SetAngle(int angle) { cubeAngle = float(angle); }
    void StartPathDraw() { _pathDrawing = true; }
    void UpdateStartPosition();
    // v turned counter-clockwise by degrees.
    static Engine::Vector2 RotateVector2(Engine::Vector2 v, float degrees);
    static float GetDragMinimumThreshold() { return 0.05f; }
    static float GetDragMagnitudeTarget(bool backwards) { return backwards ? 0.7f : 0.45f; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Leg;
    struct UndoStep;

    void AddStartAction();
    // The record is replaced: the path list is rebuilt on its next read.
    void SetSolutionSave(std::shared_ptr<PuzzleSolutionSave> save);
    Zephyn::PuzzleGrid* Grid() const;
    GridCube* CellAt(Engine::Vector2Int position) const;
    Engine::Vector3 HeadPosition() const;
    void SetHeadPosition(const Engine::Vector3& localPosition);
    void SetHeadActive(bool state);
    void SetPreviewActive(bool state);
    void SetPreviewScaleZero();
    void PlayCue(AudioSystem::AudioEventTrigger* cue);
    void PlayRotateCue();
    bool InSolvingState() const;
    // Drag step 6: the flags and the head offset for a drag of worldLength in direction.
    float DragOffset(Engine::Vector2Int direction, float worldLength);
    bool IsBadDragInto(Engine::Vector2Int direction);
    void LegEnd(const std::shared_ptr<Leg>& leg);
    void TouchLeg(Engine::Vector2Int from, Engine::Vector2Int to);
    void DrawShortened(int removeCount);
    void UndoStepEnd(const std::shared_ptr<UndoStep>& step);
    void CompletionSequence();
    void StopCompletion();

    mutable Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    std::shared_ptr<PuzzleSolutionSave> _puzzleSolutionSave;
    PathPointList _currentPointsList;
    int _lastFramePointListUpdated = -1;
    Engine::Vector2Int _currentGridPosition;
    std::shared_ptr<PathPoint> _currentPoint;
    Engine::Ref<GridCube> _currentBlock;
    Engine::Ref<PuzzleBlocks::PuzzleConnection> _puzzleConnection;
    Engine::Ref<Zephyn::PuzzleController> _connectedPuzzleController;
    bool _isComplete = false;
    bool _didCompletePuzzle = false;
    bool _isActive = false;
    bool _isLocked = false;
    bool _isLookingAt = false;
    bool _isInit = false;
    bool _tapDown = false;
    bool _pathDrawing = false;
    bool _badDrag = false;
    bool _backwardsDrag = false;
    bool _badMove = false;
    bool _didUndoBecausePathOnPath = false;
    float _inputSuspendTimer = 0.0f;
    Engine::Vector2 _startDragScreenPosition;
    Engine::Vector2 _startDragWorldPosition;
    Engine::Ref<Engine::Camera> _camera;
    bool _startIndicatorActive = true;
    std::optional<Tracker> _startIndicatorTick;
    std::optional<Tracker> _lineDrawTick;
    std::optional<Tracker> _completionTick;
    bool _completionPending = false;
    bool _drawReady = false;
    float _drawPreviewTimer = 0.0f;
    float _drawPreviewDuration = 0.1f;
    float _drawUndoDuration = 0.2f;
    Engine::Vector2 _lastDrawDirection;
    float _lastDrawTime = 0.0f;
    // A slide is between two legs (a teleport hop, or a leg with another to come), or an undo
    // handed back from a connected puzzle is pending: a drag start must not end the drawing, or a
    // second slide would start under the first one's next step.
    bool _slideContinues = false;
    SlideResult _slide;
};

}  // namespace Zephyn
