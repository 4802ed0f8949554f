/*
 * Grows a solution record one segment at a time and clones it whole. Adding a segment shares the
 * caller's point list, whereas the deep copy rebuilds the actions, lists and points, so later
 * changes to either record do not reach the other.
 */
#include "puzzle/path/PuzzleSolutionSave.h"

#include <unordered_map>

namespace Zephyn::PathRecords {

void PuzzleSolutionSave::AddPathSegment(std::shared_ptr<PathPointList> points) {
    if (!puzzleSolutionActions) puzzleSolutionActions = std::make_shared<ActionList>();
    puzzleSolutionActions->push_back(std::make_shared<PuzzleSolutionAction>(PathMove(std::move(points))));
}

std::shared_ptr<PuzzleSolutionSave> PuzzleSolutionSave::DeepCopy() const {
    auto copy = std::make_shared<PuzzleSolutionSave>(puzzleID);
    copy->isComplete = isComplete;
    copy->puzzleScore = puzzleScore;
    if (!puzzleSolutionActions) return copy;
    // Maps each original point to its copy across all actions, not per list. A loop A, B, C, A
    // yields three new points, with the copy of A at both ends.
    std::unordered_map<const PathPoint*, std::shared_ptr<PathPoint>> copiedPoints;
    copy->puzzleSolutionActions = std::make_shared<ActionList>();
    for (const std::shared_ptr<PuzzleSolutionAction>& action : *puzzleSolutionActions) {
        if (!action) {
            // Null actions and points are kept as null, so positions match the original.
            copy->puzzleSolutionActions->push_back(nullptr);
            continue;
        }
        auto actionCopy = std::make_shared<PuzzleSolutionAction>();
        actionCopy->pathMove.didAction = action->pathMove.didAction;
        if (const auto& points = action->pathMove.pathPoints) {
            actionCopy->pathMove.pathPoints = std::make_shared<PathPointList>();
            actionCopy->pathMove.pathPoints->reserve(points->size());
            for (const std::shared_ptr<PathPoint>& point : *points) {
                if (!point) {
                    actionCopy->pathMove.pathPoints->push_back(nullptr);
                    continue;
                }
                // A point met for the first time makes an empty slot, which the next line fills
                // through the reference.
                std::shared_ptr<PathPoint>& seen = copiedPoints[point.get()];
                if (!seen) seen = std::make_shared<PathPoint>(*point);
                actionCopy->pathMove.pathPoints->push_back(seen);
            }
        }
        copy->puzzleSolutionActions->push_back(std::move(actionCopy));
    }
    return copy;
}

}  // namespace Zephyn::PathRecords
