#pragma once
// The path controller of a puzzle: it owns the puzzle's path, loads the puzzle's solution record
// from the progress store, turns drags and stick pushes into slides of the path head, and keeps
// the path that the drawer, the playhead and the blocks read. The path model's records live in
// PuzzleSolutionSave.h, so that the progress store can hold them without this header.
//
// The path is rebuilt from the record at most once per frame: every reader in a frame gets the
// same list.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/VectorInt.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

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

    // Authored: the start cell of a loop puzzle.
    Engine::Vector2Int startPosition;
    // Authored: false for a puzzle the path only enters through a connection.
    bool hasLoopPoint = true;
    // Authored: the view angle of the drag mapping, degrees.
    float cubeAngle = 45.0f;
    // Authored: an extra turn of the drag mapping, degrees.
    int customRotation = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("startPosition", startPosition);
        v("hasLoopPoint", hasLoopPoint);
        v("cubeAngle", cubeAngle);
        v("customRotation", customRotation);
    }

    // Loads the record of the puzzle (the store's, or a new empty one it adds) and restores a
    // completed solution; an unfinished one is cleared, never restored. A record already held
    // stays in use.
    void Init(Zephyn::PuzzleController* puzzleController) override;
    // Tap input and the gamepad selection follow the puzzle's activity.
    void SetActive(bool state) override;
    void SetLookAt(bool state) override { _isLookingAt = state; }
    void SetIsLocked(bool state) { _isLocked = state; }
    // Forgets the path: a fresh record held here only, the store's entry deleted.
    void ClearSolution();
    void Restart();

    // The path of this frame: the points of every action made, in order; the controller's own
    // list, rebuilt at most once per frame.
    PathPointList& GetPathPoints();
    // The first point of the path at that cell, or null.
    std::shared_ptr<PathPoint> GetPathPoint(Engine::Vector2Int position);
    // Distinct sound-emitter cells on the path; 0 while the puzzle is not completed.
    int GetEmittersActivated();

    Zephyn::PuzzleController* PuzzleController() const;
    // The puzzle's own active flag.
    bool IsActive() const;
    bool IsComplete() const { return _isComplete; }
    bool IsLocked() const { return _isLocked; }
    bool IsLookingAt() const { return _isLookingAt; }
    bool IsInit() const { return _isInit; }
    bool DidCompletePuzzle() const { return _didCompletePuzzle; }
    Engine::Vector2Int CurrentGridPosition() const { return _currentGridPosition; }
    // The record in use; null before set-up.
    const std::shared_ptr<PuzzleSolutionSave>& SolutionSave() const { return _puzzleSolutionSave; }

    // Drags start, move and end slides; they act only while the puzzle is active.
    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;

    float GetSelectionBoxSize() override { return 0.0f; }
    Engine::Transform* ThisTransform() override { return nullptr; }
    void LeftStick(Engine::Vector2 direction) override { (void)direction; }
    void SetSelected(bool state) override { (void)state; }

    void OnDestroy() override;

private:
    void AddStartAction();

    mutable Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    std::shared_ptr<PuzzleSolutionSave> _puzzleSolutionSave;
    PathPointList _currentPointsList;
    int _lastFramePointListUpdated = -1;
    Engine::Vector2Int _currentGridPosition;
    bool _isComplete = false;
    bool _didCompletePuzzle = false;
    bool _isActive = false;
    bool _isLocked = false;
    bool _isLookingAt = false;
    bool _isInit = false;
    bool _pathDrawing = false;
    float _lastDrawTime = 0.0f;
};

}  // namespace Zephyn
