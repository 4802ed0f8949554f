#include "puzzle/PuzzleCursorController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleCursorController)

Zephyn::PuzzleController* PuzzleCursorController::PuzzleController() const {
    if (!_puzzleController.get()) _puzzleController = GetComponent<Zephyn::PuzzleController>();
    return _puzzleController.get();
}

PuzzleCursorController::Tracker& PuzzleCursorController::MoveTween() {
    if (!_moveTween) _moveTween.emplace();
    return *_moveTween;
}

void PuzzleCursorController::Init(Zephyn::PuzzleController* puzzleController) {
    _moveTween.emplace();
    _puzzleController = puzzleController;
    if (Engine::GameObject* shown = cursorObject.get()) shown->SetActive(false);
    _isPlaying = false;
}

void PuzzleCursorController::FetchPathPoints() {
    _pathPoints.clear();
    Zephyn::PuzzleController* puzzle = PuzzleController();
    Zephyn::PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    if (!path) return;
    for (const auto& point : path->GetPathPoints()) _pathPoints.push_back(point);
    if (!_pathPoints.empty() && _pathPoints.back() && !_pathPoints.back()->isPuzzleConnection) _pathPoints.pop_back();
}

void PuzzleCursorController::SetIsPlaying(bool state) {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (!puzzle || !puzzle->IsCompleted() || state == _isPlaying) return;
    _isPlaying = state;
    FetchPathPoints();
    const Zephyn::PuzzlePathController* path = puzzle->PuzzlePathController();
    Engine::GameObject* shown = cursorObject.get();
    if (state && !_pathPoints.empty() && path && path->hasLoopPoint) {
        // The walk on the beat begins with the start wait, which joins with the stepping.
        if (shown) {
            if (const auto& first = _pathPoints.front()) shown->transform()->SetLocalPosition(first->GetPositionV2());
            shown->SetActive(true);
        }
        return;
    }
    if (shown) shown->SetActive(false);
}

void PuzzleCursorController::SetIsRendering(bool state) {
    if (Engine::GameObject* shown = cursorObject.get()) shown->SetActive(state);
}

void PuzzleCursorController::Clear() {
    if (_transferTween) _transferTween->Stop();
    MoveTween().Stop();
    _isPlaying = false;
    _currentPointIndex = 0;
    _prevPointIndex = 0;
}

}  // namespace Zephyn
