#pragma once
// A moving obstacle: a block that shuttles across a puzzle grid on the beat. On every other
// quarter tick (or every one) it reverses and slides until stopped; the cell it stands on is held
// blocked, so the path cannot enter it, and it never moves onto the path. It passes bumpy blocks
// and stops before ice blocks. A row push carries it, and its hold, with its cell.
//
// Its legs run on its own move tracker, which a deactivation stops.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/VectorInt.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/IPuzzleBlockFeature.h"
#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/blocks/LazyTracker.h"

namespace Zephyn {
class GridCube;

class TempoMovingObstacle : public Engine::Behaviour, public PuzzleBlocks::IPuzzleBlockFeature {
    ZE_OBJECT(TempoMovingObstacle, "Zephyn.TempoMovingObstacle", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // Move on every quarter tick instead of every other one.
    bool doubleTempo = false;
    // The direction of the first move.
    Engine::Vector2Int initialMoveDirection{0, 1};
    // Progress of a leg: 0 its start, 1 its target; may overshoot.
    Engine::AnimationCurve moveCurve;
    // The bump of a blocked move: 1 the obstacle's own cell, 0 one unit toward the blocked side.
    Engine::AnimationCurve blockedMoveCurve;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("doubleTempo", doubleTempo);
        v("initialMoveDirection", initialMoveDirection);
        v("moveCurve", moveCurve);
        v("blockedMoveCurve", blockedMoveCurve);
    }

    void SetIsPuzzleActive(bool state) override;
    // Finds its cell at its placement and holds it blocked.
    void Init(PuzzleController* puzzleController) override;
    // A restarted puzzle keeps the obstacle where it is.
    void Reset() override {}
    // Never takes a push: its cell's blocked hold stops the path instead.
    bool Push(Engine::Vector2Int direction) override { (void)direction; return false; }
    // No cell ever sinks it; a call is a programming error and throws std::logic_error.
    void SetSunken(bool state, bool animate) override;

    void OnTick4();
    // Reverses, then slides; nothing while the puzzle is inactive.
    void Move();
    // The slide scan in a unit grid direction; the blocked hold follows at once.
    void Move(Engine::Vector2Int direction);
    // A row push moved the cell it holds: the obstacle goes along.
    void FollowHeldCell();

    Engine::Vector2Int GridPosition() const { return _gridPosition; }
    Engine::Vector2Int CurrentMoveDirection() const { return _currentMoveDirection; }
    int Count() const { return _count; }
    bool PuzzleActive() const { return _puzzleActive; }
    GridCube* HeldCell() const { return _heldCube.get(); }
    Tracker& Tick() { return _tick.get(); }

    void OnDestroy() override;
    // Counts the stops of the move tracker; a slide's callbacks act only under their own count.
    int MoveSerial() const { return _moveSerial; }

private:
    struct Slide;
    Tracker& MoveTick() { return _moveTick.get(); }
    void StopMoves();
    void DoMove(const std::shared_ptr<Slide>& slide);
    void Hold(GridCube* cube);

    Engine::Ref<GridCube> _gridCube;
    int _count = 0;
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Vector2Int _gridPosition;
    Engine::Vector2Int _initialGridPosition;
    Engine::Vector2Int _currentMoveDirection;
    bool _puzzleActive = true;
    PuzzleBlocks::LazyTracker _tick{"TempoMovingObstacle"};
    PuzzleBlocks::LazyTracker _moveTick{"TempoMovingObstacle move"};
    // The cell its blocked hold is on, released by reference: a row push may have moved it.
    Engine::Ref<GridCube> _heldCube;
    bool _listening = false;
    PuzzleBlocks::BlockSlideResult _scan;
    int _moveSerial = 0;
};

}  // namespace Zephyn
