// The sun-system view: its entry, the delayed unlock, taps, pinches and the controller cursor; the
// planet preview and the locked-planet prompt it leads to.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "flow/PlanetFlowFixture.h"
#include "foundation/progress/GameProgressSave.h"
#include "ui/UIHandler.h"

using namespace FlowTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Three revealed planets with no state entered yet; each test makes the first change to the
// selection itself, so it can prepare the store and the current planet beforehand.
class PlanetSelection : public PlanetFlowWorld {
protected:
    void SetUp() override {
        PlanetFlowWorld::SetUp();
        MakeSystem();
        store->RegisterFirstPlayComplete();
        // Planets take taps once they have been revealed.
        system->RevealPlanetsFromSunSelect();
        // Steps until the reveal is over, but at most 300 times, so a reveal that never ended
        // would show up as a failing test and not as a hang.
        for (int i = 0; i < 300 && system->GetIsAnimating(); ++i) world.Step();
        // Drops the lines logged during the setup, so the log checks below see only what the test
        // itself caused.
        world.logs().Clear();
    }
    // Picks out, in logged order, the four lines that tell which branch the selection's entry
    // took; a whole-line match keeps other log output from disturbing the comparison.
    std::vector<std::string> ReturnLines() {
        std::vector<std::string> lines;
        for (const std::string& m : world.logs().Messages())
            if (m == "planet score updated" || m == "but cutscene had already played" || m == "cutscene not yet seen" ||
                m == "Current planet is null")
                lines.push_back(m);
        return lines;
    }
    // The view position of the planet, in screen pixels.
    Vector2 ScreenOf(const Planet* planet) const { return planet->GetScreenPosition(); }
    // The planets apart on screen, a row through the centre; they stay there until the next frame.
    void Spread() {
        // Indices 0, 1 and 2 go to x = -6, 0 and 6. Since orbiting moves the planets again on the
        // next step, call this after any time has been advanced and directly before the tap.
        for (size_t i = 0; i < planets.size(); ++i)
            planets[i].planet->transform()->SetPosition(Vector3(-6.0f + 6.0f * float(i), 0.0f, 0.0f));
    }
    // Start and end at the same point with no frame between them, so the tap carries no drag.
    void Tap(Engine::Vector2 at) {
        planetSelect->TapStart(at);
        planetSelect->TapEnd(at);
    }
    // The second planet needs a planet of another system: it stays locked whatever this system does.
    void LockSecondPlanetElsewhere() {
        // The required planet has a parent system of its own and is in no loaded list, so
        // completing planets here cannot meet the requirement.
        auto* elsewhere = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
        elsewhere->planetID = "Elsewhere";
        elsewhere->parentSunSystem = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
        planets[1].planet->requiredPlanetsToUnlock.push_back({elsewhere, nullptr});
        // A failed ASSERT leaves only this helper; the calling test would carry on and fail at its
        // own checks.
        ASSERT_FALSE(planets[1].planet->UnLocked());
    }
};

// The entry of the selection itself starts a second change, to the in-orbit state, before the
// first change has finished. The checks pin down what that nesting does to the current state, the
// exit, the log and the event.
TEST_F(PlanetSelection, ReturningFromACompletedPlanetPlaysItsScoreSequenceFromInsideTheEntry) {
    Planet* planet = planets[0].planet;
    store->RegisterPlanetCompleted(planet->PlanetID());
    root->ActivatePlanet(planet);
    root->ChangeState(planetSelect);

    EXPECT_EQ(Current(), "StatePlanetInOrbit");
    EXPECT_FALSE(planetSelect->gameObject()->activeSelf()) << "the selection's exit ran at once";
    EXPECT_EQ(ReturnLines(), std::vector<std::string>{"cutscene not yet seen"}) << "its score did not rise";
    // A change writes its line after the entry it wraps, so the inner line comes first. The line
    // names the state that was asked for and so differs between the two, while the event passes
    // the state that is current when it is raised and so gives the same name twice.
    const std::vector<std::string> changes = {"#StateMachineBase#change state Zephyn.GameStates.StatePlanetInOrbit",
                                              "#StateMachineBase#change state Zephyn.GameStates.StatePlanetSelect"};
    std::vector<std::string> seen;
    for (const std::string& m : world.logs().Messages())
        if (m.starts_with("#StateMachineBase#change state")) seen.push_back(m);
    EXPECT_EQ(seen, changes) << "the inner change logs first, then the outer one";
    EXPECT_EQ(entered, (std::vector<std::string>{"StatePlanetInOrbit", "StatePlanetInOrbit"}))
        << "both changes raise the event with the state the machine ended in";
}

TEST_F(PlanetSelection, ARisenScoreIsSaidAndAnUnlockedCutSceneKeepsTheView) {
    Planet* planet = planets[0].planet;
    store->RegisterPlanetCompleted(planet->PlanetID());
    // This is what makes the difference to the test above: with the cutscene recorded as unlocked,
    // the entry logs that it has played and starts no inner change.
    store->RegisterCutsceneUnlocked(planet->PlanetID());
    // Entered before its six gold scores were counted: the score rose while it was current.
    root->SetCurrentPlanet(planet);
    root->ChangeState(planetSelect);
    EXPECT_EQ(Current(), "StatePlanetSelect");
    EXPECT_EQ(ReturnLines(), (std::vector<std::string>{"planet score updated", "but cutscene had already played"}));
    EXPECT_EQ(root->CurrentPlanet(), planet) << "it stays current until a score sequence clears it";
}

// Nothing has set a current planet, so the entry has no score to compare and no sequence to start.
// It still has to light a core, and with no planet completed that is the first one.
TEST_F(PlanetSelection, EntryWithoutACurrentPlanetSaysSoAndStaysWithTheFirstCoreLit) {
    root->ChangeState(planetSelect);
    EXPECT_EQ(Current(), "StatePlanetSelect");
    EXPECT_EQ(ReturnLines(), std::vector<std::string>{"Current planet is null"});
    EXPECT_EQ(planets[0].core->CurrentColor(), planets[0].core->ActiveColor());
}

// The check needs both a delay and the end of the reveal. Planet 1 follows the completed planet 0
// but is also locked from elsewhere, so whether it assembles shows if the predecessor was taken
// into account: yes when coming from the planet view, no when coming from the locked prompt.
TEST_F(PlanetSelection, TheDelayedUnlockCheckWaitsForTheRevealAndIgnoresAPredecessorAfterTheLockedPrompt) {
    LockSecondPlanetElsewhere();
    store->RegisterPlanetCompleted(planets[0].planet->PlanetID());
    planets[1].planet->SetIsAssembled(false, 0.0f);

    struct Case {
        const char* label;
        bool fromLockedPrompt;
        bool assembles;
    } cases[] = {{"from the planet view", false, true}, {"from the locked prompt", true, false}};
    for (const Case& c : cases) {
        // Taken apart again for every row, because the first row assembles it and the second
        // expects it not to be.
        planets[1].planet->SetIsAssembled(false, 0.0f);
        if (c.fromLockedPrompt) root->ChangeState(planetLocked);
        root->ChangeState(planetSelect);
        system->RevealPlanetsFromZoomedPlanet();
        world.AdvanceSeconds(1.4f);
        EXPECT_FALSE(planetSelect->DidDelayedUnlockCheck()) << c.label;
        // The reveal may outlast the 1.4 seconds above, so the flag is checked on every frame
        // until the animation stops.
        while (system->GetIsAnimating()) {
            world.Step();
            EXPECT_FALSE(planetSelect->DidDelayedUnlockCheck()) << c.label << ": not while the planets reveal";
        }
        world.AdvanceSeconds(0.5f);
        EXPECT_TRUE(planetSelect->DidDelayedUnlockCheck()) << c.label;
        EXPECT_EQ(planets[1].planet->IsAssembled(), c.assembles) << c.label;
        // Leaving the selection lets the next row enter it afresh, with the check not yet done.
        root->ChangeState(puzzleSelect);
    }
}

// Covers two time limits in one visit: in the first second a tap may drag but picks nothing, and
// after it a tap picks the planet under it.
TEST_F(PlanetSelection, ATapEndedEarlyLeavesNoTapDownAndTapsPickPlanetsAfterOneSecond) {
    root->ChangeState(planetSelect);
    world.Step();
    // A drag of 40 pixels, made after a single frame and so well inside the first second.
    planetSelect->TapStart(Vector2(600, 300));
    planetSelect->TapUpdate(Vector2(640, 300));
    planetSelect->TapEnd(Vector2(640, 300));
    EXPECT_FALSE(planetSelect->TapDown()) << "a tap ended in the first second must not stay down";
    const float impulse = planetSelect->DragDelta().magnitude();
    ASSERT_GT(impulse, 0.0f);
    // The delta can only fade once the tap counts as up, so a drop below 80 percent in ten frames
    // also proves that the end was registered.
    world.StepFrames(10);
    EXPECT_LT(planetSelect->DragDelta().magnitude(), impulse * 0.8f) << "the impulse decays once the tap is up";
    EXPECT_EQ(Current(), "StatePlanetSelect") << "no pick in the first second";

    world.AdvanceSeconds(1.0f);
    Planet* second = planets[1].planet;
    // Placed after the wait, which would have carried the planets along their orbits; ScreenOf
    // then reads the new position.
    Spread();
    Tap(ScreenOf(second));
    EXPECT_EQ(Current(), "StatePlanetInfo");
    EXPECT_EQ(planetInfo->FocusedPlanet(), second);
}

// The same tap is made twice and only didCompleteASystem changes in between.
TEST_F(PlanetSelection, ALockedPlanetIsOnlyPromptedOnceASystemWasCompleted) {
    LockSecondPlanetElsewhere();
    root->ChangeState(planetSelect);
    // Past the one-second limit on picks, so the first tap is refused because of the flag and not
    // because it came too early.
    world.AdvanceSeconds(1.2f);
    Spread();
    Tap(ScreenOf(planets[1].planet));
    EXPECT_EQ(Current(), "StatePlanetSelect");

    store->GameProgress().didCompleteASystem = true;
    Spread();
    Tap(ScreenOf(planets[1].planet));
    EXPECT_EQ(Current(), "StatePlanetLocked");
}

// Each update of -400 adds 10 to the pinch value: one gives 10, two give exactly 20, which is not
// enough, and three give 30, which leaves for the sun selection.
TEST_F(PlanetSelection, PinchesAddTheirTotalsAndResetAtEveryEnd) {
    root->ChangeState(planetSelect);
    // amount is the finger-distance change since the pinch began, added again each update.
    struct Case {
        const char* label;
        bool systemCompleted;
        std::vector<float> updates;
        const char* after;
    } cases[] = {
        {"before any completed system, fully closed", false, {-1000.0f}, "StatePlanetSelect"},
        {"after it, a slight pinch", true, {-400.0f}, "StatePlanetSelect"},
        {"two updates of the same total reach 20, not above", true, {-400.0f, -400.0f}, "StatePlanetSelect"},
        {"three pass 20", true, {-400.0f, -400.0f, -400.0f}, "QuietSunSelect"},
    };
    // All rows share one visit to the selection, so the row that leaves it has to stay last.
    for (const Case& c : cases) {
        store->GameProgress().didCompleteASystem = c.systemCompleted;
        planetSelect->PinchStart();
        for (float amount : c.updates) planetSelect->PinchUpdate(amount);
        // Compared before PinchEnd, which puts the value back to zero.
        EXPECT_NEAR(cameraController->OrthoAdd(), planetSelect->PinchValue(), 1e-5f) << c.label;
        planetSelect->PinchEnd(c.updates.back());
        EXPECT_EQ(planetSelect->PinchValue(), 0.0f) << c.label << ": the next pinch starts from rest";
        EXPECT_EQ(Current(), c.after) << c.label;
    }
    EXPECT_TRUE(world.logs().Contains("GOTO SYSTEM SELECT"));
}

TEST_F(PlanetSelection, TheCursorStartsOnTheLastOpenPlanetAndMovesWithinSixtyDegrees) {
    store->RegisterPlanetCompleted(planets[0].planet->PlanetID());
    // Planet 0 is completed while 1 and 2 are open, so the last open one, index 2, is chosen.
    EXPECT_EQ(planetSelect->GetPlanetToSelect(), planets[2].planet);
    LockSecondPlanetElsewhere();
    // Reuses the data object that already locks planet 1, so that planet 2 is locked in the same
    // way and no open, uncompleted planet remains.
    auto* elsewhere = planets[1].planet->requiredPlanetsToUnlock.front().planetDataObject.get();
    planets[2].planet->requiredPlanetsToUnlock.push_back({elsewhere, nullptr});
    EXPECT_EQ(planetSelect->GetPlanetToSelect(), planets[0].planet) << "none open and uncompleted: the first";

    // On screen: the second planet to the right, the third up and a little right.
    planets[0].planet->transform()->SetPosition(Vector3(0, 0, 0));
    // Seen from planet 0, planet 1 lies at 0 degrees and planet 2 at about 68. Stick right reaches
    // only planet 1, as 68 is beyond 60; stick up is 90 from planet 1 but 22 from planet 2. On the
    // diagonal both qualify, at 45 and about 23 degrees, and the expected pick is planet 1, which
    // is nearer (5 units against about 5.4) though less well aligned. Left and down are more than
    // 60 degrees from both.
    planets[1].planet->transform()->SetPosition(Vector3(5, 0, 0));
    planets[2].planet->transform()->SetPosition(Vector3(2, 5, 0));
    const Vector2 origin = ScreenOf(planets[0].planet);
    struct Case {
        Vector2 stick;
        Planet* expected;
    } cases[] = {{Vector2(1, 0), planets[1].planet},
                 {Vector2(0, 1), planets[2].planet},
                 {Vector2(1, 1), planets[1].planet},
                 {Vector2(-1, 0), nullptr},
                 {Vector2(0, -1), nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(planetSelect->GetPlanetInDirection(origin, c.stick), c.expected) << c.stick.ToString();
}

// Starts inside the preview of the middle planet.
class PlanetPreview : public PlanetFlowWorld {
protected:
    void SetUp() override {
        PlanetFlowWorld::SetUp();
        MakeSystem();
        // The focus is set before the change, so the state has its planet when its entry runs.
        planetInfo->SetFocusedPlanet(planets[1].planet);
        root->ChangeState(planetInfo);
        world.logs().Clear();
    }
};

// The tap is 384 pixels off centre, inside the portrait circle of 640. It is made at 0.1 seconds,
// when it is ignored, and again at about 0.3, when it enters the planet.
TEST_F(PlanetPreview, TapsEnterNearTheCentreAndLeaveElsewhereOnce) {
    // Portrait (no layout root): the circle is width / 2; a tap 0.3 x width off centre enters.
    world.AdvanceSeconds(0.1f);
    planetInfo->TapStart(Vector2(640 + 0.3f * 1280, 360));
    planetInfo->TapEnd(Vector2(640 + 0.3f * 1280, 360));
    EXPECT_EQ(Current(), "StatePlanetInfo") << "taps count from 0.25 s";
    world.AdvanceSeconds(0.2f);
    planetInfo->TapStart(Vector2(640 + 0.3f * 1280, 360));
    planetInfo->TapEnd(Vector2(640 + 0.3f * 1280, 360));
    EXPECT_EQ(Current(), "StatePuzzleSelect");
    EXPECT_EQ(root->CurrentPlanet(), planets[1].planet);
    EXPECT_TRUE(planetInfo->Zooming());
    // The preview is already on its way out by then, so this call must not send the flow back to
    // the selection.
    planetInfo->ZoomBack();
    EXPECT_EQ(Current(), "StatePuzzleSelect") << "a second leave is refused";
}

TEST_F(PlanetPreview, InLandscapeTheCircleIsAFifthOfTheWidthAndTheTextAreaIsLowerRight) {
    // With a UIHandler in the world, the 1280 x 720 screen counts as landscape; the test above has
    // none and gets the portrait rules.
    GameObject* uiRoot = world.Create("UIHandler");
    uiRoot->AddComponent<Zephyn::UI::UIHandler>();
    ASSERT_TRUE(Zephyn::UI::UIHandler::IsLandScape());
    world.AdvanceSeconds(0.3f);
    // The start lies low on the right, on the text, and the end exactly at the centre, where a tap
    // would normally enter. The start alone is enough to void it.
    planetInfo->TapStart(Vector2(1200, 100));
    planetInfo->TapEnd(Vector2(640, 360));
    EXPECT_EQ(Current(), "StatePlanetInfo") << "a tap that began on the text neither enters nor leaves";
    // The same 384 pixels that entered in portrait are now outside the circle, whose radius is
    // 256, so the tap leaves.
    planetInfo->TapStart(Vector2(640 + 0.3f * 1280, 360));
    planetInfo->TapEnd(Vector2(640 + 0.3f * 1280, 360));
    EXPECT_EQ(Current(), "StatePlanetSelect");
    EXPECT_EQ(planetInfo->FocusedPlanet(), nullptr);
}

TEST_F(PlanetPreview, APlanetWithoutAmbienceWarnsAndAPinchInLeaves) {
    // Leaving and coming back runs the entry again for another planet. SetUp cleared the log after
    // its own entry, so the single warning belongs to this one.
    root->ChangeState(planetSelect);
    planetInfo->SetFocusedPlanet(planets[0].planet);
    root->ChangeState(planetInfo);
    EXPECT_EQ(world.logs().Count("sun has no ambience audio"), 1);
    // The limit for leaving lies between these two amounts: -4 stays and -6 goes back.
    planetInfo->PinchEnd(-4.0f);
    EXPECT_EQ(Current(), "StatePlanetInfo");
    planetInfo->PinchEnd(-6.0f);
    EXPECT_EQ(Current(), "StatePlanetSelect");
}

// Checks the delay with a press on either side of it, at about 0.3 and 0.55 seconds, and then that
// a prompt already answered does nothing more.
TEST_F(PlanetPreview, TheLockedPromptWaitsHalfASecondAndNamesAMissingRequirement) {
    root->ChangeState(planetLocked);
    planetLocked->SetFocusedPlanet(planets[2].planet);
    EXPECT_TRUE(world.logs().Contains("!!!!!!!!!!!!ERROR!!!!!!!!!!!!!!! target planet is null"));
    world.AdvanceSeconds(0.3f);
    XPlatInputTestAccess::Down(XPlatButton::Primary);
    world.Step();
    EXPECT_EQ(Current(), "StatePlanetLocked") << "presses in the first 0.5 s are ignored";
    world.AdvanceSeconds(0.25f);
    XPlatInputTestAccess::Down(XPlatButton::Primary);
    world.Step();
    EXPECT_EQ(Current(), "StatePlanetSelect");
    // Removes the press that closed the prompt, so that it cannot act on the state entered next.
    XPlatInputTestAccess::Clear();
    root->ChangeState(planetInfo);
    // Called after the prompt has sent the flow on; a second answer would pull it out of the
    // preview.
    planetLocked->Cancel();
    EXPECT_EQ(Current(), "StatePlanetInfo") << "the prompt answers once";
}

}  // namespace
