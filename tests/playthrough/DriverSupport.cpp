#include "DriverSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/CameraController.h"
#include "world/Planet.h"

using namespace Engine;

namespace Playthrough {

namespace {

Vector2 Turned(Vector2 v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// The screen diagonal a finger or stick takes for a grid direction in the default puzzle view.
Vector2 Diagonal(Vector2Int grid) {
    if (grid == Vector2Int(1, 0)) return Vector2(1, -1).normalized();
    if (grid == Vector2Int(0, 1)) return Vector2(1, 1).normalized();
    if (grid == Vector2Int(-1, 0)) return Vector2(-1, 1).normalized();
    return Vector2(-1, -1).normalized();
}

Camera* GameCamera() {
    auto* controller = Zephyn::CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

}  // namespace

Vector2 SlideDirection(const Zephyn::PuzzlePathController& path, Vector2Int grid, float stickTurn) {
    const Vector2 diagonal = Diagonal(grid);
    for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
        const Vector2 s = Turned(diagonal, turn);
        // The stick is turned clockwise before it is mapped, as the path controller does.
        const Vector2 r = Turned(s, -stickTurn);
        if (path.GetPathDirFromDragDir(path.GetWeightedDragDirection(r), 45.0f) == grid) return s;
    }
    return diagonal;
}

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
    return at ? road.OnScreen(at->position()) : road.OnScreen(puzzle.GetWorldPositionCenter());
}

float Facing(const Zephyn::PuzzleController& puzzle) {
    Camera* camera = GameCamera();
    if (!camera) return 1.0f;
    return Vector3::Dot(puzzle.transform()->up(), camera->transform()->forward());
}

Vector2 TurnPlanner::Next(Road&, Zephyn::Planet&, Zephyn::PuzzleController& puzzle, float& remaining) {
    const float facing = Facing(puzzle);
    remaining = (facing + 1.0f) * 0.5f;
    if (_puzzle != &puzzle) {
        _puzzle = &puzzle;
        _lastFacing = 2.0f;
        _way = 0;
    } else if (facing >= _lastFacing - 0.01f) {
        // The last turn brought it no closer: the next way round.
        _way = (_way + 1) % 4;
    }
    _lastFacing = facing;
    const Vector2 ways[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return ways[_way];
}

}  // namespace Playthrough
