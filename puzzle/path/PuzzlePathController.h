#pragma once
// The path controller of a puzzle. For now it holds only its stored records; the records
// themselves live in PuzzleSolutionSave.h.
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class PuzzlePathController {
public:
    using PathPoint = PathRecords::PathPoint;
    using PathPointList = PathRecords::PathPointList;
    using PathMove = PathRecords::PathMove;
    using PuzzleSolutionAction = PathRecords::PuzzleSolutionAction;
    using GridPush = PathRecords::GridPush;
    using ActionList = PathRecords::ActionList;
    using PuzzleSolutionSave = PathRecords::PuzzleSolutionSave;
};

}  // namespace Zephyn
