// The planet view, playing one puzzle, and the moment after a loop closes.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "flow/PlanetFlowFixture.h"
#include "foundation/progress/GameProgressSave.h"
#include "puzzle/path/PuzzleSolutionSave.h"

using namespace FlowTest;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Zephyn::PuzzleCompletionStates;

namespace {

// One planet, "Home", at ring 0 with all its puzzles unlocked and itself active, in place of the
// three-planet system. No state is entered yet, so each test chooses its first one.
class PuzzleViews : public PlanetFlowWorld {
protected:
    void SetUp() override {
        PlanetFlowWorld::SetUp();
        // SetUp runs on the fully constructed fixture, so a derived class's SilverMask is the one
        // called here.
        planets.push_back(MakeWorldPlanet("Home", 0, SilverMask()));
        planet = planets[0].planet;
        for (const auto& p : planets[0].puzzles) p.puzzle->SetIsLocked(false);
        root->ActivatePlanet(planet);
        world.logs().Clear();
    }
    virtual unsigned SilverMask() const { return 0; }
    PuzzleController* Puzzle(int i) const { return planets[0].puzzles[size_t(i)].puzzle; }
    // Goes through the camera, so the result follows the planet's present rotation; take it after
    // the frames that settle the view.
    Vector2 ScreenOf(const PuzzleController* puzzle) const {
        const Vector3 s = camera->WorldToScreenPoint(puzzle->GetWorldPositionCenter());
        return Vector2(s.x, s.y);
    }
    void Tap(Vector2 at) {
        puzzleSelect->TapStart(at);
        puzzleSelect->TapEnd(at);
    }
    Planet* planet = nullptr;
};

// Facing is judged by how far a puzzle's up axis points against the camera's view direction, +z:
// -1 is straight at the camera, and a puzzle needs less than -0.5 to be picked.
TEST_F(PuzzleViews, TheLookedAtPuzzleIsTheOneFacingTheCameraBelowMinusAHalf) {
    // Only the first two puzzles, both facing the camera: the first is kept on the tie.
    planet->SetPuzzles({Puzzle(0), Puzzle(1)});
    // Both puzzles now point the same way, so neither beats the other and list order decides.
    Puzzle(1)->transform()->SetLocalRotation(Puzzle(0)->transform()->localRotation());
    root->ChangeState(puzzleSelect);
    world.StepFrames(2);
    EXPECT_EQ(puzzleSelect->LookAtPuzzle(), Puzzle(0));

    // Turned a quarter: neither faces the camera, and the looked-at puzzle stays.
    Puzzle(1)->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));
    planet->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    world.StepFrames(2);
    EXPECT_EQ(puzzleSelect->LookAtPuzzle(), Puzzle(0));
    // Turned half: the second faces it.
    planet->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    world.StepFrames(2);
    EXPECT_EQ(puzzleSelect->LookAtPuzzle(), Puzzle(1));
}

// A sixth of the width is about 213 pixels. The first tap is about 218 from the puzzle's centre
// and is refused, the last about 193 and enters. After each refusal the tap must be up again, or
// the next one would not be taken.
TEST_F(PuzzleViews, ATapEntersTheFacingPuzzleWithinASixthOfTheWidthAndNeverStaysDown) {
    root->ChangeState(puzzleSelect);
    world.StepFrames(2);
    const Vector2 centre = ScreenOf(Puzzle(0));
    Tap(centre + Vector2(1280.0f / 6.0f + 5.0f, 0.0f));
    EXPECT_EQ(Current(), "StatePuzzleSelect") << "too far from the puzzle";
    EXPECT_FALSE(puzzleSelect->TapDown());

    // A connected part without a loop of its own and no loop puzzle to go to: nothing, tap up.
    planets[0].puzzles[0].path->hasLoopPoint = false;
    Tap(centre);
    EXPECT_EQ(Current(), "StatePuzzleSelect");
    EXPECT_FALSE(puzzleSelect->TapDown()) << "the next tap would be refused";
    planets[0].puzzles[0].path->hasLoopPoint = true;

    Tap(centre + Vector2(1280.0f / 6.0f - 20.0f, 0.0f));
    EXPECT_EQ(Current(), "StatePuzzleSolving");
    EXPECT_EQ(root->CurrentPuzzle(), Puzzle(0));
    EXPECT_TRUE(world.logs().Contains("puzzle name: HomePuzzle0"));
}

// A tap start that reaches the view after its exit has no matching end. The test makes sure that
// this leftover does not block the tap made after coming back.
TEST_F(PuzzleViews, ATouchThatOpenedTheSettingsDoesNotSwallowTheFirstTapBackInTheView) {
    root->ChangeState(puzzleSelect);
    world.StepFrames(2);
    // The settings button acts as the touch comes down; the router still hands that touch's start
    // to this view, whose exit has already run.
    root->ChangeState<QuietSettings>();
    puzzleSelect->TapStart(Vector2(40.0f, 40.0f));
    root->ChangeState(puzzleSelect);
    // Gives the view frames in which to find the puzzle that faces the camera before the tap asks
    // for it.
    world.StepFrames(2);
    Tap(ScreenOf(Puzzle(0)));
    EXPECT_EQ(Current(), "StatePuzzleSolving") << "the first tap back in the view enters the puzzle";
}

// Puzzle 0 faces the camera but has no loop point, so entering it means going to one of its
// connected puzzles. With 3 and 4 in the list, a tap takes 4 and the controller's button takes 3.
TEST_F(PuzzleViews, APartWithoutALoopEntersTheLastLoopForTapsAndTheFirstForTheController) {
    planets[0].puzzles[0].path->hasLoopPoint = false;
    Puzzle(0)->connectedPuzzleControllers = {Puzzle(3), Puzzle(4)};
    root->ChangeState(puzzleSelect);
    world.StepFrames(2);
    Tap(ScreenOf(Puzzle(0)));
    EXPECT_EQ(root->CurrentPuzzle(), Puzzle(4)) << "taps: the last connected loop puzzle";

    root->ChangeState(puzzleSelect);
    world.AdvanceSeconds(0.3f);
    puzzleSelect->OnControllerButton(XPlatButton::Primary, true);
    EXPECT_EQ(Current(), "StatePuzzleSolving");
    EXPECT_EQ(root->CurrentPuzzle(), Puzzle(3)) << "the controller: the first";
}

// The first two rows pinch by 1000, twice the 500 that works in the later rows, so it is
// didCompleteAPlanet that holds the view and not the size of the pinch.
TEST_F(PuzzleViews, ThePlanetViewOffersNoWayOutBeforeAPlanetWasCompleted) {
    root->ChangeState(puzzleSelect);
    world.AdvanceSeconds(0.5f);
    struct Case {
        const char* label;
        bool planetCompleted;
        float pinch;
        const char* after;
    } cases[] = {
        {"closed before any completed planet", false, -1000.0f, "StatePuzzleSelect"},
        {"spread before any completed planet", false, 1000.0f, "StatePuzzleSelect"},
        {"slightly closed after one", true, -300.0f, "StatePuzzleSelect"},
        {"spread after one enters the facing puzzle", true, 500.0f, "StatePuzzleSolving"},
        {"closed after one leaves", true, -500.0f, "StatePlanetSelect"},
    };
    for (const Case& c : cases) {
        store->GameProgress().didCompleteAPlanet = c.planetCompleted;
        // Entered again for every row, since the row that spreads ends in the solving state.
        root->ChangeState(puzzleSelect);
        world.AdvanceSeconds(0.3f);
        puzzleSelect->PinchStart();
        puzzleSelect->PinchUpdate(c.pinch);
        puzzleSelect->PinchEnd(c.pinch);
        EXPECT_EQ(puzzleSelect->PinchValue(), 0.0f) << c.label << ": reset at every end";
        EXPECT_EQ(Current(), c.after) << c.label;
        if (!c.planetCompleted) {
            puzzleSelect->OnControllerButton(XPlatButton::Back, true);
            EXPECT_EQ(Current(), "StatePuzzleSelect") << c.label << ": Back is ignored too";
        }
    }
}

// First the turn is checked shortly before and after its end at 1.25 seconds, then the retry offer
// against the length of the drawn path.
TEST_F(PuzzleViews, SolvingTurnsThePlanetOntoThePuzzleAndOffersRetryAtTwoPoints) {
    PuzzleController* side = Puzzle(2);
    side->customRotation = Vector3(0, 30, 0);
    root->SetCurrentPuzzle(side);
    root->ChangeState(puzzleSolving);
    // Taken in the planet's own space, where the puzzle's axis stays the same while the planet
    // turns, so the target can be worked out once. It brings that axis to world up, combined with
    // the puzzle's custom rotation of 30 degrees about y.
    const Vector3 upInPlanet = planet->transform()->InverseTransformDirection(side->transform()->up());
    const Quaternion target = Quaternion::FromToRotation(upInPlanet, Vector3::up) * Quaternion::Euler(0, 30, 0);
    world.AdvanceSeconds(1.0f, 0.05f);
    EXPECT_GT(Quaternion::Angle(planet->transform()->rotation(), target), 0.5f) << "still turning";
    world.AdvanceSeconds(0.3f, 0.05f);
    EXPECT_EQ(planet->transform()->rotation(), target) << "the turn ends exactly on the target at 1.25 s";

    // Builds n points in a row from (0, 0) to (n - 1, 0), so only the count differs between the
    // drawings below.
    auto path = [](int n) {
        Zephyn::PathRecords::PathPointList points;
        for (int i = 0; i < n; ++i)
            points.push_back(std::make_shared<Zephyn::PathRecords::PathPoint>(Engine::Vector2Int(i, 0), Engine::Vector2Int(0, 0)));
        return points;
    };
    planets[0].puzzles[2].drawer->DrawPath(path(1), true);
    world.Step();
    EXPECT_FALSE(puzzleSolving->RetryActive());
    planets[0].puzzles[2].drawer->DrawPath(path(2), true);
    world.Step();
    EXPECT_TRUE(puzzleSolving->RetryActive());
    puzzleSolving->Retry();
    EXPECT_FALSE(puzzleSolving->RetryActive());
    planets[0].puzzles[2].drawer->DrawPath(path(2), true);
    world.Step();
    EXPECT_TRUE(puzzleSolving->RetryActive()) << "offered again after the retry";
}

// Samples at 59.5 and 60.5 seconds, on either side of the minute. Steps of a quarter second keep
// that to 242 updates.
TEST_F(PuzzleViews, TheStuckMixComesOnceAfterAMinute) {
    root->SetCurrentPuzzle(Puzzle(0));
    root->ChangeState(puzzleSolving);
    world.AdvanceSeconds(59.5f, 0.25f);
    EXPECT_FALSE(puzzleSolving->DidSetMixer());
    world.AdvanceSeconds(1.0f, 0.25f);
    EXPECT_TRUE(puzzleSolving->DidSetMixer());
}

// The connected puzzle is finished and gold, the current one is not. Leaving the current one has
// to take the finished one's progress with it, as the two are solved together.
TEST_F(PuzzleViews, LeavingAnUnfinishedPuzzleClearsItAndItsConnectedPuzzles) {
    Puzzle(0)->connectedPuzzleControllers = {Puzzle(1)};
    Store(Puzzle(0), PuzzleCompletionStates::None, false);
    Store(Puzzle(1), PuzzleCompletionStates::Gold, true);
    // Store wrote only the record, so the puzzle object is marked complete separately; the
    // assertion below confirms the starting point.
    Puzzle(1)->SetPuzzleIsComplete(true);
    ASSERT_TRUE(Puzzle(1)->IsCompleted());
    // Without this flag the solving state cannot be left by a pinch, as the next test shows.
    store->GameProgress().didCompleteAPuzzle = true;
    root->SetCurrentPuzzle(Puzzle(0));
    root->ChangeState(puzzleSolving);
    world.AdvanceSeconds(0.6f);

    // A pinch past 2 leaves at its end, not during it.
    puzzleSolving->PinchStart();
    puzzleSolving->PinchUpdate(-500.0f);
    puzzleSolving->PinchUpdate(-500.0f);
    EXPECT_EQ(Current(), "StatePuzzleSolving");
    puzzleSolving->PinchEnd(-500.0f);
    EXPECT_EQ(Current(), "StatePuzzleSelect");
    EXPECT_FALSE(Puzzle(1)->IsCompleted()) << "the connected puzzle lost its progress";
}

// The pinch value stops at 5, well past the 2 that was enough to leave in the test above, yet the
// state stays, because no puzzle has been completed so far. The value still returns to zero at the
// end.
TEST_F(PuzzleViews, BeforeTheFirstPuzzleOnlySolvingLeavesAndPinchesStillReset) {
    root->SetCurrentPuzzle(Puzzle(0));
    root->ChangeState(puzzleSolving);
    world.AdvanceSeconds(0.6f);
    puzzleSolving->PinchUpdate(-2000.0f);
    EXPECT_EQ(puzzleSolving->PinchValue(), 5.0f);
    puzzleSolving->PinchEnd(-2000.0f);
    EXPECT_EQ(puzzleSolving->PinchValue(), 0.0f);
    puzzleSolving->OnControllerButton(XPlatButton::Back, true);
    EXPECT_EQ(Current(), "StatePuzzleSolving");
}

// A fixture of its own because the mask is read while the planet is built in SetUp. Bit 5 alone is
// set, so puzzle 5 scores silver and the other five gold.
class PuzzleCompleteTable : public PuzzleViews {
protected:
    unsigned SilverMask() const override { return 1u << 5; }
};

// Each row closes a loop on one puzzle and looks at the state after a given time. Plain gold has
// moved on by 5.6 seconds, so the silver rows, still waiting at 6.0, show that they do not move on
// by themselves. The sixth gold puzzle goes to the planet's completion instead, between 3.4 and
// 3.6 seconds.
TEST_F(PuzzleCompleteTable, GoldMovesOnByItselfAndAnythingElseWaitsForThePanel) {
    ASSERT_EQ(Puzzle(5)->GetPuzzleCompletionState(), PuzzleCompletionStates::Silver);
    ASSERT_EQ(Puzzle(0)->GetPuzzleCompletionState(), PuzzleCompletionStates::Gold);
    struct Case {
        const char* label;
        int puzzle;
        std::vector<int> connected;
        int othersComplete;  // puzzles 0.. marked complete before the loop closes
        bool planetRegistered;
        float atSeconds;
        const char* expected;
    } cases[] = {
        {"gold", 0, {}, 1, false, 5.6f, "StatePuzzleSelect"},
        {"gold with a silver connected puzzle", 0, {5}, 1, false, 6.0f, "StatePuzzleComplete"},
        {"the sixth puzzle with gold", 4, {}, 6, false, 3.6f, "StatePlanetComplete"},
        {"the sixth puzzle with silver", 5, {}, 6, false, 6.0f, "StatePuzzleComplete"},
        {"gold again on a completed planet", 0, {}, 6, true, 5.6f, "StatePuzzleSelect"},
    };
    for (const Case& c : cases) {
        // Sets all six afresh, so nothing carries over from the row before. In the first row only
        // puzzle 0 is complete; with othersComplete at 6 the whole planet is.
        for (int i = 0; i < 6; ++i) Puzzle(i)->SetPuzzleIsComplete(i < c.othersComplete || i == c.puzzle);
        // The registration stays in the store for the rest of the test, so the row that uses it
        // must come last.
        if (c.planetRegistered) store->RegisterPlanetCompleted(planet->PlanetID());
        std::vector<Engine::Ref<PuzzleController>> connected;
        for (int i : c.connected) connected.emplace_back(Puzzle(i));
        Puzzle(c.puzzle)->connectedPuzzleControllers = connected;
        root->SetCurrentPuzzle(Puzzle(c.puzzle));
        root->ChangeState(puzzleComplete);
        if (std::string(c.expected) == "StatePlanetComplete") {
            world.AdvanceSeconds(3.4f);
            EXPECT_EQ(Current(), "StatePuzzleComplete") << c.label;
        }
        // The completion row has already used 3.4 seconds above, so only the remaining 0.2 are
        // added and the total stays 3.6.
        world.AdvanceSeconds(c.atSeconds - (std::string(c.expected) == "StatePlanetComplete" ? 3.4f : 0.0f));
        EXPECT_EQ(Current(), c.expected) << c.label;
        EXPECT_FALSE(puzzleComplete->DidZoom() && std::string(c.expected) == "StatePlanetComplete")
            << c.label << ": the planet is not turned back";
        Puzzle(c.puzzle)->connectedPuzzleControllers.clear();
        // Cleared before the planet view is entered, so the next row starts without a current
        // puzzle.
        root->SetCurrentPuzzle(nullptr);
        root->ChangeState(puzzleSelect);
    }
}

// No frame is stepped after the change, so what is checked here was done by the entry itself. Full
// completion, with all six gold, is stored apart from plain completion, which at this point must
// still be missing.
TEST_F(PuzzleViews, SixGoldRegisterTheFullCompletionOnEntry) {
    for (int i = 0; i < 6; ++i) Puzzle(i)->SetPuzzleIsComplete(true);
    root->SetCurrentPuzzle(Puzzle(0));
    root->ChangeState(puzzleComplete);
    EXPECT_TRUE(store->GetIsPlanetFullyCompleted(planet->PlanetID()));
    EXPECT_FALSE(store->GetIsPlanetCompleted(planet->PlanetID())) << "completion itself is the sequence's";
    EXPECT_TRUE(puzzleComplete->JustCompletedPlanet());
}

}  // namespace
