// Cells: the occupiers and what a cell hands them, sinking and rising on the musical clock, the
// look-at flash and the emitter's one rise, locking, materials, grid positions and blocked holds.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "puzzle/blocks/PushBlock.h"

using namespace Engine;
using namespace PuzzleTest;
using V = Vector2Int;
using Lines = std::vector<std::string>;

namespace {

// Fixture for single cells. Each test fills a puzzle through Build, keeps pointers to the cells it
// made, and then drives them directly while stepping the world in frames of 0.05 s.
class Cells : public PuzzleWorld {
protected:
    // One puzzle of a never-breaking planet, set up.
    void Build(const std::function<void(const PuzzleParts&)>& contents) {
        planet = MakePlanet();
        planet->disablePlanetBroken = true;
        parts = MakePuzzle(planet, "Puzzle");
        // The contents must be added before set-up, which initialises the cells and features it
        // finds in the puzzle. Calling Build again replaces planet and parts, so these then refer
        // to the newest puzzle.
        contents(parts);
        SetUpPuzzles(planet);
    }
    // Sinking moves the graphics object inside the cell, so its local height is read and not that
    // of the cell.
    float BodyY(const GridCube* cube) const { return cube->gfxObject->transform()->localPosition().y; }
    // This is the colour the renderer shows, including a running flash. The cell's own FaceColor
    // method gives the colour at rest.
    Color FaceColor(const GridCube* cube) const { return cube->faceRenderer->GetRenderedColor("_BaseColor"); }

    Planet* planet = nullptr;
    PuzzleParts parts;
};

TEST_F(Cells, OccupiersRegisterOnceInOrderAndStartAnewAtSetUp) {
    GridCube* cell = nullptr;
    TraceFeature* first = nullptr;
    TraceFeature* second = nullptr;
    Build([&](const PuzzleParts& p) {
        cell = AddCell(p, 0, 0);
        first = AddFeature(p, "first", cell);
        second = AddFeature(p, "second", cell);
    });
    // Both features already belong to the cell after set-up, so registering them again must
    // neither add entries nor change the order.
    cell->SetOccupiedBy(first);
    cell->SetOccupiedBy(second);
    EXPECT_EQ(cell->Occupiers(), (std::vector<Zephyn::PuzzleBlocks::IPuzzleBlockFeature*>{first, second}));
    TraceFeature* stranger = AddFeature(parts, "stranger");
    // Removing a feature that never stood on the cell leaves the two others in place.
    cell->RemoveOccupier(stranger);
    EXPECT_EQ(cell->Occupiers().size(), 2u);
    cell->RemoveOccupier(first);
    EXPECT_EQ(cell->Occupiers(), (std::vector<Zephyn::PuzzleBlocks::IPuzzleBlockFeature*>{second}));
    // One occupier is still registered here, so the empty list afterwards comes from Init clearing
    // it.
    cell->Init(parts.puzzle);
    EXPECT_FALSE(cell->IsOccupied());
}

// The result is true if at least one occupier accepts, but the cell must not stop at the first one
// that does: the trace expects both calls in all four cases. In the third case the first occupier
// leaves during its own call, and the second must still be reached although the list has changed.
TEST_F(Cells, APushIsOfferedToEveryOccupier) {
    struct Case {
        const char* label;
        bool firstAccepts, firstLeaves, secondAccepts;
        bool expected;
    };
    const Case cases[] = {
        {"both take it", true, false, true, true},
        {"the first takes it", true, false, false, true},
        {"the first takes it and leaves the cell", true, true, false, true},
        {"nobody takes it", false, false, false, false},
    };
    for (const Case& c : cases) {
        auto trace = std::make_shared<Lines>();
        GridCube* cell = nullptr;
        Build([&](const PuzzleParts& p) {
            cell = AddCell(p, 0, 0);
            TraceFeature* a = AddFeature(p, "a", cell, trace);
            TraceFeature* b = AddFeature(p, "b", cell, trace);
            a->acceptPush = c.firstAccepts;
            a->leaveOnPush = c.firstLeaves;
            b->acceptPush = c.secondAccepts;
        });
        // Drops anything recorded during set-up, so that the trace holds the push alone.
        trace->clear();
        EXPECT_EQ(cell->GridCubePathPush(V(0, 1)), c.expected) << c.label;
        EXPECT_EQ(*trace, (Lines{"a push (0, 1)", "b push (0, 1)"})) << c.label;
    }
    GridCube* empty = nullptr;
    Build([&](const PuzzleParts& p) { empty = AddCell(p, 0, 0); });
    EXPECT_FALSE(empty->GridCubePathPush(V(1, 0))) << "a cell without occupiers refuses every push";
}

TEST_F(Cells, PathAndPlayheadTouchesReachTheOccupiersInOrder) {
    auto trace = std::make_shared<Lines>();
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) {
        cell = AddCell(p, 0, 0);
        AddFeature(p, "a", cell, trace);
        AddFeature(p, "b", cell, trace);
    });
    trace->clear();
    cell->SetPathTouch(true);
    cell->CursorTouch(Vector2(1, 0));
    // The occupiers hear the opposite of the argument: traversable false reaches them as sunken
    // true. Each touch goes through both occupiers before the next touch begins.
    cell->SetTraversable(false, false);
    EXPECT_TRUE(cell->hasPath);
    EXPECT_EQ(*trace, (Lines{"a path true", "b path true", "a cursor (1.00, 0.00)", "b cursor (1.00, 0.00)",
                             "a sunken true", "b sunken true"}));
}

TEST_F(Cells, ClosingSinksTheBodyOverOneEighthNoteFromWhereItStands) {
    GridCube* plain = nullptr;
    GridCube* movable = nullptr;
    Build([&](const PuzzleParts& p) {
        plain = AddCell(p, 0, 0);
        movable = AddCell(p, 1, 0, {.moveAble = true});
    });
    // An eighth note of 0.25 s is five frames of 0.05 s. The frame counts below depend on this,
    // hence the assertion that stops the test if the tempo differs.
    const float eighth = float(clock->GetLength(Zephyn::AudioSystem::Metronome::TickRate::Sub8));
    ASSERT_FLOAT_EQ(eighth, 0.25f);

    movable->SetTraversable(false, true);
    EXPECT_FALSE(movable->isTraverseAble);
    // Three of the five frames, so the body must be on its way but not yet at -0.5.
    world.StepFrames(3, 0.05f);
    const float halfway = BodyY(movable);
    EXPECT_LT(halfway, 0.0f);
    EXPECT_GT(halfway, -0.5f);
    // Closing again restarts the tween from where the body is now, not from the top.
    movable->SetTraversable(false, true);
    // One frame after the restart the body may stand still or go lower, but a jump back towards 0
    // would fail.
    world.Step(0.05f);
    EXPECT_LE(BodyY(movable), halfway);
    // Six frames have passed since the first closing, but just three since the second. Had the
    // first tween simply run on, the body would already have landed at -0.5.
    world.StepFrames(2, 0.05f);
    EXPECT_GT(BodyY(movable), -0.5f) << "the restarted sink takes a whole eighth note again";
    // Eight frames since the restart, 0.4 s, is well past the eighth note, so the body must rest
    // exactly on its final depth.
    world.StepFrames(5, 0.05f);
    EXPECT_EQ(BodyY(movable), -0.5f) << "a movable cell sinks half as deep";

    // A cell that is not movable sinks the full unit.
    plain->SetTraversable(false, false);
    EXPECT_EQ(BodyY(plain), -1.0f) << "without animation at once";
    plain->SetTraversable(true, true);
    world.StepFrames(8, 0.05f);
    EXPECT_EQ(BodyY(plain), 0.0f);
}

// Two effects start from one look: the flash, which repeats with each new look, and the rise of
// the emitter, which happens once.
TEST_F(Cells, LookingAtFlashesTheFaceAndRaisesTheEmitterOnlyOnce) {
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) { cell = AddCell(p, 0, 0, {.emitter = true}); });
    Transform* pipe = cell->currentSoundEmitter->transform();
    EXPECT_EQ(pipe->localPosition().y, -1.1f) << "the emitter waits sunk in its cell";
    // Set-up leaves the puzzle locked, and a locked cell would ignore the look.
    parts.puzzle->SetIsLocked(false);

    cell->SetLookAt(true);
    EXPECT_EQ(cell->faceRenderer->propertyBlockWrites(), 0) << "the flash takes its first step in a later frame";
    world.StepFrames(2, 0.05f);
    const Color first = FaceColor(cell);
    // The face's own red is 0.2, and halfway to white is (0.2 + 1) / 2 = 0.6.
    EXPECT_NEAR(first.r, 0.6f, 0.05f) << "the face starts near the highlight";
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_NEAR(FaceColor(cell).r, cell->FaceColor().r, 1e-6f) << "and settles on its own colour";
    EXPECT_NEAR(FaceColor(cell).a, cell->FaceColor().a, 1e-6f);
    world.AdvanceSeconds(2.5f, 0.05f);
    EXPECT_FLOAT_EQ(pipe->localPosition().y, 0.5f) << "the pipe rose";

    // A second look flashes again but the emitter does not rise a second time.
    pipe->SetLocalPosition(Vector3(0.0f, -1.1f, 0.0f));
    // The write count tells whether a second flash ran, since the colour ends where it began.
    const int writes = cell->faceRenderer->propertyBlockWrites();
    cell->SetLookAt(true);
    world.AdvanceSeconds(3.0f, 0.05f);
    EXPECT_GT(cell->faceRenderer->propertyBlockWrites(), writes);
    // The pipe was put back to -1.1 by hand. A second rise would have brought it to 0.5 within
    // these 3 s.
    EXPECT_EQ(pipe->localPosition().y, -1.1f);
    // Looking away does not clear the memory of having been looked at, which is what keeps the
    // emitter from rising again.
    cell->SetLookAt(false);
    EXPECT_TRUE(cell->DidLookAt());
}

// A look at a locked cell is dropped, not stored. It leaves DidLookAt false and does not use up
// the emitter's one rise, so a new look after unlocking starts both effects.
TEST_F(Cells, ALockedCellIgnoresTheLookUntilItIsUnlocked) {
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) { cell = AddCell(p, 0, 0, {.emitter = true}); });
    ASSERT_TRUE(cell->IsLocked()) << "set-up locks the puzzle";
    cell->SetLookAt(true);
    world.AdvanceSeconds(3.0f, 0.05f);
    EXPECT_EQ(cell->faceRenderer->propertyBlockWrites(), 0);
    EXPECT_FALSE(cell->DidLookAt());
    cell->SetIsLocked(false);
    cell->SetLookAt(true);
    world.AdvanceSeconds(3.0f, 0.05f);
    EXPECT_GT(cell->faceRenderer->propertyBlockWrites(), 0);
    EXPECT_FLOAT_EQ(cell->currentSoundEmitter->transform()->localPosition().y, 0.5f);
}

TEST_F(Cells, TheCellsOfACompletedPuzzleNeverLock) {
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) { cell = AddCell(p, 0, 0); });
    // Set-up locked the cell, so it is opened first. Otherwise the final check could not tell a
    // refused lock from one that was already there.
    cell->SetIsLocked(false);
    parts.puzzle->SetPuzzleIsComplete(true);
    cell->SetIsLocked(true);
    EXPECT_FALSE(cell->IsLocked());
}

// Each channel becomes (c + 1) / 2: 0.2 gives 0.6, 0.4 gives 0.7, 0.6 gives 0.8, and alpha 0 gives
// 0.5. The face also takes its material from the cell's state: surface when open, side when
// closed.
TEST_F(Cells, TheHighlightMixesHalfwayToWhiteAlphaIncluded) {
    GridCube* open = nullptr;
    GridCube* closed = nullptr;
    Build([&](const PuzzleParts& p) {
        open = AddCell(p, 0, 0);
        closed = AddCell(p, 1, 0, {.open = false});
    });
    EXPECT_EQ(open->faceRenderer->sharedMaterial(), surface);
    EXPECT_EQ(closed->faceRenderer->sharedMaterial(), side);
    EXPECT_EQ(open->FaceColor(), Color(0.2f, 0.4f, 0.6f, 0.0f));
    const Color h = open->HilightColor();
    EXPECT_NEAR(h.r, 0.6f, 1e-6f);
    EXPECT_NEAR(h.g, 0.7f, 1e-6f);
    EXPECT_NEAR(h.b, 0.8f, 1e-6f);
    EXPECT_NEAR(h.a, 0.5f, 1e-6f);
}

// Replays the cell's random draws on a second generator with the same seed. The results must
// match, and so must the final state, which would differ if the cell took one draw more or fewer.
TEST_F(Cells, SideMaterialsDrawForEverySideEvenOnAMovableCell) {
    GridCube* plain = nullptr;
    GridCube* movable = nullptr;
    Build([&](const PuzzleParts& p) {
        plain = AddCell(p, 0, 0);
        movable = AddCell(p, 1, 0, {.moveAble = true});
    });
    for (const auto& r : movable->sideRenderers) EXPECT_EQ(r->sharedMaterial(), side);

    // A movable cell takes its 0..1 draw and ignores it.
    Random::InitState(21);
    // Must start from the same seed as the global generator and repeat each of its draws in the
    // same order with the same bounds, or the two drift apart.
    RandomGenerator replay(21);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(movable->GetRandomSideMaterialStyle(), side);
        replay.Range(0, 2);
    }
    EXPECT_EQ(Random::state(), replay.state());

    // Any other cell: 0 the plain side, 1 the alternative slot, which draws 1 in 8 for the
    // alternative side. This style has no animated side: the other seven fall back to the plain
    // side, never to nothing.
    int alternatives = 0;
    for (int i = 0; i < 200; ++i) {
        Material* expected = side;
        // The second draw is taken only when the first gives 1, because && stops early. The cell
        // has to skip it in the same way. The alternative side thus comes up about once in 16
        // calls.
        if (replay.Range(0, 2) == 1 && replay.Range(0, 8) == 0) expected = alt;
        Material* chosen = plain->GetRandomSideMaterialStyle();
        EXPECT_EQ(chosen, expected) << i;
        alternatives += chosen == alt;
    }
    // Guards against an empty test: with no alternative among the 200 draws, that branch would
    // never have been compared.
    EXPECT_GT(alternatives, 0);
    EXPECT_EQ(Random::state(), replay.state());
}

TEST_F(Cells, GridPositionsRoundHalvesToEvenOnceAndMovesArriveAQuarterSecondLater) {
    struct Case {
        float x, z;
        V expected;
    };
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0. The local
    // z of the object becomes the second grid coordinate.
    const Case cases[] = {{2.5f, -0.5f, {2, 0}}, {3.5f, 1.4f, {4, 1}}, {-1.6f, 0.6f, {-2, 1}}};
    for (const Case& c : cases) {
        GameObject* go = world.Create("Object");
        go->transform()->SetLocalPosition(Vector3(c.x, 0.0f, c.z));
        auto* object = go->AddComponent<GridCube>();
        object->RefreshGridPosition();
        EXPECT_EQ(object->gridPosition, c.expected) << c.x << ", " << c.z;
        go->transform()->SetLocalPosition(Vector3(9.0f, 0.0f, 9.0f));
        object->RefreshGridPosition();
        EXPECT_EQ(object->gridPosition, c.expected) << "only the first call reads the position";
    }

    GameObject* go = world.Create("Mover");
    go->transform()->SetLocalPosition(Vector3(0.0f, 0.3f, 0.0f));
    auto* mover = go->AddComponent<GridCube>();
    // The grid position changes at once, while the object itself glides there over 0.25 s. Code
    // reading gridPosition during the move sees the destination.
    mover->SetGridPosition(V(2, 1), false);
    EXPECT_EQ(mover->gridPosition, V(2, 1));
    // Four frames are 0.2 s, so the object is still short of x = 2. Three more make 0.35 s, and it
    // must have arrived.
    world.StepFrames(4, 0.05f);
    EXPECT_LT(go->transform()->localPosition().x, 2.0f);
    world.StepFrames(3, 0.05f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(2.0f, 0.3f, 1.0f)) << "the height stays";
    // With true as the second argument the object is placed at once, without a frame passing.
    mover->SetGridPosition(V(0, 0), true);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.0f, 0.3f, 0.0f));
}

// A hold belongs to the object that placed it, and the cell is blocked as long as at least one is
// left. The three objects here serve just as owners.
TEST_F(Cells, BlockedHoldsKeepTheCellBlockedWhileAnyWriterHoldsIt) {
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) { cell = AddCell(p, 0, 0); });
    GameObject* obstacle = world.Create("Moving obstacle");
    GameObject* fragments = world.Create("Fragment group");
    GameObject* toggle = world.Create("Toggle obstacle");
    EXPECT_FALSE(cell->isBlocked());

    // A moving obstacle stands on the cell; a fragment group assembling there releases only its own
    // hold.
    cell->SetBlockedHold(obstacle, true);
    cell->SetBlockedHold(fragments, true);
    cell->SetBlockedHold(fragments, false);
    EXPECT_TRUE(cell->isBlocked());
    // A toggle obstacle flips its own hold; a release it never held changes nothing.
    EXPECT_TRUE(cell->ToggleBlockedHold(toggle));
    // The obstacle lets go, and the fragment group releases a hold it no longer has. The toggle's
    // hold alone now keeps the cell blocked.
    cell->SetBlockedHold(obstacle, false);
    cell->SetBlockedHold(fragments, false);
    EXPECT_TRUE(cell->isBlocked());
    EXPECT_FALSE(cell->ToggleBlockedHold(toggle));
    EXPECT_FALSE(cell->isBlocked());
    cell->SetBlockedHold(obstacle, true);
    cell->SetBlockedHold(obstacle, true);
    // If holds were counted, one would remain after this single release. They are kept once per
    // owner, so the cell is free.
    cell->SetBlockedHold(obstacle, false);
    EXPECT_FALSE(cell->isBlocked()) << "holding twice is one hold";
}

TEST_F(Cells, AnEmitterCellWithoutEmitterIsReportedAtEachActivation) {
    GridCube* cell = nullptr;
    Build([&](const PuzzleParts& p) {
        cell = AddCell(p, 0, 0);
        // Sets the flag alone, with no emitter model made, unlike the cells built with the emitter
        // option.
        cell->isSoundEmitter = true;
    });
    // Once when the cell is set up and once when the grid switches its cells off.
    const char* text = "grid cube is soundemitter but has no emitter model";
    EXPECT_EQ(world.logs().Count(text), 2);
    // The warning is repeated at each call, not given just the first time.
    cell->SetIsActive(true);
    EXPECT_EQ(world.logs().Count(text), 3);
}

TEST_F(Cells, PushBlockCellsGetTheirPushBlockAndLoseIt) {
    GridCube* push = nullptr;
    GridCube* plain = nullptr;
    Build([&](const PuzzleParts& p) {
        push = AddCell(p, 2, -1, {.pushAble = true});
        AddField(p, 3, 2);
        // The field just added is the puzzle's last child, so its cell is fetched from there.
        // Adding anything else before this line would pick the wrong object.
        plain = p.object()->transform()->GetChild(p.object()->transform()->childCount() - 1)->GetComponent<GridCube>();
    });
    ASSERT_NE(push->PushBlock(), nullptr);
    // The cell stands at (2, -1) and pushes along the second axis, so its row is its first
    // coordinate, 2.
    EXPECT_EQ(push->PushBlock()->PushDirection(), V(0, 1));
    EXPECT_EQ(push->PushBlock()->Row(), 2);
    EXPECT_EQ(parts.grid->AddedInteractiveObjects(), 1);
    // Switching the push block off returns null, whatever index is passed.
    EXPECT_EQ(push->SetPushAble(false, 0), nullptr);
    EXPECT_FALSE(push->isPushAble);

    // A cell that was set up as an ordinary one can become a push block later. The call returns
    // the new block, which carries the index given here and is the one the cell then reports.
    Zephyn::PuzzleBlocks::PushBlock* made = plain->SetPushAble(true, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(plain->PushBlock(), made);
    EXPECT_EQ(made->Index(), 3);
    EXPECT_TRUE(made->DidTryToPush());
}

}  // namespace
