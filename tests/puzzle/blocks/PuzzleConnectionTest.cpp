// Puzzle connections: the exit direction a path takes on arrival, the curved piece's looks, and
// pairings the cell set-up refuses.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/math/Quaternion.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/path/PathFixture.h"

using namespace PathTest;
using Engine::Quaternion;
using Zephyn::PuzzleBlocks::PuzzleConnection;

namespace {

using Connections = PathWorld;

// Rotations leave small rounding errors, so each component gets a tolerance, and a failure names
// the axis that is off.
void ExpectNearVec(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(Connections, AnAuthoredExitIsKeptADerivedOneIsRoundedOnceAndKept) {
    GameObject* parent = world.Create("Cell");
    // The parent is turned by 30 degrees so that its frame and the world's differ. The expected
    // directions ignore that turn, which shows that the exit is read in the parent's frame.
    parent->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    // An authored direction of (0, 0) stands for none and makes the connection derive its exit
    // from its yaw.
    auto make = [&](float yaw, V authored = {0, 0}) {
        GameObject* go = world.Create("Connection", parent->transform());
        go->transform()->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        auto* c = go->AddComponent<PuzzleConnection>();
        c->pathExitDirection = authored;
        return c;
    };
    struct Case {
        float yaw;
        V expected;
    };
    // The reversed forward axis in the parent's frame; 89.9 degrees reads (-0.9999985, -0.0017),
    // which truncation would have turned into (0, 0).
    const std::vector<Case> cases{{0, {0, -1}}, {90, {-1, 0}}, {180, {0, 1}}, {-90, {1, 0}}, {89.9f, {-1, 0}},
                                  {45, {-1, -1}}};
    // At 45 degrees the reversed forward axis is about (-0.71, -0.71), and each part rounds on its
    // own to give (-1, -1). The derivation thus lets a diagonal through; it is the cell set-up
    // that refuses one.
    for (const Case& c : cases) EXPECT_EQ(make(c.yaw)->GetConnectionDirection(), c.expected) << c.yaw;

    PuzzleConnection* kept = make(0);
    EXPECT_EQ(kept->GetConnectionDirection(), V(0, -1));
    // Turned to 90 degrees, a fresh derivation would give (-1, 0). The old answer stays because
    // the first call stored it in pathExitDirection, where it then counts like an authored one.
    kept->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(kept->GetConnectionDirection(), V(0, -1)) << "computed once";
    EXPECT_EQ(kept->pathExitDirection, V(0, -1));
    // Grid x and y go straight to world x and z. Neither the parent's 30 degrees nor the
    // connection's own turn is applied.
    ExpectNearVec(kept->DirectionToWorld(), {0, 0, -1});
    // A yaw of 90 would derive (-1, 0), so (0, 1) can only be the authored value.
    EXPECT_EQ(make(90, {0, 1})->GetConnectionDirection(), V(0, 1)) << "authored";
}

TEST_F(Connections, TheCurvedPieceShowsIdleAtOnceDrawAndUndo) {
    Zephyn::Planet* planet = MakePlanet();
    PathPuzzle a = MakePathPuzzle(planet, "A", {"S.C"});
    PathPuzzle b = MakePathPuzzle(planet, "B", {"C.."});
    PuzzleConnection* c = a.connections[{2, 0}];
    Join(c, b.connections[{0, 0}], {-1, 0}, {1, 0});
    auto* controller = Engine::AnimatorController::Create("Curved path");
    for (const char* state : {"CurvedPathIdle", "CurvedPathDraw", "CurvedPathUndo"}) controller->AddState(state, nullptr);
    c->pathAnimator = c->gameObject()->AddComponent<Engine::Animator>();
    c->pathAnimator->runtimeAnimatorController = controller;
    SetUpPuzzles(planet);
    EXPECT_EQ(c->ConnectedPuzzleController(), b.puzzle);
    EXPECT_EQ(c->GridPosition(), V(2, 0));
    EXPECT_EQ(c->connectedPuzzleConnection->GridPosition(), V(0, 0));

    // Clearing the log makes sure that the messages found below come from these calls and not from
    // set-up.
    world.logs().Clear();
    c->DrawConnection();
    EXPECT_TRUE(world.logs().Contains("draw connection"));
    // No frame is stepped between the calls and the checks, so each call has to switch the state
    // itself.
    EXPECT_EQ(c->pathAnimator->currentStateName(), "CurvedPathDraw");
    c->UndoConnection();
    EXPECT_TRUE(world.logs().Contains("undo connection"));
    EXPECT_EQ(c->pathAnimator->currentStateName(), "CurvedPathUndo");
    // Drawing again puts the animator in another state first, so Init has to bring it back to
    // idle, and without a blend.
    c->DrawConnection();
    c->Init();
    EXPECT_EQ(c->pathAnimator->currentStateName(), "CurvedPathIdle");
    EXPECT_FALSE(c->pathAnimator->IsInTransition()) << "at once";
}

TEST_F(Connections, BrokenPairingsAreLoggedAtSetUpAndTheirCellsArePlain) {
    Zephyn::Planet* planet = MakePlanet();
    // The connections stand at x 0, 2, 4 and 6, one pairing for each column, so the cases do not
    // touch each other.
    PathPuzzle a = MakePathPuzzle(planet, "A", {"C.C.C.C"});
    PathPuzzle b = MakePathPuzzle(planet, "B", {"C.C.C.C"});
    // (0, 0): a good pair.
    Join(a.connections[{0, 0}], b.connections[{0, 0}], {1, 0}, {1, 0});
    // (2, 0): A's names B's, which names nobody back.
    a.connections[{2, 0}]->connectedPuzzleConnection = b.connections[{2, 0}];
    // The exit is a valid single step, which leaves the missing reference back as the only reason
    // to refuse this pair.
    a.connections[{2, 0}]->pathExitDirection = {1, 0};
    // (4, 0): a diagonal exit spoils both ends.
    Join(a.connections[{4, 0}], b.connections[{4, 0}], {1, 1}, {1, 0});
    // (6, 0): no partner at all.
    world.logs().Clear();
    SetUpPuzzles(planet);

    EXPECT_TRUE(a.Cell({0, 0})->IsPuzzleConnection());
    EXPECT_TRUE(b.Cell({0, 0})->IsPuzzleConnection());
    // The refusal covers both puzzles' cells, including B's end at (4, 0), whose own exit (1, 0)
    // is a valid step.
    for (const V at : {V(2, 0), V(4, 0), V(6, 0)}) {
        EXPECT_FALSE(a.Cell(at)->IsPuzzleConnection()) << "A " << at.ToString();
        EXPECT_FALSE(b.Cell(at)->IsPuzzleConnection()) << "B " << at.ToString();
    }
    EXPECT_EQ(world.logs().CountContaining("puzzle connection without a partner that names it back"), 4)
        << "A and B at (2, 0), both at (6, 0)";
    // The diagonal pair is logged once for each end, although only one of its two directions is
    // diagonal.
    EXPECT_EQ(world.logs().CountContaining("is not one grid step"), 2);
}

}  // namespace
