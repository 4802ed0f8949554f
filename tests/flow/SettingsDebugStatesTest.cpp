// The settings as a state (closing re-enters the state left, with its full entry), the corner
// gesture that opens the development menu, and the menu's buttons.
#include <gtest/gtest.h>

#include "FlowStatesWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/DebugHandler.h"
#include "foundation/devtools/UIGameStateButton.h"

using namespace Engine;
using namespace FlowStatesTest;

namespace {

// Counts entries through the state machine's log, because the current state alone cannot tell a
// fresh entry from a state that was merely uncovered again.
class SettingsState : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        root->SetCurrentGalaxy(mainGalaxy);
    }
    int Entries(const std::string& type) { return world.logs().Count("#StateMachineBase#change state " + type); }
};

// All five rows share one world, so each begins in the state the previous one ended in and the log
// keeps growing. Entries are therefore compared as differences, not totals.
TEST_F(SettingsState, ClosingReentersEachOfTheFiveViewsWithItsFullEntry) {
    struct Row {
        Heddlow::StateMachine::StateBase* state;
        // Labels a failing row. The log check takes its name from the state object instead.
        std::string type;
    };
    const Row rows[] = {{sunSelect, "Zephyn.StateSunSelect"},
                        {title, "Zephyn.StateGameTitle"},
                        {planetSelect, "Zephyn.GameStates.StatePlanetSelect"},
                        {puzzleSelect, "Zephyn.GameStates.StatePuzzleSelect"},
                        {puzzleSolving, "Zephyn.GameStates.StatePuzzleSolving"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        root->ChangeState(row.state);
        root->ChangeState<Zephyn::StateSettings>();
        EXPECT_EQ(settings->PrevState(), row.state);
        EXPECT_TRUE(touch->SettingsMenuActive());
        // The planet views here are quiet stand-ins with their own type names.
        const std::string logged = row.state->GetTypeName();
        // Counted after the view was entered and the settings opened, so the row's first entry is
        // already included and the one added below can come from closing alone.
        const int before = Entries(logged);
        settings->Exit();
        EXPECT_EQ(Current(), row.state);
        EXPECT_EQ(Entries(logged), before + 1);
        EXPECT_FALSE(touch->SettingsMenuActive());
    }
}

// Shows that the re-entry is the full one by its visible effect: the cutscene and the galaxy's
// animation start over.
TEST_F(SettingsState, TheGalaxyViewFliesItsSunsInAgain) {
    root->ChangeState<Zephyn::StateSunSelect>();
    // Lets the first fly-in finish, within 200 frames so that a stuck cutscene fails instead of
    // hanging. Without the wait, the animation seen after closing could be left over from the
    // first entry.
    for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
    ASSERT_FALSE(galaxy->GetIsAnimating());
    root->ChangeState<Zephyn::StateSettings>();
    settings->Exit();
    EXPECT_TRUE(sunSelect->IsDoingCutScene());
    EXPECT_TRUE(galaxy->GetIsAnimating());
}

// Covers two views outside the five above. The debug menu is entered again, while the intro's
// completion gives way to the galaxy view. Either way the settings menu must not remain the
// current state.
TEST_F(SettingsState, AnyOtherViewIsNeverLeftWithoutAMenu) {
    // The debug menu (its touch settings button is up there) comes back.
    root->ChangeState<Zephyn::StateSunSelect>();
    root->ChangeState<Zephyn::StateDebugMenu>();
    root->ChangeState<Zephyn::StateSettings>();
    settings->Exit();
    EXPECT_EQ(Current(), debugMenu);
    // A sequence whose entry writes progress is not replayed: the galaxy view instead.
    root->ChangeState<Zephyn::StateIntroComplete>();
    // The state left here is StateIntroComplete, yet closing must lead to sunSelect, so the
    // destination is not simply the previous state.
    root->ChangeState<Zephyn::StateSettings>();
    settings->Exit();
    EXPECT_EQ(Current(), sunSelect);
    EXPECT_FALSE(touch->SettingsMenuActive());
}

class DebugCorner : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        // Added after the base set-up, when the root already exists.
        handler = world.Create("DebugHandler")->AddComponent<Zephyn::DebugHandler>();
        root->SetCurrentGalaxy(mainGalaxy);
    }
    // Holds a touch at the point for seconds in frames of 1/4 s (exact), then lets go.
    void Hold(Vector2 at, float seconds) {
        // Steps whole frames until t reaches seconds, so times are rounded up to a quarter: 3.9 s
        // takes 16 frames, or 4.0 s, and 4.5 s takes 18.
        HeadlessInput::TouchDown(0, at);
        for (float t = 0; t < seconds; t += kDt) world.Step(kDt);
        HeadlessInput::TouchUp(0, at);
        // One more frame after letting go, so the release is processed before the caller looks at
        // the state.
        world.Step(kDt);
    }
    // A power of two, so repeated sums carry no rounding error and a test at exactly 4 s is
    // meaningful.
    static constexpr float kDt = 0.25f;
    Zephyn::DebugHandler* handler = nullptr;
};

struct CornerCase {
    const char* name;
    // When false, the test makes no change and the machine stays where the fixture's set-up left
    // it.
    bool inSunSelect;
    // Screen pixels, with y growing upwards. The two near misses fail on one axis each: x 1670
    // against 1680, and y 940 against 945.
    Vector2 at;
    float seconds;
    bool opens;
};

// Joins the fixture with the table, so every row gets its own world, handler and held time.
class DebugCornerTable : public DebugCorner, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(DebugCornerTable, OpensTheMenuOnlyFromTheTwoViewsAfterMoreThanFourSeconds) {
    const CornerCase& c = GetParam();
    if (c.inSunSelect) root->ChangeState<Zephyn::StateSunSelect>();
    Hold(c.at, c.seconds);
    // Compares both ways: a menu that opens when it should stay shut fails just as one that does
    // not open. For 4.5 s the seventeenth frame tests 4.0 and the eighteenth 4.25, which opens it.
    EXPECT_EQ(Current() == debugMenu, c.opens);
}

// The screen is 1920 x 1080: the corner starts beyond 1680 and 945.
INSTANTIATE_TEST_SUITE_P(Table, DebugCornerTable,
                         ::testing::Values(CornerCase{"Galaxy", true, {1900, 1060}, 4.5f, true},
                                           CornerCase{"GalaxyTooShort", true, {1900, 1060}, 3.9f, false},
                                           CornerCase{"GalaxyLeftOfTheCorner", true, {1670, 1060}, 6.0f, false},
                                           CornerCase{"GalaxyBelowTheCorner", true, {1900, 940}, 6.0f, false},
                                           CornerCase{"Title", false, {1900, 1060}, 6.0f, false}),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

// One touch stays down for the whole test while the views change beneath it, so any difference in
// the held time comes from the handler and not from a new press.
TEST_F(DebugCorner, TheHeldTimeIsTestedBeforeItGrowsAndStandsStillElsewhere) {
    root->ChangeState<Zephyn::StateSunSelect>();
    HeadlessInput::TouchDown(0, {1900, 1060});
    // Sixteen frames of 0.25 s add up to exactly 4.0.
    for (int i = 0; i < 16; ++i) world.Step(kDt);
    EXPECT_FLOAT_EQ(handler->TapTime(), 4.0f);
    // This frame tests 4.0, which is not above the limit, and then adds its own quarter, giving
    // the 4.25 expected further down.
    world.Step(kDt);
    EXPECT_EQ(Current(), sunSelect) << "4 s is not more than 4 s";
    // In another view the time is neither counted nor reset.
    root->ChangeState<Zephyn::StateGameTitle>();
    world.StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(handler->TapTime(), 4.25f);
    root->ChangeState<Zephyn::StateSunSelect>();
    // Tests the 4.25 kept from before the title view, so a single frame back in the galaxy is
    // enough to open the menu.
    world.Step(kDt);
    EXPECT_EQ(Current(), debugMenu) << "the frame after the 4 s were passed";
    EXPECT_FLOAT_EQ(handler->TapTime(), 0.25f) << "reset at the change, then this frame's hold";
    // Input is driven through static calls, so the touch is released rather than left down for a
    // later test.
    HeadlessInput::TouchUp(0, {1900, 1060});
}

class DebugMenu : public FlowStatesWorld {
protected:
    void SetUp() override {
        // The menu's parts and its button template, before the first entry makes the buttons.
        FlowStatesWorld::SetUp();
        GameObject* panel = world.Create("Debug panel", debugMenu->transform());
        debugMenu->debugPanel = panel->AddComponent<RectTransform>();
        GameObject* states = world.Create("States", panel->transform());
        debugMenu->statesPanel = states->AddComponent<RectTransform>();
        // Placed under the outer panel and not under statesPanel, so the replacement has to cover
        // the whole debug panel.
        stale = world.Create("Stale button", panel->transform())->AddComponent<Zephyn::UIGameStateButton>();
        GameObject* templ = world.Create("Button template");
        // The template stays inactive; the buttons under test are the ones the menu makes from it.
        templ->SetActive(false);
        auto* button = templ->AddComponent<Zephyn::UIGameStateButton>();
        button->textField = world.Create("Label", templ->transform())->AddComponent<Text>();
        button->button = templ->AddComponent<Zephyn::UI::ZephynUIButton>();
        debugMenu->gameStateButtonTemplate = button;
        debugMenu->closeButton = world.Create("Close", panel->transform())->AddComponent<Zephyn::UI::ZephynUIButton>();
        debugMenu->clearGameSaveButton = world.Create("Clear", panel->transform())->AddComponent<Zephyn::UI::ZephynUIButton>();
        // Created active, so finding it inactive later shows that entering the menu hid it.
        feedback = world.Create("Cleared", panel->transform());
        debugMenu->didClearFeedback = feedback;
        root->SetCurrentGalaxy(mainGalaxy);
        root->ChangeState<Zephyn::StateSunSelect>();
        root->ChangeState<Zephyn::StateDebugMenu>();
        world.Step();
    }
    // A Ref reads null once its object is destroyed, which is what the test checks; a raw pointer
    // would dangle.
    Ref<Zephyn::UIGameStateButton> stale;
    GameObject* feedback = nullptr;
};

// Follows one tap from label to log line to state change, then enters the menu a second time to
// check that the set of buttons stays the same.
TEST_F(DebugMenu, OffersSevenProgressButtonsAndReturnsToTheGalaxy) {
    EXPECT_EQ(stale.get(), nullptr) << "buttons already under the panel are replaced";
    const auto buttons = debugMenu->statesPanel->GetComponentsInChildren<Zephyn::UIGameStateButton>(true);
    // Stops the test on a wrong count, because a button is picked by index below.
    ASSERT_EQ(buttons.size(), 7u);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->textField->text(), std::to_string(i + 1) + " systems completed");
    EXPECT_FALSE(feedback->activeSelf());

    // Index 2 is the third button, labelled "3 systems completed". Calling its tap handler
    // directly leaves touch input out of the test.
    buttons[2]->button->onTapDown();
    EXPECT_EQ(Current(), sunSelect);
    EXPECT_EQ(world.logs().Count("3 systems completed"), 1);

    // Entered again: the buttons are not made twice, and the close button leads back.
    root->ChangeState<Zephyn::StateDebugMenu>();
    // Still 7 and not 14, although this is the second entry.
    EXPECT_EQ(debugMenu->statesPanel->GetComponentsInChildren<Zephyn::UIGameStateButton>(true).size(), 7u);
    debugMenu->closeButton->onTapDown();
    EXPECT_EQ(Current(), sunSelect);
}

TEST_F(DebugMenu, DeletingTheSaveShowsTheFeedbackAtOnce) {
    // Gives the save something to lose. Without it the last check would hold even if the button
    // deleted nothing.
    progress->RegisterCompletedIntro();
    debugMenu->clearGameSaveButton->onTapDown();
    // No frame is stepped between the tap and this check, so the feedback has to appear within the
    // tap itself.
    EXPECT_TRUE(feedback->activeSelf());
    EXPECT_FALSE(progress->DidCompleteIntro());
}

}  // namespace
