// The touch and controller layouts over the real game states: which corner buttons each state
// shows and binds, after which delays, the notch, the settings menu, and the controller legends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputTestSupport.h"
#include "foundation/input/XPlatInputFeed.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "engine/content/ScriptableObject.h"
#include "foundation/input/InputHandler.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/LegendItem.h"
#include "ui/LegendPanel.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UITutorialMessage.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::GameStates;
using namespace Zephyn::UI;
using Heddlow::StateMachine::StateBase;

namespace {

// A game scene in code: the root with its states, the progress store, and the UI root over two
// touch layouts and a controller layout built from their parts.
class LayoutWorld : public Testing::WorldTest {
protected:
    // Builds the scene from the bottom up: process-wide settings first, then the tutorial and
    // progress objects, then the states with their root, and the UI last. The save cache is
    // cleared before ProgressHandler exists, so progress registered by an earlier test cannot leak
    // in.
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        Platform::SetProfile(PlatformProfile::Desktop);
        Screen::SetSize(1920, 1080);
        world.WriteContent("localization/Tutorial.json", R"({"Rotate": {"en": "Drag to turn"}, "Gold": {"en": "Go for gold"}})");
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        tutorials = world.Create("Tutorials")->AddComponent<TutorialHandler>();
        progress = world.Create("Progress")->AddComponent<ProgressHandler>();
        // Takes the game out of its first play, since the flag also influences what layouts show,
        // for example the planet description.
        progress->RegisterFirstPlayComplete();
        // The states become children of this object and are in place before the GameHandler
        // component is added at the end.
        GameObject* go = world.Create("GameHandler");
        title = Add<StateGameTitle>(go);
        intro = Add<StateGameIntro>(go);
        sunSelect = Add<StateSunSelect>(go);
        planetSelect = Add<StatePlanetSelect>(go);
        Add<StatePlanetInfo>(go);
        puzzleSelect = Add<StatePuzzleSelect>(go);
        solving = Add<StatePuzzleSolving>(go);
        Add<StatePuzzleComplete>(go);
        Add<StateSettings>(go);
        jam = Add<StateJamMode>(go);
        jamComplete = Add<StateJamModeComplete>(go);
        Add<StateRecordCrate>(go);
        root = go->AddComponent<GameHandler>();

        GameObject* ui = world.Create("UI");
        // The UI object stays off while its three layouts are built and assigned. Switching it on
        // earlier would start the handler with empty layout fields.
        ui->SetActive(false);
        handler = ui->AddComponent<UIHandler>();
        landscape = Pointer("Landscape", ui);
        handler->uiLandscape = landscape;
        handler->uiPortrait = Pointer("Portrait", ui);
        controller = Controller(ui);
        handler->uiSwitch = controller;
        ui->SetActive(true);
        // One frame lets the handler settle on a layout. At 1920 x 1080 on the desktop profile
        // that is the landscape one, which many tests take as their starting point.
        world.Step();
    }
    // Undoes the settings that outlive the world, among them the input feed flag that
    // ControllerMode switches off.
    void TearDown() override {
        Heddlow::SaveGameHandler::ClearCache();
        Platform::SetProfile(PlatformProfile::Desktop);
        Screen::Reset();
        XPlatInputFeed::enabled = true;
    }
    template <class T>
    T* Add(GameObject* parent) {
        // The object is named after the state's type, without its namespace, and hangs under the
        // given parent.
        return world.Create(std::string(T::StaticType().ShortName()), parent->transform())->AddComponent<T>();
    }
    // Makes a button object. The RectTransform and the ZephynUIButton go on first, so both are
    // already there when the component of type T is added.
    template <class T>
    T* Corner(const char* name, GameObject* parent) {
        GameObject* go = world.Create(name, parent->transform());
        go->AddComponent<RectTransform>();
        go->AddComponent<ZephynUIButton>();
        return go->AddComponent<T>();
    }
    // Builds one touch layout with the parts the tests look at and wires them into the group's
    // fields. SetUp calls it for landscape and again for portrait, so the two layouts share no
    // parts and a test can tell which of them reacted.
    UIGroupPointer* Pointer(const char* name, GameObject* parent) {
        GameObject* go = world.Create(name, parent->transform());
        go->AddComponent<RectTransform>();
        auto* group = go->AddComponent<UIGroupPointer>();
        group->uiZoomButton = Corner<UIZoomButton>("Zoom", go);
        // The animator gives the tests a record of its triggers: Fired looks there for "Show" to
        // find out when the button really appears.
        group->uiZoomButton->newAnimator = group->uiZoomButton->gameObject()->AddComponent<Animator>();
        group->retryButton = Corner<UIRetryButton>("Retry", go);
        group->settingsButton = Corner<UISettingsButton>("Settings", go);
        auto* crate = Corner<UIRecordCrateButton>("Crate", go);
        crate->uiButton = crate->GetComponent<ZephynUIButton>();
        group->recordCrateButton = crate;
        GameObject* safe = world.Create("Safe area", go->transform());
        // The notch test reads the position and the size of this rectangle, so it needs no
        // content.
        group->safeAreaPanel = safe->AddComponent<RectTransform>();
        GameObject* titleObject = world.Create("Title", go->transform());
        titleObject->AddComponent<RectTransform>();
        auto* touchTitle = titleObject->AddComponent<UIGameTitlePointer>();
        touchTitle->startButtonMain = Corner<ZephynUIButton>("Start", titleObject);
        group->gameTitlePointer = touchTitle;
        group->settingsPanel = world.Create("Settings menu", go->transform())->AddComponent<UISettingsPanel>();
        GameObject* box = world.Create("Tutorial", go->transform());
        box->AddComponent<RectTransform>();
        // The box is also a controller receiver. The tests close it through OnControllerButton and
        // count its router entries with Attachments.
        auto* message = box->AddComponent<UITutorialMessage>();
        message->okButton = Corner<ZephynUIButton>("OK", box);
        group->tutorialMessagePanel = message;
        return group;
    }
    // Builds the controller layout. Its legends are described by a template panel and a list of
    // states, from which the group makes the panels found in LegendPanels().
    UIGroupSwitch* Controller(GameObject* parent) {
        GameObject* go = world.Create("Controller", parent->transform());
        go->AddComponent<RectTransform>();
        auto* group = go->AddComponent<UIGroupSwitch>();
        GameObject* templates = world.Create("Templates");
        // The templates sit under an inactive object, so they do not appear in the scene
        // themselves.
        templates->SetActive(false);
        GameObject* line = world.Create("Line", templates->transform());
        line->AddComponent<RectTransform>();
        // Since C++17 the right side of an assignment is evaluated first, so the Text is on the
        // object before the LegendItem that refers to it.
        line->AddComponent<Switch::LegendItem>()->textField = line->AddComponent<Text>();
        GameObject* panelTemplate = world.Create("Legend", templates->transform());
        panelTemplate->AddComponent<RectTransform>();
        auto* panel = panelTemplate->AddComponent<Switch::LegendPanel>();
        panel->legendItemTemplate = line->GetComponent<Switch::LegendItem>();
        group->legendPanelTemplate = panel;
        // Four states get a legend, each with an empty list of lines. Jam complete is left out on
        // purpose: the test of pending shows needs a next state that schedules no legend of its
        // own.
        group->legendPanelObjects = {{solving, {}}, {puzzleSelect, {}}, {planetSelect, {}}, {title, {}}};
        return group;
    }
    // Forces controller input and lets two frames pass so that the handler can change layouts. The
    // feed is switched off first and comes back in TearDown. A failed ASSERT leaves this helper
    // but not the calling test, which then runs on with the wrong layout.
    void ControllerMode() {
        XPlatInputFeed::enabled = false;
        XPlatInputTestAccess::ControllerMode(true);
        world.StepFrames(2);
        ASSERT_EQ(UIHandler::CurrentUI(), controller);
    }
    // Which legends are up, by their state.
    std::vector<StateBase*> LegendsUp() const {
        // The result follows the order of LegendPanels(), and a panel counts as up by its own
        // active flag. Comparing with a one-element vector therefore also proves that no second
        // legend is up.
        std::vector<StateBase*> out;
        for (const auto& panel : controller->LegendPanels())
            if (panel->gameObject()->activeSelf()) out.push_back(panel->stateType.get());
        return out;
    }

    // Reads the landscape layout whichever layout is current, so it suits tests that stay on a
    // wide screen.
    UIZoomButton* Zoom() const { return landscape->uiZoomButton.get(); }
    // The entry serves both as the message's name and as its key in the Tutorial table, so it has
    // to be one of the two keys written in SetUp, "Rotate" or "Gold". The mouse text is enough
    // because these tests run on the desktop profile.
    TutorialMessageObject* Message(const std::string& entry) {
        auto* m = ScriptableObject::CreateInstance<TutorialMessageObject>();
        m->SetName(entry);
        m->textMessageMouse = {"Tutorial", entry};
        return m;
    }
    // The router's entries, active and pending, of a controller receiver.
    static int Attachments(Heddlow::IRemoteControllerReceiver* receiver) {
        Heddlow::InputHandler* router = Heddlow::InputHandler::UnsafeInstance();
        // Without a router nothing can be attached, so the answer is 0 rather than a failure.
        if (!router) return 0;
        int n = 0;
        // Both lists count, so a receiver that has been registered but is not yet active is found
        // too, and a double registration gives 2.
        for (const auto* list : {&router->activeReceivers(), &router->pendingReceivers()})
            for (const auto& entry : *list)
                if (entry.ControllerReceiver() == receiver) ++n;
        return n;
    }

    TutorialHandler* tutorials = nullptr;
    ProgressHandler* progress = nullptr;
    GameHandler* root = nullptr;
    StateGameTitle* title = nullptr;
    StateGameIntro* intro = nullptr;
    StateSunSelect* sunSelect = nullptr;
    StatePlanetSelect* planetSelect = nullptr;
    StatePuzzleSelect* puzzleSelect = nullptr;
    StatePuzzleSolving* solving = nullptr;
    StateJamMode* jam = nullptr;
    StateJamModeComplete* jamComplete = nullptr;
    UIHandler* handler = nullptr;
    UIGroupPointer* landscape = nullptr;
    UIGroupSwitch* controller = nullptr;
};

// Searches the whole history since the last ClearHistory, so a trigger keeps counting long after
// it was set. Clear the history before a new measurement.
bool Fired(Animator* animator, const char* trigger) {
    const auto& h = animator->triggerHistory();
    return std::find(h.begin(), h.end(), trigger) != h.end();
}

TEST_F(LayoutWorld, TheZoomButtonComesBackOnlyOnceThePlayerHasSomewhereToGoBackTo) {
    ASSERT_EQ(UIHandler::CurrentUI(), landscape);
    // One row: the progress to make, the state to enter, the delay until the button appears, and
    // the state a tap leads to.
    struct Case {
        const char* label;
        std::function<void()> progressMade;
        StateBase* state;
        float delay;  // below 0: never shown
        StateBase* leadsTo;
    };
    // Progress only grows, so the rows run from none to more.
    const Case cases[] = {
        {"puzzle solving, no puzzle completed yet", [] {}, solving, -1, nullptr},
        {"puzzle selection, no planet completed yet", [] {}, puzzleSelect, -1, nullptr},
        {"puzzle solving after the first puzzle", [&] { progress->RegisterFirstPuzzleComplete(); }, solving, 1.0f, puzzleSelect},
        {"puzzle selection after the first planet", [&] { progress->RegisterPlanetCompleted("P"); }, puzzleSelect, 3.0f, planetSelect},
    };
    for (const Case& c : cases) {
        // Returning to the title between rows makes the next change a real entry, even though
        // puzzle solving and puzzle selection each occur twice.
        root->ChangeState(title);
        world.Step();
        // Progress has to be made before the state is entered, because the reaction to that entry
        // is what the row checks.
        c.progressMade();
        // Drops a "Show" left by an earlier row, which would otherwise spoil the checks that it
        // has not fired yet.
        Zoom()->newAnimator->ClearHistory();
        root->ChangeState(c.state);
        if (c.delay < 0) {
            // Four seconds outlast the longest delay in the table, 3 s, so a button that was
            // merely late would be caught.
            world.AdvanceSeconds(4.0f);
            EXPECT_FALSE(Zoom()->IsShown()) << c.label;
            EXPECT_FALSE(Fired(Zoom()->newAnimator.get(), "Show")) << c.label;
            continue;
        }
        // IsShown turns true on entry while the animator waits for the delay. For the row with 1.0
        // s, the trigger must be missing after 0.9 s and present after 1.1 s.
        EXPECT_TRUE(Zoom()->IsShown()) << c.label;
        world.AdvanceSeconds(c.delay - 0.1f);
        EXPECT_FALSE(Fired(Zoom()->newAnimator.get(), "Show")) << c.label;
        world.AdvanceSeconds(0.2f);
        EXPECT_TRUE(Fired(Zoom()->newAnimator.get(), "Show")) << c.label;
        // The tap goes one level up: from puzzle solving to puzzle selection, and from there to
        // planet selection.
        Zoom()->OnTap();
        EXPECT_EQ(root->GetCurrentState(), c.leadsTo) << c.label;
    }
}

TEST_F(LayoutWorld, PlanetSelectionBindsTheZoomButtonWhenItsCutSceneEnds) {
    root->ChangeState(planetSelect);
    world.AdvanceSeconds(1.0f);
    EXPECT_FALSE(Zoom()->IsShown()) << "nothing until the cut-scene binding runs";
    ASSERT_TRUE(planetSelect->OnCutSceneDone);
    // The test calls the binding itself where the end of the cut-scene would, so no cut-scene has
    // to play. The ASSERT above matters because calling an empty std::function throws.
    planetSelect->OnCutSceneDone();
    EXPECT_FALSE(Zoom()->IsShown()) << "no system completed and the galaxy never visited";

    // One pass through sun selection changes the answer although still no system is completed. The
    // binding must then be run again, since planet selection was entered anew.
    root->ChangeState(sunSelect);
    root->ChangeState(planetSelect);
    planetSelect->OnCutSceneDone();
    EXPECT_TRUE(Zoom()->IsShown()) << "the galaxy was visited in this run";
    Zoom()->OnTap();
    EXPECT_EQ(root->GetCurrentState(), sunSelect);
}

TEST_F(LayoutWorld, JamModeBindsItsExitAndJamCompleteLeavesTheButtonUnbound) {
    root->ChangeState(jam);
    EXPECT_TRUE(Zoom()->onTap) << "the jam state's exit";
    root->ChangeState(jamComplete);
    EXPECT_FALSE(Zoom()->onTap);
    // The button is shown by hand without a delay, so being hidden cannot be the reason why the
    // tap has no effect.
    Zoom()->Show(0);
    Zoom()->OnTap();
    EXPECT_EQ(root->GetCurrentState(), jamComplete) << "a tap does nothing until another state binds it";
}

TEST_F(LayoutWorld, TheRetryButtonIsBoundToRetryOnlyDuringPuzzleSolving) {
    root->ChangeState(puzzleSelect);
    // Puzzle solving has not been entered yet in this test, so the layout has no state to bind the
    // retry action to.
    landscape->SetRetryButtonActive(true, 0.0f);
    EXPECT_FALSE(landscape->retryButton->onTap) << "no puzzle-solving state: shown, but unbound";
    root->ChangeState(solving);
    EXPECT_EQ(landscape->PuzzleSolvingState(), solving);
    // IsShown and the binding are expected at once, without advancing the clock, although the call
    // asks for a delay of half a second.
    landscape->SetRetryButtonActive(true, 0.5f);
    EXPECT_TRUE(landscape->retryButton->IsShown());
    EXPECT_TRUE(landscape->retryButton->onTap);
    // Leaving must also clear the remembered state. If it stayed, a later SetRetryButtonActive
    // could bind retry outside a puzzle.
    root->ChangeState(puzzleSelect);
    EXPECT_EQ(landscape->PuzzleSolvingState(), nullptr);
    EXPECT_FALSE(landscape->retryButton->IsShown()) << "leaving puzzle solving hides retry";
}

TEST_F(LayoutWorld, ClosingTheSettingsMenuOnTheTitleSwitchesTheStartButtonBackOn) {
    ZephynUIButton* start = landscape->gameTitlePointer->startButtonMain.get();
    // The title is the state in which the start button has to return. Puzzle selection is the
    // counterexample: there the button stays off after the menu closes.
    for (StateBase* state : std::vector<StateBase*>{title, puzzleSelect}) {
        root->ChangeState(state);
        world.Step();
        landscape->ShowSettingsMenu();
        EXPECT_TRUE(landscape->SettingsMenuActive());
        EXPECT_TRUE(landscape->settingsPanel->IsShown());
        EXPECT_FALSE(start->gameObject()->activeSelf());
        landscape->HideSettingsMenu();
        EXPECT_FALSE(landscape->settingsPanel->IsShown());
        EXPECT_EQ(start->gameObject()->activeSelf(), state == title) << state->name();
        // Just past the half second after which the settings button returns.
        world.AdvanceSeconds(0.6f);
        EXPECT_TRUE(landscape->settingsButton->IsShown()) << "back 0.5 s after the menu closed";
    }
}

TEST_F(LayoutWorld, TheSafeAreaPanelMakesRoomForANotchEveryFrame) {
    RectTransform* safe = landscape->safeAreaPanel.get();
    // The inset is 1080 - 1000 = 80 pixels, above the 50 that UIHandler::HasNotch tolerates. The
    // panel loses 55 units of height and moves down by half of that, 27.5, which leaves its lower
    // edge in place if the pivot is centred.
    Screen::SetSafeArea(Rect(0, 0, 1920, 1000));
    world.StepFrames(2);
    EXPECT_EQ(safe->anchoredPosition(), Vector2(0, -27.5f));
    EXPECT_EQ(safe->sizeDelta(), Vector2(0, -55));
    // With the full height back, both values must return to zero. An adjustment added to the
    // previous one in each frame would not get there.
    Screen::SetSafeArea(Rect(0, 0, 1920, 1080));
    world.StepFrames(2);
    EXPECT_EQ(safe->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(safe->sizeDelta(), Vector2(0, 0));
}

TEST_F(LayoutWorld, ControllerLegendsShowAfterTheirDelayAndAPendingShowIsCancelledOnlyByTheNext) {
    ControllerMode();
    root->ChangeState(puzzleSelect);
    // The two steps bracket the delay: no legend after 0.4 s, and the legend of puzzle selection
    // after 0.6 s.
    world.AdvanceSeconds(0.4f);
    EXPECT_TRUE(LegendsUp().empty());
    world.AdvanceSeconds(0.2f);
    EXPECT_EQ(LegendsUp(), (std::vector<StateBase*>{puzzleSelect}));

    // Leaving within the delay: hidden at the exit, but the show of the state left still fires
    // when the next state schedules none.
    root->ChangeState(solving);
    // Puzzle solving is left after 0.2 s, before its legend is due. Jam complete schedules none,
    // so 0.7 s after that entry the legend of puzzle solving comes up although its state is gone.
    world.AdvanceSeconds(0.2f);
    root->ChangeState(jamComplete);
    EXPECT_TRUE(LegendsUp().empty());
    world.AdvanceSeconds(0.5f);
    EXPECT_EQ(LegendsUp(), (std::vector<StateBase*>{solving}));

    // The next state's own show replaces the pending one.
    root->ChangeState(solving);
    // The same early exit, now to a state with its own legend. After another 0.6 s both shows
    // would be due, but puzzle selection's has taken the place of the pending one.
    world.AdvanceSeconds(0.2f);
    root->ChangeState(puzzleSelect);
    world.AdvanceSeconds(0.6f);
    EXPECT_EQ(LegendsUp(), (std::vector<StateBase*>{puzzleSelect}));

    // Planet selection waits for its cut-scene binding, then shows its legend after 0.15 s.
    root->ChangeState(planetSelect);
    // A full second is longer than the ordinary legend delay, so the missing legend is due to the
    // binding that has not run, not to a short wait.
    world.AdvanceSeconds(1.0f);
    EXPECT_TRUE(LegendsUp().empty());
    planetSelect->OnCutSceneDone();
    world.AdvanceSeconds(0.2f);
    EXPECT_EQ(LegendsUp(), (std::vector<StateBase*>{planetSelect}));
}

TEST_F(LayoutWorld, ControllerLegendsAreMadeOnceSoBlockLinesSurviveALayoutSwitch) {
    ControllerMode();
    // Taken after the first switch to the controller layout. If a later switch made the panels
    // again, this number would grow or the line added next would be lost.
    const size_t made = controller->LegendPanels().size();
    controller->AddLegendItem({ButtonIconHandler::ControllerButtons::Y, {"Legend", "Switch"}});
    // Leaving controller mode on a wide desktop screen brings the landscape layout back, so the
    // controller layout is really out of use before it returns.
    XPlatInputTestAccess::ControllerMode(false);
    world.StepFrames(2);
    ASSERT_EQ(UIHandler::CurrentUI(), landscape);
    XPlatInputTestAccess::ControllerMode(true);
    world.StepFrames(2);
    EXPECT_EQ(controller->LegendPanels().size(), made);
    EXPECT_EQ(controller->LegendPanels()[0]->Items().size(), 1u) << "the block's line is still there";
}

TEST_F(LayoutWorld, TwoMessagesInOneDelayOpenTheBoxTwiceButOneCloseEndsIt) {
    UITutorialMessage* box = landscape->tutorialMessagePanel.get();
    int laterClosed = 0;
    tutorials->DisplayTutorialMessage(Message("Rotate"), 0, {});
    // The second request arrives while the first is still waiting for its delay.
    world.AdvanceSeconds(0.5f);
    tutorials->DisplayTutorialMessage(Message("Gold"), 0, [&] { ++laterClosed; });
    // Now 1.7 s have passed since the first request and 1.2 s since the second. A single message
    // is open 1.2 s after its request in the tests below, so both have come up by now.
    world.AdvanceSeconds(1.2f);
    EXPECT_TRUE(box->IsOpen());
    EXPECT_EQ(Attachments(box), 1) << "opened twice, attached once";

    // The second argument tells a press from a release. Passing false for the primary button must
    // leave the message open, while a press of Back closes it.
    box->OnControllerButton(XPlatButton::Primary, false);
    EXPECT_TRUE(TutorialHandler::IsDisplaying()) << "a release does not close";
    box->OnControllerButton(XPlatButton::Back, true);
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
    // The first request had an empty close action, so the count shows that the second one's action
    // ran, and ran once.
    EXPECT_EQ(laterClosed, 1) << "only the later close action is kept";
    EXPECT_EQ(Attachments(box), 0) << "no entry left to close a later message early";
}

TEST_F(LayoutWorld, ALayoutSwitchClosesTheOpenTutorialBox) {
    tutorials->DisplayTutorialMessage(Message("Rotate"), 0, {});
    world.AdvanceSeconds(1.2f);
    UITutorialMessage* box = landscape->tutorialMessagePanel.get();
    ASSERT_TRUE(box->IsOpen());
    // A portrait size makes the handler change layouts in the next frame, while the box of the
    // landscape layout is open.
    Screen::SetSize(1080, 1920);
    world.Step();
    ASSERT_EQ(UIHandler::CurrentUI(), handler->uiPortrait.get());
    EXPECT_FALSE(box->IsOpen());
    // The flag blocks input until a message is closed. If it outlived the box, no button would be
    // left to end the block.
    EXPECT_FALSE(TutorialHandler::IsDisplaying()) << "no flag left without a box to close it";
    EXPECT_EQ(Attachments(box), 0);
}

TEST_F(LayoutWorld, ATutorialRequestedBeforeASwitchOpensOnTheLayoutCurrentAtItsDelay) {
    tutorials->DisplayTutorialMessage(Message("Rotate"), 0, {});
    world.AdvanceSeconds(0.5f);
    // The switch falls between the request and the opening, so there is no open box yet for it to
    // close.
    Screen::SetSize(1080, 1920);
    world.Step();
    EXPECT_TRUE(TutorialHandler::IsDisplaying()) << "still pending";
    // Together with the first half second this makes 1.2 s since the request, enough for the
    // message to open.
    world.AdvanceSeconds(0.7f);
    // The handler holds its layouts by a more general type. The static cast is not checked at run
    // time and is right because SetUp put a UIGroupPointer there.
    auto* portrait = static_cast<UIGroupPointer*>(handler->uiPortrait.get());
    EXPECT_TRUE(portrait->tutorialMessagePanel->IsOpen());
    EXPECT_FALSE(landscape->tutorialMessagePanel->IsOpen());
}

TEST_F(LayoutWorld, ALayoutSwitchInTheSettingsStateMovesTheMenuToTheNewLayout) {
    root->ChangeState<StateSettings>();
    // The menu is opened on the landscape layout first, so the test can see it both arrive on the
    // new layout and leave the old one.
    landscape->ShowSettingsMenu();
    Screen::SetSize(1080, 1920);
    world.Step();
    auto* portrait = static_cast<UIGroupPointer*>(handler->uiPortrait.get());
    ASSERT_EQ(UIHandler::CurrentUI(), portrait);
    EXPECT_TRUE(portrait->SettingsMenuActive());
    EXPECT_TRUE(portrait->settingsPanel->IsShown());
    EXPECT_FALSE(landscape->SettingsMenuActive());
}

}  // namespace
