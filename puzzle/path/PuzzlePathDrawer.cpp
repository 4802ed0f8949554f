#include "puzzle/path/PuzzlePathDrawer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzlePathDrawer)

void PuzzlePathDrawer::Init(Zephyn::PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _pathCreated = false;
}

void PuzzlePathDrawer::SetLookAt(bool state) {
    const Zephyn::PuzzleController* puzzle = _puzzleController.get();
    if (puzzle && puzzle->IsCompleted()) return;
    _piecesShown = state && !(puzzle && puzzle->IsLocked());
}

void PuzzlePathDrawer::DrawPath(bool instant) {
    Zephyn::PuzzleController* puzzle = _puzzleController.get();
    if (!puzzle) puzzle = GetComponent<Zephyn::PuzzleController>();
    if (!puzzle) return;
    if (!puzzle->PuzzlePathController()) puzzle->Linkup();
    if (PuzzlePathController* path = puzzle->PuzzlePathController()) DrawPath(path->GetPathPoints(), instant);
    _pathCreated = true;
}

void PuzzlePathDrawer::DrawPath(const PathRecords::PathPointList& points, bool instant) {
    (void)instant;
    // The pieces join with the piece pool; the drawn points are kept for the readers of the path.
    _pathPoints = points;
}

}  // namespace Zephyn
