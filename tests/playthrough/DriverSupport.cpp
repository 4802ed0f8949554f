/*
 * Turns a solver's move on a puzzle into what a player would do on screen: which way to push the
 * stick, where to tap and where to begin a drag. It also tells when a slide has taken hold and
 * turns the planet until the puzzle faces the camera. The direction and position helpers read the
 * live puzzle on every call and keep nothing. SlideStart is the exception: it stores the state of
 * the path's surroundings when built, so it must be created before the slide is given and polled
 * afterwards.
 */
#include "DriverSupport.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/CameraController.h"
#include "world/Planet.h"

using namespace Engine;

namespace Playthrough {

namespace {

// Positive degrees turn counter-clockwise with y up: (1, 0) by 90 becomes (0, 1).
Vector2 Turned(Vector2 v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// The screen diagonal a finger or stick takes for a grid direction in the default puzzle view.
Vector2 Diagonal(Vector2Int grid) {
    // Grid +x is down and to the right on screen, about (0.71, -0.71). Anything that is not one of
    // the three directions tested, zero included, falls through to the last diagonal.
    if (grid == Vector2Int(1, 0)) return Vector2(1, -1).normalized();
    if (grid == Vector2Int(0, 1)) return Vector2(1, 1).normalized();
    if (grid == Vector2Int(-1, 0)) return Vector2(-1, 1).normalized();
    return Vector2(-1, -1).normalized();
}

}  // namespace

// Asks the path controller itself which stick direction it reads as the wanted grid direction.
// Candidates start at the default diagonal and fan out in 45 degree steps, so the least turned
// match wins; if none matches, the default diagonal is returned.
Vector2 SlideDirection(const Zephyn::PuzzlePathController& path, Vector2Int grid, float stickTurn) {
    const Vector2 diagonal = Diagonal(grid);
    for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
        const Vector2 s = Turned(diagonal, turn);
        // The stick is turned clockwise before it is mapped, as the path controller does.
        const Vector2 r = Turned(s, -stickTurn);
        // Returns s, not r: the controller applies the stick turn itself, so passing on the turned
        // vector would apply it twice.
        if (path.GetPathDirFromDragDir(path.GetWeightedDragDirection(r), 45.0f) == grid) return s;
    }
    return diagonal;
}

// Returns null for a kind not listed here and when no object matches, so callers must check. For a
// switch the move's cell is ignored and the first toggler found is taken.
Zephyn::PuzzleBlocks::IInteractivePuzzleObject* MoveTarget(Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                                                            const std::string& kindName) {
    using namespace Zephyn::PuzzleBlocks;
    GameObject* root = puzzle.gameObject();
    if (kindName == "switch") {
        const auto togglers = root->GetComponentsInChildren<ToggleBlockToggler>(false);
        if (!togglers.empty()) return togglers.front();
    } else if (kindName == "blocks") {
        for (auto* ice : root->GetComponentsInChildren<IceBlock>(false))
            if (ice->gridPosition == move.cell) return ice;
    } else if (kindName == "push") {
        // The line's push block, wherever the last push left it.
        const int row = move.direction.x != 0 ? move.cell.y : move.cell.x;
        for (auto* push : root->GetComponentsInChildren<PushBlock>(true))
            if (push->IsEnabled() && push->Row() == row && push->PushDirection() == move.direction) return push;
    }
    return nullptr;
}

Vector2 MoveTargetOnScreen(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                           const std::string& kindName) {
    auto* target = MoveTarget(puzzle, move, kindName);
    Transform* at = target ? target->ThisTransform() : nullptr;
    // Without a target the centre of the puzzle is used, so there is a point to aim at for every
    // move.
    return at ? road.OnScreen(at->position()) : road.OnScreen(puzzle.GetWorldPositionCenter());
}

// Picks, from four spots around the screen centre, the one farthest from the interactive objects,
// so that the drag is less likely to begin on one of them.
Vector2 SlideDragStart(Road& road, Zephyn::PuzzleController& puzzle) {
    const Vector2 centre = road.ScreenCentre();
    std::vector<Vector2> features;
    if (auto* handler = puzzle.PuzzleControllerInputHandler())
        for (auto* object : handler->InteractiveObjects())
            if (Transform* at = object ? object->ThisTransform() : nullptr) features.push_back(road.OnScreen(at->position()));
    Vector2 best = centre + Vector2(0.0f, centre.y * 0.6f);
    float bestClearance = -1.0f;
    for (const Vector2 spot : {Vector2(0.0f, 0.6f), Vector2(0.0f, -0.6f), Vector2(-0.6f, 0.0f), Vector2(0.6f, 0.0f)}) {
        // The centre's coordinates double as half the screen size. With a centre of (640, 360),
        // the spot (0, 0.6) lies at (640, 576).
        const Vector2 at = centre + Vector2(centre.x * spot.x, centre.y * spot.y);
        float clearance = 1e9f;
        for (const Vector2& f : features) clearance = std::min(clearance, Vector2::Distance(at, f));
        // A later spot must be clearer by more than one unit, so near ties keep the earlier one.
        // With no objects, all spots score 1e9 and the first is kept.
        if (clearance > bestClearance + 1.0f) {
            best = at;
            bestClearance = clearance;
        }
    }
    return best;
}

SlideStart::SlideStart(Zephyn::PuzzleController& puzzle, Vector2Int direction) : _path(puzzle.PuzzlePathController()) {
    Zephyn::PuzzleGrid* grid = puzzle.PuzzleGrid();
    // The head pushes the first block along its way, over any cells of the path it crosses on
    // the way there, so the block may stand further off than the next cell.
    Zephyn::GridCube* next = nullptr;
    // Ends at the grid's edge, where there is no cube, or at the first cell that is blocked or
    // holds a block. From (2, 0) heading (1, 0) with a block on (5, 0), it visits (3, 0), (4, 0)
    // and (5, 0).
    if (grid && _path)
        for (Vector2Int at = _path->CurrentGridPosition() + direction; Zephyn::GridCube* cube = grid->GetGridBlock(at);
             at = at + direction) {
            next = cube;
            if (!cube->isTraverseAble || cube->IsOccupiedByBumpy() || cube->IsOccupiedByIceBlock()) break;
        }
    _bumpy = next ? next->IsOccupiedByBumpy() : nullptr;
    // A sunken block is not watched, so it cannot signal the start.
    if (_bumpy && _bumpy->IsSunken()) _bumpy = nullptr;
    if (_bumpy) _bumpySerial = _bumpy->MoveSerial();
    _ice = next ? next->IsOccupiedByIceBlock() : nullptr;
    if (_ice) _iceAt = _ice->gridPosition;
}

// True as soon as the path draws or the watched block reacts. The block pointers are kept from
// construction, so the blocks must still exist when this is called.
bool SlideStart::operator()() const {
    if (_path && _path->PathDrawing()) return true;
    // Queued ticks count as well, so a move that has not yet changed the serial is already
    // noticed.
    if (_bumpy && (_bumpy->MoveSerial() != _bumpySerial || _bumpy->MoveTick().queuedTicks() > 0)) return true;
    // Comparing the position also catches an ice block that set off and came to rest between two
    // calls.
    return _ice && (_ice->IsMoving() || _ice->gridPosition != _iceAt);
}

float Facing(const Zephyn::PuzzleController& puzzle) { return MainRoad::Facing(puzzle); }

void TurnPlanet(Zephyn::PuzzleController& puzzle, const std::string& driverName,
                const std::function<void(const MainRoad::Turn&)>& give) {
    // Nearly square to the camera is the aim; entering a puzzle only needs it clearly the nearest.
    std::string facings;
    MainRoad::TurnUntilFacing(puzzle, -0.9f, 40, give, &facings);
    // More negative means squarer to the camera. A final facing of -0.7 misses the -0.9 aim but
    // passes here, while -0.5 or above fails. The failure is recorded without stopping the test,
    // so the caller carries on.
    if (Facing(puzzle) >= -0.5f)
        ADD_FAILURE() << driverName << " never turned " << puzzle.gameObject()->name()
                      << " to the camera; its facing after each turn:" << facings;
}

}  // namespace Playthrough
