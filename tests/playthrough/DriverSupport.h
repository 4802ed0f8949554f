#pragma once
// What the drivers share: the screen direction a player drags or pushes for a grid direction in
// the puzzle view, the puzzle's interactive object of a solver move, and the way to turn a planet
// towards a puzzle.
#include <cmath>
#include <functional>
#include <string>

#include "MainRoad.h"
#include "RoadDriver.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/VectorInt.h"

namespace Zephyn {
class PuzzlePathController;
namespace PuzzleBlocks {
class BumpyBlock;
class IceBlock;
class IInteractivePuzzleObject;
}
}  // namespace Zephyn

namespace Playthrough {

// The screen direction (unit length) of a slide in grid direction in the puzzle view: the screen
// diagonal of that grid direction, or the nearest turn of it that the puzzle's own drag mapping
// reads as that direction (puzzles authored with an extra turn). stickTurn is the extra
// clockwise turn the stick gets before the mapping (10 degrees), 0 for a drag.
Engine::Vector2 SlideDirection(const Zephyn::PuzzlePathController& path, Engine::Vector2Int grid, float stickTurn);

// The puzzle's interactive object that a solver move of kind kindName acts on (the switch, the
// ice block or push block on the move's cell); null when the puzzle has none.
Zephyn::PuzzleBlocks::IInteractivePuzzleObject* MoveTarget(Zephyn::PuzzleController& puzzle,
                                                            const PuzzleTools::SolverMove& move,
                                                            const std::string& kindName);
// Where the feature of a move stands on the screen (its cell), for a tap or a drag on it.
Engine::Vector2 MoveTargetOnScreen(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                                   const std::string& kindName);

// Where a drag for a slide starts: a place high, low, left or right on the screen, whichever lies
// farthest from the puzzle's switches and blocks, which a press on them would take for their own.
Engine::Vector2 SlideDragStart(Road& road, Zephyn::PuzzleController& puzzle);

// Whether a slide's input was taken: the path draws, or, for a slide into a raised bumpy block or
// an ice block, the block is pushed on while the path stays where it is (the next slide that way
// follows it). Made before the input, asked after each frame of it.
class SlideStart {
public:
    SlideStart(Zephyn::PuzzleController& puzzle, Engine::Vector2Int direction);
    bool operator()() const;

private:
    const Zephyn::PuzzlePathController* _path = nullptr;
    Zephyn::PuzzleBlocks::BumpyBlock* _bumpy = nullptr;
    int _bumpySerial = 0;
    Zephyn::PuzzleBlocks::IceBlock* _ice = nullptr;
    Engine::Vector2Int _iceAt;
};

// How squarely the puzzle faces the game camera: -1 straight at it, +1 on the far side.
float Facing(const Zephyn::PuzzleController& puzzle);

// Turns the planet until puzzle faces the camera, one driver turn at a time, reading the facing
// after each (see MainRoad::TurnUntilFacing); a failure naming the driver and the facings on the
// way when it does not come round within 40 turns.
void TurnPlanet(Zephyn::PuzzleController& puzzle, const std::string& driverName,
                const std::function<void(const MainRoad::Turn&)>& give);

}  // namespace Playthrough
