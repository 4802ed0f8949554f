// Moving obstacles on live puzzles: the beat they move on, shuttling between walls, the bump of a
// blocked move, what stops them, and restarts, reactivations and row pushes.
#include "puzzle/blocks/MoversFixture.h"

using namespace MoversTest;

namespace {

class Obstacles : public BlocksWorld {
protected:
    void Build(const std::vector<std::string>& rows) {
        planet = MakePlanet();
        p = MakePathPuzzle(planet, "Puzzle", rows);
    }
    void Start() {
        SetUpPuzzles(planet);
        Play(planet, p);
        // The beat comes from the tests alone: the clock keeps its listeners but raises nothing.
        clock->Playing = false;
        world.AdvanceSeconds(1.2f, kDt);  // the 1 s rise, after which it hears the beat
    }
    // One quarter tick of the musical clock, and the frames of its leg.
    void Beat() {
        clock->OnTick4.Invoke();
        Steps(8);
    }
    bool Held(V at) const { return p.Cell(at)->isBlocked(); }

    Zephyn::Planet* planet = nullptr;
    PathPuzzle p;
};

TEST_F(Obstacles, MovesOnEveryOtherQuarterTickOrEveryOneWithDoubleTempo) {
    Build({"S.......", "........", "........"});
    TempoMovingObstacle* slow = AddObstacle(p, V(0, 1), V(1, 0));
    TempoMovingObstacle* fast = AddObstacle(p, V(0, 2), V(1, 0));
    fast->doubleTempo = true;
    Start();
    std::vector<int> slowMoves, fastMoves;
    V slowAt = slow->GridPosition(), fastAt = fast->GridPosition();
    for (int tick = 0; tick < 6; ++tick) {
        Beat();
        if (slow->GridPosition() != slowAt) slowMoves.push_back(tick);
        if (fast->GridPosition() != fastAt) fastMoves.push_back(tick);
        slowAt = slow->GridPosition();
        fastAt = fast->GridPosition();
    }
    EXPECT_EQ(slowMoves, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(fastMoves, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(slow->Count(), 6);
}

TEST_F(Obstacles, ShuttlesBetweenTwoWallsAndHoldsItsCell) {
    Build({"S.....", "#..#.."});
    TempoMovingObstacle* o = AddObstacle(p, V(1, 0), V(1, 0));
    o->doubleTempo = true;
    Start();
    EXPECT_TRUE(Held(V(1, 0)));
    std::vector<V> stops;
    for (int i = 0; i < 4; ++i) {
        Beat();
        stops.push_back(o->GridPosition());
    }
    EXPECT_EQ(stops, (std::vector<V>{V(2, 0), V(1, 0), V(2, 0), V(1, 0)}));
    EXPECT_TRUE(Held(V(1, 0)));
    EXPECT_FALSE(Held(V(2, 0)));
    EXPECT_EQ(Local(o), Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(Obstacles, ABlockedMoveBumpsInPlaceAndTheNextGoesTheOtherWay) {
    Build({"S....", "#...."});
    TempoMovingObstacle* o = AddObstacle(p, V(1, 0), V(-1, 0));
    o->doubleTempo = true;
    // The bump: one unit toward the wall at the start, back on the cell at the end.
    o->blockedMoveCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Start();
    clock->OnTick4.Invoke();
    Steps(2);
    EXPECT_LT(Local(o).x, 1.0f) << "leans toward the wall";
    EXPECT_EQ(o->transform()->localScale(), Vector3::one);
    Steps(6);
    EXPECT_EQ(o->GridPosition(), V(1, 0));
    EXPECT_EQ(Local(o), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Held(V(1, 0)));
    Beat();
    EXPECT_EQ(o->GridPosition(), V(4, 0));
    EXPECT_EQ(o->CurrentMoveDirection(), V(1, 0));
}

TEST_F(Obstacles, StopsBeforeThePathAndIceButPassesBumpyBlocks) {
    Build({".....T", "S.....", "......", "T....."});
    // Bottom row: a bumpy block it passes. Row 1: an ice block it stops before. Row 2 (the path's
    // start S is on row 2): the path's first point stops it.
    TempoMovingObstacle* overBumpy = AddObstacle(p, V(0, 0), V(1, 0));
    AddBumpy(p, V(2, 0));
    Block(p.Cell(V(5, 0)));
    TempoMovingObstacle* beforeIce = AddObstacle(p, V(5, 1), V(-1, 0));
    AddIce(p, V(2, 1));
    TempoMovingObstacle* beforePath = AddObstacle(p, V(5, 2), V(-1, 0));
    Start();
    Beat();
    EXPECT_EQ(overBumpy->GridPosition(), V(4, 0));
    EXPECT_EQ(beforeIce->GridPosition(), V(3, 1));
    EXPECT_EQ(beforePath->GridPosition(), V(1, 2));
}

TEST_F(Obstacles, PassesTeleportPointsOfThePath) {
    // The path crosses the pair (1, 1) -> (1, 0) and ends on (3, 0); the obstacle comes down
    // column 1 over the teleport-in point and stops on the last free cell above the exit.
    Build({".x..", "ST..", ".T.."});
    TempoMovingObstacle* o = AddObstacle(p, V(1, 2), V(0, -1));
    Start();
    Slide(p, V(1, 0));
    ASSERT_EQ(p.path->CurrentGridPosition(), V(3, 0));
    Beat();
    // (1, 1) is a teleport: the obstacle jumps to (1, 0), a teleport-out point, and stops at the edge.
    EXPECT_EQ(o->GridPosition(), V(1, 0));
    EXPECT_TRUE(Held(V(1, 0)));
}

TEST_F(Obstacles, RestartKeepsItAndReactivationRisesWhereItIs) {
    Build({"S.....", "......"});
    TempoMovingObstacle* o = AddObstacle(p, V(0, 0), V(1, 0));
    Start();
    Beat();
    ASSERT_EQ(o->GridPosition(), V(5, 0));
    o->Reset();
    EXPECT_EQ(o->GridPosition(), V(5, 0));
    EXPECT_EQ(o->Count(), 1);

    o->SetIsPuzzleActive(false);
    world.AdvanceSeconds(1.2f, kDt);
    EXPECT_FALSE(o->gameObject()->activeSelf());
    Beat();
    EXPECT_EQ(o->Count(), 1) << "deaf while inactive";
    o->SetIsPuzzleActive(true);
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_EQ(Local(o).x, 5.0f) << "rises at its cell, not its start";
    world.AdvanceSeconds(0.7f, kDt);
    EXPECT_EQ(Local(o), Vector3(5.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Held(V(5, 0)));
}

TEST_F(Obstacles, ARowPushCarriesItsHoldWithItsCell) {
    Build({"S....", "....."});
    TempoMovingObstacle* o = AddObstacle(p, V(1, 0), V(0, 1));
    GridCube* pushCell = AddPushCell(p, V(-1, 0));
    Start();
    GridCube* under = p.Cell(V(1, 0));
    pushCell->PushBlock()->Push();
    Steps(20);
    EXPECT_EQ(under->gridPosition, V(2, 0));
    EXPECT_EQ(o->GridPosition(), V(2, 0));
    EXPECT_TRUE(under->isBlocked());
    EXPECT_FALSE(pushCell->isBlocked()) << "the cell now at (1, 0) is free";
    EXPECT_EQ(Local(o), Vector3(2.0f, 1.0f, 0.0f));
    Beat();
    EXPECT_EQ(o->GridPosition(), V(2, 1));
    EXPECT_FALSE(under->isBlocked());
}

TEST_F(Obstacles, NoCellEverSinksIt) {
    Build({"S..", "..."});
    TempoMovingObstacle* o = AddObstacle(p, V(1, 0), V(1, 0));
    Start();
    EXPECT_FALSE(o->Push(V(1, 0)));
    EXPECT_THROW(o->SetSunken(true, true), std::logic_error);
}

}  // namespace
