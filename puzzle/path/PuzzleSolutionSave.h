#pragma once
// The path model of a puzzle and its stored solution. A path is a list of points grouped into
// actions (the start point, each entry through a connection, each slide); the actions of a puzzle
// form its solution record, which the progress store keeps in the progress file.
//
// Records and point lists are shared, never copied, between their holders: the path, the actions
// and the controller hold the same point objects, so a flag set through one is seen by all and
// reaches the file with the next save. Records read back from a file are new objects.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Vector3.h"
#include "engine/core/math/VectorInt.h"
#include "foundation/progress/PuzzleCompletionStates.h"

namespace Zephyn {

// The records live outside the controller so that the progress store can hold them without the
// controller's header; the controller names them as its own nested types.
namespace PathRecords {

// One cell of a path.
class PathPoint {
public:
    PathPoint() = default;
    // direction is the unit grid step of the slide that added the point; zero for a start point.
    PathPoint(Engine::Vector2Int position, Engine::Vector2Int direction)
        : _position{position.x, position.y}, _direction{direction.x, direction.y} {}

    // The path changes direction here, or this is the path's last point.
    bool isTurn = false;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    // The path leaves this puzzle for the connected one through this cell.
    bool isPuzzleConnection = false;
    // The path entered this puzzle here, through a connection.
    bool isPuzzleConnectionIn = false;

    Engine::Vector2Int GetPosition() const { return {_position[0], _position[1]}; }
    // The cell's local position (x, 0, y) in the puzzle's space, one unit per cell.
    Engine::Vector3 GetPositionV2() const {
        return {static_cast<float>(_position[0]), 0.0f, static_cast<float>(_position[1])};
    }
    Engine::Vector2Int GetDirection() const { return {_direction[0], _direction[1]}; }
    Engine::Vector3 GetDirectionV3() const {
        return {static_cast<float>(_direction[0]), 0.0f, static_cast<float>(_direction[1])};
    }
    void SetDirection(Engine::Vector2Int direction) {
        _direction[0] = direction.x;
        _direction[1] = direction.y;
    }

    template <class V>
    void Reflect(V& v) {
        v("_position", _position);
        v("_direction", _direction);
        v("isTurn", isTurn);
        v("isTeleportIn", isTeleportIn);
        v("isTeleportOut", isTeleportOut);
        v("isPuzzleConnection", isPuzzleConnection);
        v("isPuzzleConnectionIn", isPuzzleConnectionIn);
    }

private:
    // Stored as [x, y] and [dx, dy], as the progress file has always held them.
    std::array<int32_t, 2> _position{};
    std::array<int32_t, 2> _direction{};
};

using PathPointList = std::vector<std::shared_ptr<PathPoint>>;

class PathMove {
public:
    // No move: didAction false and no list.
    PathMove() = default;
    // Holds the very list it is given (not a copy), with didAction true.
    explicit PathMove(std::shared_ptr<PathPointList> points) : didAction(true), pathPoints(std::move(points)) {}

    bool didAction = false;
    // In path order; can be null.
    std::shared_ptr<PathPointList> pathPoints;

    template <class V>
    void Reflect(V& v) {
        v("didAction", didAction);
        v("pathPoints", pathPoints);
    }
};

class PuzzleSolutionAction {
public:
    PuzzleSolutionAction() = default;
    explicit PuzzleSolutionAction(PathMove move) : pathMove(std::move(move)) {}

    PathMove pathMove;

    template <class V>
    void Reflect(V& v) {
        v("pathMove", pathMove);
    }
};

// A row push. Declared for completeness of the model; no action holds one.
class GridPush {
public:
    GridPush() = default;
    GridPush(int32_t pushedRow, Engine::Vector2Int pushDirection)
        : didAction(true), row(pushedRow), direction{pushDirection.x, pushDirection.y} {}

    bool didAction = false;
    int32_t row = 0;
    std::array<int32_t, 2> direction{};

    template <class V>
    void Reflect(V& v) {
        v("didAction", didAction);
        v("row", row);
        v("direction", direction);
    }
};

using ActionList = std::vector<std::shared_ptr<PuzzleSolutionAction>>;

// The stored solution of one puzzle.
class PuzzleSolutionSave {
public:
    PuzzleSolutionSave() = default;
    explicit PuzzleSolutionSave(std::string id) : puzzleID(std::move(id)) {}

    // Planet id, "-", puzzle object name.
    std::string puzzleID;
    // In the order the actions were made; null until the first segment is added. Written as an
    // empty list when null, so a record read back always has one.
    std::shared_ptr<ActionList> puzzleSolutionActions;
    bool isComplete = false;
    PuzzleCompletionStates puzzleScore = PuzzleCompletionStates::None;

    // Appends an action holding points itself (not a copy); creates the action list if needed.
    void AddPathSegment(std::shared_ptr<PathPointList> points);

    // A copy that shares nothing with this record. Points that stand twice in this record (the
    // start cell of a closed loop) stay one object in the copy.
    std::shared_ptr<PuzzleSolutionSave> DeepCopy() const;

    template <class V>
    void Reflect(V& v) {
        v("puzzleID", puzzleID);
        v("puzzleSolutionActions", puzzleSolutionActions);
        v("isComplete", isComplete);
        v("puzzleScore", puzzleScore);
    }
};
}  // namespace PathRecords

}  // namespace Zephyn
