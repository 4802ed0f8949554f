// The puzzle object: the orders of set-up and activation, completion from the progress store,
// scores, breaking and assembling, locking, clearing over connected puzzles and restarting.
#include <gtest/gtest.h>

#include "flow/QuietPlanetStates.h"
#include "PuzzleFixture.h"
#include "audio/AudioEventTrigger.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/blocks/FragmentGroup.h"

using namespace Engine;
using namespace PuzzleTest;
using Zephyn::PuzzleCompletionStates;
using Zephyn::PuzzlePathController;
using Lines = std::vector<std::string>;
using V = Vector2Int;

namespace {

// A sound event that counts how often it is played.
class CountingEvent : public Zephyn::AudioSystem::AudioBaseEvent {
    ZE_OBJECT(CountingEvent, "PuzzleTest.CountingEvent", Zephyn::AudioSystem::AudioBaseEvent)

public:
    int plays = 0;
    // Returns no holder, so the count is the only trace a play leaves.
    Holder* OnPlay(Zephyn::AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++plays;
        return nullptr;
    }
};

const char* YesNo(bool b) { return b ? "yes" : "no"; }

// Makes one path segment, keeping the order of cells and any repeats: {0,0}, {1,0}, {0,0} gives
// three points, the first and last on the same cell. The second value of each point is (0, 0), as
// these tests only care about the cell.
std::shared_ptr<PuzzlePathController::PathPointList> Points(const std::vector<V>& cells) {
    auto list = std::make_shared<PuzzlePathController::PathPointList>();
    for (const V& c : cells) list->push_back(std::make_shared<PuzzlePathController::PathPoint>(c, V(0, 0)));
    return list;
}

// Adds stored progress and countable sounds to the shared puzzle world. A record meant to be found
// by the set-up has to go in through Store before SetUpPuzzles runs.
class Puzzles : public PuzzleWorld {
protected:
    // A stored record for the puzzle id with one action over cells.
    void Store(const std::string& id, const std::vector<V>& cells, bool complete) {
        // The id has to match what the puzzle will look up: the planet's id, a dash and the name
        // of the puzzle object. MakePlanet() with its default "P" and MakePuzzle(planet, "A") give
        // "P-A".
        auto record = std::make_shared<PuzzlePathController::PuzzleSolutionSave>(id);
        record->AddPathSegment(Points(cells));
        record->isComplete = complete;
        // Unfinished records go in through the same call; isComplete alone tells them from
        // finished ones.
        store->RegisterPuzzleComplete(record);
    }
    // Matches by id only, so an entry that is empty or not complete also counts as stored. Null
    // entries are skipped.
    bool Stored(const std::string& id) {
        for (const auto& s : store->GameProgress().puzzleSolutions)
            if (s && s->puzzleID == id) return true;
        return false;
    }
    // Points the caller's counter at a new event that is the only play event of the returned
    // trigger, so the count belongs to this trigger alone.
    Zephyn::AudioSystem::AudioEventTrigger* Sound(CountingEvent*& counter) {
        auto* trigger = ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
        counter = ScriptableObject::CreateInstance<CountingEvent>();
        trigger->playEvents.emplace_back(counter);
        return trigger;
    }
};

TEST_F(Puzzles, SetUpReadsCompletionBeforeTheGridAndLocksLast) {
    // The path leaves (0, 0) and comes back to it, a closed loop. It is stored before the planet
    // is set up because the puzzle reads its completion during set-up.
    Store("P-Puzzle", {{0, 0}, {1, 0}, {0, 0}}, true);
    Planet* planet = MakePlanet();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    GridCube* cell = AddCell(p, 0, 0);
    AddCell(p, 1, 0);
    TraceFeature* f = AddFeature(p, "feature");
    // p is captured by value, which copies the pointers and not the parts, so each note shows the
    // state of the live puzzle at the moment the feature is called.
    f->observe = [p] {
        return std::string("completed ") + YesNo(p.puzzle->IsCompleted()) + ", path " + YesNo(p.path->IsInit()) +
               ", locked " + YesNo(p.puzzle->IsLocked()) + ", button " + YesNo(p.restartButton->Puzzle() != nullptr);
    };
    EXPECT_TRUE(p.puzzle->IsBroken()) << "a puzzle starts broken";
    SetUpPuzzles(planet);

    // The notes date the steps: completion is known before the feature is initialised, the path
    // becomes ready between the two calls, and the lock and the button's link to the puzzle come
    // after both.
    EXPECT_EQ(*f->trace, (Lines{"feature init [completed yes, path no, locked no, button no]",
                                "feature active false [completed yes, path yes, locked no, button no]"}));
    EXPECT_TRUE(p.puzzle->IsLocked());
    EXPECT_EQ(p.restartButton->Puzzle(), p.puzzle);
    EXPECT_EQ(p.audio->Puzzle(), p.puzzle);
    EXPECT_TRUE(p.path->IsComplete());
    EXPECT_FALSE(p.path->IsLookingAt());
    // The cells were set up knowing the puzzle is complete: they never lock and they light up.
    EXPECT_FALSE(cell->IsLocked());
    // Lighting up is checked through the property block writes of the face, after two frames of
    // 0.05 s each.
    world.StepFrames(2, 0.05f);
    EXPECT_GT(cell->faceRenderer->propertyBlockWrites(), 0);
}

// Nothing is stored beforehand, so the entry found afterwards can only come from the set-up
// itself. It is saved at once but does not make the puzzle completed.
TEST_F(Puzzles, AnUnknownPuzzleAddsAnEmptyEntryToTheStore) {
    Planet* planet = MakePlanet();
    PuzzleParts p = MakePuzzle(planet, "Fresh");
    AddCell(p, 0, 0);
    SetUpPuzzles(planet);
    EXPECT_TRUE(Stored("P-Fresh"));
    EXPECT_GE(world.logs().CountContaining("#SaveSystem# saving to file"), 1);
    EXPECT_FALSE(p.puzzle->IsCompleted());
    EXPECT_EQ(p.puzzle->SolutionID(), "P-Fresh");
}

TEST_F(Puzzles, ActivationTurnsOnButtonGridPathAndSelectionInThatOrder) {
    Planet* planet = MakePlanet();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    PuzzleParts other = MakePuzzle(planet, "Other");
    AddCell(p, 0, 0);
    AddCell(other, 0, 0);
    // The link goes one way: only the first puzzle lists the other, so what happens to the other
    // follows from activating the first.
    p.puzzle->connectedPuzzleControllers.emplace_back(other.puzzle);
    TraceFeature* f = AddFeature(p, "feature");
    // The number of pending receivers serves as a clock: it tells how many parts had attached
    // themselves when the feature was called.
    f->observe = [p] {
        const auto& pending = Heddlow::InputHandler::Instance()->pendingReceivers();
        return "attached " + std::to_string(pending.size()) + ", active " + YesNo(p.puzzle->IsActive());
    };
    SetUpPuzzles(planet);
    // Drops the init and inactive lines written by the set-up, so the trace below holds the
    // activation alone.
    f->trace->clear();
    p.puzzle->SetPuzzleActive(true);

    // One receiver is attached at this point, the button, so the grid tells its features after the
    // button and before path and selection. The puzzle's own active flag changes later still.
    EXPECT_EQ(*f->trace, (Lines{"feature active true [attached 1, active no]"}));
    const auto& pending = Heddlow::InputHandler::Instance()->pendingReceivers();
    // All three belong to the activated puzzle, so the connected one attaches nothing although it
    // is looked at. The assert stops the test before the indexing below could run past the end.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].receiver, static_cast<Heddlow::IRemoteReceiver*>(p.restartButton));
    EXPECT_EQ(pending[1].receiver, static_cast<Heddlow::IRemoteReceiver*>(p.path));
    EXPECT_EQ(pending[2].receiver, static_cast<Heddlow::IRemoteReceiver*>(p.selection));
    EXPECT_EQ(pending[2].receiverType, Heddlow::ReceiverType::Controller);
    EXPECT_TRUE(p.puzzle->IsActive());
    EXPECT_TRUE(p.restartButton->IsActive());
    EXPECT_TRUE(p.selection->IsActive());
    EXPECT_TRUE(other.path->IsLookingAt()) << "connected puzzles are looked at with the active one";

    p.puzzle->SetPuzzleActive(false);
    EXPECT_FALSE(p.restartButton->IsActive());
    EXPECT_FALSE(p.selection->IsActive());
    EXPECT_FALSE(p.puzzle->IsActive());
}

TEST_F(Puzzles, ScoresAreGoldWhenThePathPassesEveryEmitterCell) {
    struct Case {
        const char* label;
        int emitters;
        int passed;
        bool completed;
        PuzzleCompletionStates expected;
    };
    // With emitters, gold takes both the completed flag and a path over all emitter cells. Without
    // emitters there is nothing to miss, and the score is gold even for a puzzle that is not
    // completed.
    const Case cases[] = {
        {"two of three emitters", 3, 2, true, PuzzleCompletionStates::Silver},
        {"all three emitters", 3, 3, true, PuzzleCompletionStates::Gold},
        {"no emitters", 0, 0, true, PuzzleCompletionStates::Gold},
        {"not completed, emitters on the path", 3, 3, false, PuzzleCompletionStates::Silver},
        {"not completed, no emitters", 0, 0, false, PuzzleCompletionStates::Gold},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own planet id, so the records are "P0-Puzzle", "P1-Puzzle" and so on
        // and do not meet in the shared store.
        Planet* planet = MakePlanet("P" + std::to_string(n++));
        PuzzleParts p = MakePuzzle(planet, "Puzzle");
        // The first cells of a row of four carry the emitters. No case has more than three, so the
        // cell at x = 3 is always plain.
        for (int x = 0; x < 4; ++x) AddCell(p, x, 0, {.emitter = x < c.emitters});
        SetUpPuzzles(planet);
        // Starts on the plain cell, which adds nothing to the score. In the first case the path
        // becomes (3,0), (0,0), (1,0), (0,0): three points on emitter cells but only two different
        // ones of three, hence silver. Counting points instead of cells would give gold.
        std::vector<V> path{{3, 0}};
        for (int x = 0; x < c.passed; ++x) path.push_back({x, 0});
        // A cell passed twice counts once.
        if (c.passed > 0) path.push_back({0, 0});
        p.path->SolutionSave()->AddPathSegment(Points(path));
        p.puzzle->SetPuzzleIsComplete(c.completed);
        world.Step();
        EXPECT_EQ(p.puzzle->GetPuzzleCompletionState(), c.expected) << c.label;
    }
}

TEST_F(Puzzles, AConnectedGroupIsGoldOnlyWhenEveryMemberIs) {
    Planet* planet = MakePlanet();
    std::vector<PuzzleParts> members;
    for (const char* name : {"A", "B", "C"}) {
        PuzzleParts p = MakePuzzle(planet, name);
        // The emitter matters: a puzzle without one would stay gold when its completed flag is
        // taken away, and the last check could not turn silver.
        AddCell(p, 0, 0, {.emitter = true});
        members.push_back(p);
    }
    // Only the first member knows the group, so the group's score is asked from it.
    members[0].puzzle->connectedPuzzleControllers = {members[1].puzzle, members[2].puzzle};
    SetUpPuzzles(planet);
    for (PuzzleParts& p : members) {
        p.path->SolutionSave()->AddPathSegment(Points({{0, 0}}));
        p.puzzle->SetPuzzleIsComplete(true);
    }
    world.Step();
    EXPECT_EQ(members[0].puzzle->GetPuzzleAndConnectedPuzzlesCompletionState(), PuzzleCompletionStates::Gold);
    // Spoiling the last member in the list shows that the group's score looks beyond the first
    // connected puzzle.
    members[2].puzzle->SetPuzzleIsComplete(false);
    EXPECT_EQ(members[0].puzzle->GetPuzzleAndConnectedPuzzlesCompletionState(), PuzzleCompletionStates::Silver);
}

// Starts each test from an assembled 3 by 3 field, so that a break is a real change. Tests drive
// the puzzle through SetIsBroken, whose arguments are the new state, a delay in seconds and
// whether to change instantly.
class Breaking : public Puzzles {
protected:
    void SetUp() override {
        Puzzles::SetUp();
        planet = MakePlanet();
        planet->assembleLongTrigger = Sound(assembleSound);
        parts = MakePuzzle(planet, "Puzzle");
        AddField(parts, 3, 3);
        SetUpPuzzles(planet);
        // Without fragment groups Broken() would be false whatever happened, and the tests that
        // expect no break would prove nothing.
        ASSERT_FALSE(parts.grid->FragmentGroups().empty());
        // A puzzle starts broken, so it is assembled here. The instant form leaves no delayed
        // change pending for the test to run into.
        parts.puzzle->SetIsBroken(false, 0.0f, true);
        ASSERT_FALSE(Broken());
    }
    // Looks at the fragment groups and not at the puzzle's own flag, because the two can differ: a
    // completed puzzle accepts the broken state while its fragments stay whole. One broken group
    // is enough.
    bool Broken() const {
        for (const auto& g : parts.grid->FragmentGroups())
            if (g->IsBroken()) return true;
        return false;
    }
    Planet* planet = nullptr;
    PuzzleParts parts;
    CountingEvent* assembleSound = nullptr;
};

TEST_F(Breaking, ABreakReplacedWithinAQuarterSecondByAnAssembleNeverBreaks) {
    parts.puzzle->SetIsBroken(true, 0.0f, false);
    // 0.2 s stays below the 0.25 s at which a break can come at the earliest, so the break is
    // still pending when the assemble replaces it.
    world.AdvanceSeconds(0.2f, 0.05f);
    parts.puzzle->SetIsBroken(false, 1.0f, false);
    // The assemble comes 1.25 to 1.5 s after the second call, with the long assemble sound.
    world.AdvanceSeconds(1.2f, 0.05f);
    // 1.2 s after the second call is just short of the earliest assemble at 1.25 s, so silence is
    // expected here.
    EXPECT_FALSE(Broken());
    EXPECT_EQ(assembleSound->plays, 0);
    // Brings the time since the second call to 1.6 s, past the latest moment of 1.5 s, so the
    // sound must have played, and only once.
    world.AdvanceSeconds(0.4f, 0.05f);
    EXPECT_FALSE(Broken());
    EXPECT_EQ(assembleSound->plays, 1);
}

TEST_F(Breaking, ADelayedBreakBreaksAfterAQuarterToHalfASecond) {
    parts.puzzle->SetIsBroken(true, 0.0f, false);
    world.AdvanceSeconds(0.2f, 0.05f);
    EXPECT_FALSE(Broken());
    // 0.6 s in all, beyond the upper end of half a second, so the break must have happened
    // whatever delay was drawn.
    world.AdvanceSeconds(0.4f, 0.05f);
    EXPECT_TRUE(Broken());
    EXPECT_EQ(assembleSound->plays, 0) << "breaking makes no assemble sound";
}

TEST_F(Breaking, AnInstantChangeDropsTheDelayedOneStillPending) {
    parts.puzzle->SetIsBroken(true, 0.0f, false);
    parts.puzzle->SetIsBroken(false, 0.0f, true);
    // One second is twice the longest wait of a break without extra delay, so a break that was
    // still pending would show by now.
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_FALSE(Broken()) << "the pending break must not undo the instant assemble";
    EXPECT_FALSE(parts.puzzle->IsBroken());
}

TEST_F(Breaking, TheSameStateChangesNothingAndACompletedPuzzleNeverBreaks) {
    // The field is already assembled by SetUp. A request that was not ignored would play the
    // assemble sound within the second that follows.
    parts.puzzle->SetIsBroken(false, 0.0f, false);
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_EQ(assembleSound->plays, 0);
    parts.puzzle->SetPuzzleIsComplete(true);
    // Even the instant form leaves the fragments whole once the puzzle is completed, yet the
    // puzzle's flag still follows the request, as the two checks below show.
    parts.puzzle->SetIsBroken(true, 0.0f, true);
    EXPECT_FALSE(Broken());
    EXPECT_TRUE(parts.puzzle->IsBroken());
}

TEST_F(Puzzles, UnlockingTurnsOnEmitterInputOnce) {
    Planet* planet = MakePlanet();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    GridCube* cell = AddCell(p, 0, 0, {.emitter = true});
    SetUpPuzzles(planet);
    auto* emitter = cell->currentSoundEmitter.get();
    EXPECT_FALSE(emitter->InputActive());
    p.puzzle->SetIsLocked(false);
    EXPECT_TRUE(emitter->InputActive());
    EXPECT_FALSE(p.path->IsLocked());
    // Turned off by hand as a marker: if the second unlock did its work again, the input would
    // come back on.
    emitter->SetInputActive(false);
    p.puzzle->SetIsLocked(false);
    EXPECT_FALSE(emitter->InputActive()) << "unlocking an unlocked puzzle changes nothing";
}

TEST_F(Puzzles, MutuallyConnectedPuzzlesClearEachOtherOncePerActivation) {
    Planet* planet = MakePlanet();
    PuzzleParts a = MakePuzzle(planet, "A");
    PuzzleParts b = MakePuzzle(planet, "B");
    AddCell(a, 0, 0);
    AddCell(b, 0, 0);
    // The links form a circle. Clearing A reaches B, which lists A again, so the chain only ends
    // because a puzzle that has been cleared does not clear a second time.
    a.puzzle->connectedPuzzleControllers = {b.puzzle};
    b.puzzle->connectedPuzzleControllers = {a.puzzle};
    SetUpPuzzles(planet);
    // Kept from before the clearing, to tell a record that was replaced from one that was merely
    // emptied.
    const auto recordA = a.path->SolutionSave();
    const auto recordB = b.path->SolutionSave();
    world.logs().Clear();

    a.puzzle->ClearProgress();
    // Two lines, one for each puzzle, although only A was asked to clear.
    EXPECT_EQ(world.logs().Count("clear progress from connected puzzle"), 2);
    EXPECT_NE(a.path->SolutionSave(), recordA);
    EXPECT_NE(b.path->SolutionSave(), recordB);
    EXPECT_FALSE(Stored("P-A"));
    EXPECT_FALSE(Stored("P-B"));
    // The fresh record starts the loop again at the start cell.
    ASSERT_TRUE(a.path->SolutionSave()->puzzleSolutionActions);
    EXPECT_EQ(a.path->SolutionSave()->puzzleSolutionActions->size(), 1u);

    const auto clearedA = a.path->SolutionSave();
    // Neither puzzle has been activated since the first clearing, so both calls do nothing: the
    // count stays at two and A keeps its record.
    a.puzzle->ClearProgress();
    b.puzzle->ClearProgress();
    EXPECT_EQ(world.logs().Count("clear progress from connected puzzle"), 2) << "each activation clears once";
    EXPECT_EQ(a.path->SolutionSave(), clearedA);

    // Activating A allows it one more clearing. B was not activated, so the count rises by one to
    // three and not by two.
    a.puzzle->SetPuzzleActive(true);
    a.path->SolutionSave()->AddPathSegment(Points({{0, 0}}));
    a.puzzle->ClearProgress();
    EXPECT_EQ(world.logs().Count("clear progress from connected puzzle"), 3);
    EXPECT_NE(a.path->SolutionSave(), clearedA);
}

TEST_F(Puzzles, UnfinishedPathsOfConnectedPuzzlesAreClearedOnceAllAreSetUp) {
    // Both paths stop one cell away from where they started and are stored as not complete, so the
    // set-up finds progress it has to throw away.
    Store("P-A", {{0, 0}, {1, 0}}, false);
    Store("P-B", {{0, 0}, {0, 1}}, false);
    Planet* planet = MakePlanet();
    PuzzleParts a = MakePuzzle(planet, "A");
    PuzzleParts b = MakePuzzle(planet, "B");
    AddField(a, 2, 2);
    AddField(b, 2, 2);
    a.puzzle->connectedPuzzleControllers = {b.puzzle};
    b.puzzle->connectedPuzzleControllers = {a.puzzle};
    SetUpPuzzles(planet);

    // A is initialised before B, so a clearing started too early would reach B before its record
    // is there. The message stands for that case.
    EXPECT_EQ(world.logs().Count("something is wrong, PuzzleSolutionSave is null"), 0);
    for (const PuzzleParts* p : {&a, &b}) {
        const auto& record = p->path->SolutionSave();
        ASSERT_TRUE(record && record->puzzleSolutionActions) << p->object()->name();
        EXPECT_EQ(record->puzzleSolutionActions->size(), 1u) << p->object()->name() << ": only the start action is left";
        EXPECT_FALSE(p->puzzle->IsCompleted());
        // The stored paths ended at (1, 0) and (0, 1), so being back on the start cell shows that
        // the position was reset along with the record.
        EXPECT_EQ(p->path->CurrentGridPosition(), V(0, 0));
    }
    EXPECT_FALSE(Stored("P-A"));
    EXPECT_FALSE(Stored("P-B"));
}

// A puzzle without a loop point, connected to two others that keep the default, under a game
// handler with two states. Which of the states is current decides what a restart does.
class Restarting : public Puzzles {
protected:
    void SetUp() override {
        Puzzles::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        world.Create("StatePuzzleSolving", rootObject->transform())->AddComponent<QuietPlanetStates::PuzzleSolving>();
        world.Create("StatePuzzleSelect", rootObject->transform())->AddComponent<QuietPlanetStates::PuzzleSelect>();
        // Added after both state objects are in place beneath it.
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        planet = MakePlanet();
        entered = MakePuzzle(planet, "Entered");
        loopA = MakePuzzle(planet, "LoopA");
        loopB = MakePuzzle(planet, "LoopB");
        for (PuzzleParts* p : {&entered, &loopA, &loopB}) AddCell(*p, 0, 0);
        entered.path->hasLoopPoint = false;
        // The order of this list decides the outcome, since the last loop puzzle in it takes over.
        entered.puzzle->connectedPuzzleControllers = {loopA.puzzle, loopB.puzzle};
        SetUpPuzzles(planet);
        // The game handler and the planet each keep a current puzzle of their own. Both have to
        // start at the entered one for the tests to see whether a restart moves them.
        root->SetCurrentPlanet(planet);
        root->SetCurrentPuzzle(entered.puzzle);
        planet->ActivatePuzzle(entered.puzzle);
    }
    Zephyn::GameHandler* root = nullptr;
    Planet* planet = nullptr;
    PuzzleParts entered, loopA, loopB;
};

TEST_F(Restarting, APuzzleWithoutLoopHandsPlayToItsLastConnectedLoopPuzzle) {
    CountingEvent* restartSound = nullptr;
    entered.puzzle->audioPuzzleRestart = Sound(restartSound);
    root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
    entered.puzzle->Restart();
    EXPECT_EQ(restartSound->plays, 1);
    // Both loop puzzles could take over; loopB wins by its place in the list, and loopA stays
    // inactive.
    EXPECT_EQ(root->CurrentPuzzle(), loopB.puzzle);
    EXPECT_EQ(planet->CurrentPuzzle(), loopB.puzzle);
    EXPECT_TRUE(loopB.puzzle->IsActive());
    EXPECT_FALSE(loopB.puzzle->IsLocked());
    EXPECT_FALSE(loopA.puzzle->IsActive());
    EXPECT_FALSE(entered.puzzle->IsActive()) << "the puzzle the path leaves is deactivated";
}

TEST_F(Restarting, OutsideThePuzzleSolvingStateOnlyThePuzzleRestarts) {
    // The only difference from the test before is the state. The same call now leaves the current
    // puzzle as it was and loopB untouched.
    root->ChangeState<Zephyn::GameStates::StatePuzzleSelect>();
    entered.puzzle->Restart();
    EXPECT_EQ(root->CurrentPuzzle(), entered.puzzle);
    EXPECT_TRUE(entered.puzzle->IsActive());
    EXPECT_FALSE(loopB.puzzle->IsActive());
}

}  // namespace
