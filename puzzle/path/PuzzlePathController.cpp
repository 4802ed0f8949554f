#include "puzzle/path/PuzzlePathController.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzlePathController)

Zephyn::PuzzleController* PuzzlePathController::PuzzleController() const {
    if (!_puzzleController.get()) _puzzleController = GetComponent<Zephyn::PuzzleController>();
    return _puzzleController.get();
}

bool PuzzlePathController::IsActive() const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    return puzzle && puzzle->IsActive();
}

void PuzzlePathController::AddStartAction() {
    auto start = std::make_shared<PathPoint>(startPosition, Engine::Vector2Int(0, 0));
    start->isTurn = true;
    _puzzleSolutionSave->AddPathSegment(std::make_shared<PathPointList>(PathPointList{start}));
    _currentGridPosition = startPosition;
}

void PuzzlePathController::Init(Zephyn::PuzzleController* puzzleController) {
    _isInit = true;
    _puzzleController = puzzleController;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    const std::string id = (planet ? planet->PlanetID() : std::string()) + "-" + gameObject()->name();

    if (!_puzzleSolutionSave)
        if (ProgressHandler* store = ProgressHandler::Instance()) _puzzleSolutionSave = store->LoadPuzzleSolutionSave(id);
    if (!_puzzleSolutionSave) {
        Engine::Debug::LogWarning("puzzle save was null");
        return;
    }

    PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    const auto& actions = _puzzleSolutionSave->puzzleSolutionActions;
    if (!actions || actions->empty()) {
        _isComplete = false;
        if (hasLoopPoint) {
            AddStartAction();
            if (drawer) drawer->DrawPath(true);
        }
        if (drawer) drawer->SetLookAt(false);
        return;
    }
    if (puzzle && puzzle->isIntroPuzzle) return;

    PathPointList& points = GetPathPoints();
    if (_puzzleSolutionSave->isComplete) {
        _isComplete = true;
        if (drawer) {
            drawer->DrawPath(true);
            drawer->SetLookAt(true);
        }
        if (PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr) grid->SetCompleted();
        _isLocked = false;
        if (!points.empty() && points.back()) _currentGridPosition = points.back()->GetPosition();
        return;
    }
    // An unfinished path is never restored.
    if (puzzle) puzzle->ClearProgress();
    _currentGridPosition = startPosition;
}

void PuzzlePathController::SetActive(bool state) {
    if (state == _isActive) return;
    _isActive = state;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    PuzzleBlocks::PuzzleControllerInputHandler* selection = puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
    PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr;
    if (state) {
        _didCompletePuzzle = false;
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
        if (selection) selection->RegisterInteractivePuzzleObject(this, 0);
        if (grid)
            for (const auto& ref : grid->AllBlocks())
                if (GridCube* cube = ref.get(); cube && cube->isPushAble)
                    if (PuzzleBlocks::PushBlock* pushBlock = cube->PushBlock()) pushBlock->RegisterInteractionIndex();
    } else {
        _isLookingAt = false;
        _pathDrawing = false;
        Heddlow::InputHandler::RemoveTapReceiver(this);
        if (selection) selection->RemoveInteractivePuzzleObject(this);
        if (grid)
            for (const auto& ref : grid->AllBlocks())
                if (GridCube* cube = ref.get(); cube && cube->isPushAble)
                    if (PuzzleBlocks::PushBlock* pushBlock = cube->PushBlock()) pushBlock->UnRegisterInteractionIndex();
    }
    if (!_isComplete)
        if (PuzzleCursorController* cursor = puzzle ? puzzle->PuzzleCursorController() : nullptr) cursor->SetIsRendering(false);
}

PuzzlePathController::PathPointList& PuzzlePathController::GetPathPoints() {
    if (!_isInit) Init(PuzzleController());
    const int frame = Engine::Time::frameCount();
    if (frame == _lastFramePointListUpdated) return _currentPointsList;
    _lastFramePointListUpdated = frame;
    _currentPointsList.clear();
    if (!_puzzleSolutionSave || !_puzzleSolutionSave->puzzleSolutionActions) return _currentPointsList;
    for (const auto& action : *_puzzleSolutionSave->puzzleSolutionActions) {
        if (!action || !action->pathMove.didAction || !action->pathMove.pathPoints) continue;
        for (const auto& point : *action->pathMove.pathPoints) _currentPointsList.push_back(point);
    }
    if (_currentPointsList.empty() && hasLoopPoint)
        _currentPointsList.push_back(std::make_shared<PathPoint>(startPosition, Engine::Vector2Int(0, 0)));
    return _currentPointsList;
}

std::shared_ptr<PuzzlePathController::PathPoint> PuzzlePathController::GetPathPoint(Engine::Vector2Int position) {
    for (const auto& point : GetPathPoints())
        if (point && point->GetPosition() == position) return point;
    return nullptr;
}

int PuzzlePathController::GetEmittersActivated() {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (!puzzle || !puzzle->IsCompleted()) return 0;
    PuzzleGrid* grid = puzzle->PuzzleGrid();
    if (!grid) return 0;
    std::vector<const GridCube*> counted;
    for (const auto& point : GetPathPoints()) {
        const GridCube* cube = point ? grid->GetGridBlock(point->GetPosition()) : nullptr;
        if (cube && cube->isSoundEmitter && std::find(counted.begin(), counted.end(), cube) == counted.end())
            counted.push_back(cube);
    }
    return int(counted.size());
}

void PuzzlePathController::ClearSolution() {
    if (!_puzzleSolutionSave) {
        Engine::Debug::Log("something is wrong, PuzzleSolutionSave is null");
        _isComplete = false;
        return;
    }
    if (!_puzzleSolutionSave->puzzleSolutionActions) return;
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (PuzzleCursorController* cursor = puzzle ? puzzle->PuzzleCursorController() : nullptr) cursor->Clear();
    const std::string id = _puzzleSolutionSave->puzzleID;
    auto old = _puzzleSolutionSave;
    _puzzleSolutionSave = std::make_shared<PuzzleSolutionSave>(id);
    if (PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr)
        for (const auto& ref : grid->AllBlocks())
            if (GridCube* cube = ref.get(); cube && cube->IsPuzzleConnection()) cube->PuzzleConnection()->Init();
    if (ProgressHandler* store = ProgressHandler::Instance()) store->DeletePuzzleSolution(old);
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->UpdatePuzzleScores();
    if (hasLoopPoint) AddStartAction();
    _isComplete = false;
}

void PuzzlePathController::Restart() {
    _pathDrawing = false;
    _didCompletePuzzle = false;
    _lastDrawTime = 0.0f;
    Init(PuzzleController());
    if (hasLoopPoint) _isLookingAt = true;
}

// Drag input joins with the slide computation.
void PuzzlePathController::TapStart(Engine::Vector2) {}
void PuzzlePathController::TapEnd(Engine::Vector2) {}
void PuzzlePathController::TapUpdate(Engine::Vector2) {}

void PuzzlePathController::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn
