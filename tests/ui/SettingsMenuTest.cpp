// The settings menu: its heights and slides, the half second in which it ignores the gamepad's
// buttons, the stick's rules on the menu and on a page, Apply, and closing with a page open.
#include "ui/SettingsMenuFixture.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateSettings.h"

ZE_REGISTER(SettingsTest::ProbeSelector)

namespace SettingsTest {
namespace {

TEST_F(MenuWorld, HeightsFollowTheEntriesAndTheOpenPage) {
    MakeMenu();
    // The target height can be read before the menu is shown. It is 780 for the six entries, or
    // 130 apiece, and the controller row adds 120 to make 900.
    EXPECT_FLOAT_EQ(panel->GetPanelHeight(), 900.0f) << "six entries and the controller row";
    panel->isControllerMenu = false;
    EXPECT_FLOAT_EQ(panel->GetPanelHeight(), 780.0f);
    panel->isControllerMenu = true;

    panel->Show();
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "the menu grows from nothing";
    world.AdvanceSeconds(0.1f, 0.01f);
    EXPECT_GT(Height(), 0.0f);
    EXPECT_LT(Height(), 900.0f);
    // Together with the 0.1 s above this makes 0.4 s, well past the end of the tween, so the
    // height can be compared exactly.
    world.AdvanceSeconds(0.3f, 0.01f);
    EXPECT_FLOAT_EQ(Height(), 900.0f) << "a quarter-second tween";

    panel->ShowSection(SectionType::Graphics);
    EXPECT_EQ(panel->CurrentSection(), graphics);
    // The page's own height is (100 + 30) + (80 + 30) = 240. The panel adds 190 to it, which gives
    // the 430 expected below.
    EXPECT_FLOAT_EQ(graphics->CalculateHeight(), 240.0f);
    world.AdvanceSeconds(0.4f, 0.01f);
    EXPECT_FLOAT_EQ(Height(), 430.0f) << "(100 + 30) + (80 + 30) + 190";

    panel->CloseSection();
    world.AdvanceSeconds(0.4f, 0.01f);
    EXPECT_FLOAT_EQ(Height(), 900.0f);
    EXPECT_EQ(panel->CurrentSection(), nullptr);
}

TEST_F(MenuWorld, EntriesSlideInOneAfterAnotherAndOutWhenAPageOpens) {
    MakeMenu();
    panel->Show();
    // Holds the time at which each entry first moved; -1 means it has not moved yet, and it also
    // keeps a recorded time from being overwritten by later frames.
    std::vector<float> starts(entries.size(), -1.0f);
    const float opened = Time::time();
    // 120 frames of 0.005 s cover 0.6 s. The sixth entry starts 5 * 0.05 = 0.25 s after the first,
    // which leaves it 0.35 s to reach its place.
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(0.005f);
        for (size_t i = 0; i < entries.size(); ++i)
            if (starts[i] < 0 && entries[i]->Rectangle()->anchoredPosition().x > -kWidth) starts[i] = Time::time() - opened;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_GE(starts[i], 0.0f) << "entry " << i << " never moved";
        // A start is seen only at the end of a frame, so it can be off by one frame of 0.005 s;
        // the tolerance of 0.006 is just above that.
        EXPECT_NEAR(starts[i] - starts[0], 0.05f * static_cast<float>(i), 0.006f) << "entry " << i;
        EXPECT_EQ(entries[i]->Rectangle()->anchoredPosition(), entries[i]->InitialPosition()) << "entry " << i;
    }

    panel->ShowSection(SectionType::Audio);
    world.AdvanceSeconds(0.6f, 0.01f);
    for (UISettingSectionButton* entry : entries)
        EXPECT_FLOAT_EQ(entry->Rectangle()->anchoredPosition().x, -kWidth) << "out to the left";
    // The only selector of the Audio page. MakePage put it at -100 * 0, so its resting place is
    // the origin.
    ProbeSelector* probe = pageProbes[1][0];
    EXPECT_EQ(probe->Rectangle()->anchoredPosition(), Vector2(0, 0)) << "the page's selector slid in";
}

TEST_F(MenuWorld, ButtonsWaitHalfASecondAfterOpeningOrAfterAPageCloses) {
    MakeMenu();
    panel->Show();
    world.AdvanceSeconds(0.3f, 0.01f);
    Press(panel, XPlatButton::Primary);
    EXPECT_EQ(panel->CurrentSection(), nullptr) << "too soon after opening";
    // 0.3 + 0.25 = 0.55 s since Show, just past the half second. The same two waits are used again
    // after the page closes.
    world.AdvanceSeconds(0.25f, 0.01f);
    Press(panel, XPlatButton::Primary);
    ASSERT_EQ(panel->CurrentSection(), graphics) << "the first entry is selected";

    // Opening the page did not restart the count, and the page's own Primary is never held back.
    Press(graphics, XPlatButton::Primary);
    EXPECT_EQ(pageProbes[0][0]->taps, 1);
    // Back goes to the panel and not to the page. It is accepted because the wait is still counted
    // from Show, 0.55 s ago; closing the page then starts a new wait.
    Press(panel, XPlatButton::Back);
    EXPECT_EQ(panel->CurrentSection(), nullptr) << "Back closes the page";
    world.AdvanceSeconds(0.3f, 0.01f);
    Press(panel, XPlatButton::Primary);
    EXPECT_EQ(panel->CurrentSection(), nullptr) << "too soon after the page closed";
    world.AdvanceSeconds(0.25f, 0.01f);
    Press(panel, XPlatButton::Primary);
    EXPECT_EQ(panel->CurrentSection(), graphics);
}

TEST_F(MenuWorld, TheStickStepsTheMenuUpwardsAndThePageDownTheList) {
    MakeMenu();
    XPlatInputTestAccess::ControllerMode(true);
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    ASSERT_EQ(panel->CurrentSelectionIndex(), 0);

    // The rows run in order on one menu, so each starts from the selection and the step time the
    // row before left behind. waitSeconds passes before the push.
    struct Case {
        const char* label;
        Vector2 direction;
        float waitSeconds;
        int expected;
    };
    // From 0, up goes to 5. The push 0.1 s later is refused, and the next comes 0.1 + 0.15 = 0.25
    // s after the accepted step and moves to 4. That also shows that a refused push does not
    // restart the wait, since 0.15 s alone would be too short.
    const Case menu[] = {
        {"up on the first entry wraps to the last", {0, 1}, 0.0f, 5},
        {"a second step within 0.2 s is refused", {0, 1}, 0.1f, 5},
        {"after 0.2 s it steps again", {0, 1}, 0.15f, 4},
        {"down steps back", {0, -1}, 0.25f, 5},
        {"a push of 0.1 is too small", {0, 0.1f}, 0.25f, 5},
        {"sideways does nothing", {1, 0}, 0.25f, 5},
    };
    for (const Case& c : menu) {
        world.AdvanceSeconds(c.waitSeconds, 0.01f);
        Stick(panel, c.direction);
        EXPECT_EQ(panel->CurrentSelectionIndex(), c.expected) << c.label;
    }
    EXPECT_EQ(entries[5]->buttonText->color, Color::black) << "the selected entry reads black on white";
    EXPECT_EQ(entries[0]->buttonText->color, Color::white);

    world.AdvanceSeconds(0.25f, 0.01f);
    // The page is opened by a direct call because the selected entry is now Quit, and pressing
    // Primary would not lead to Graphics.
    panel->ShowSection(SectionType::Graphics);
    std::vector<ProbeSelector*>& probes = pageProbes[0];
    ASSERT_TRUE(probes[0]->selected);
    world.AdvanceSeconds(0.25f, 0.01f);
    Stick(graphics, {0, 1});
    EXPECT_EQ(graphics->CurrentSelectionIndex(), 1) << "up on the first page item selects the second";
    EXPECT_TRUE(probes[1]->selected);
    EXPECT_FALSE(probes[0]->selected);
    // The index is saved rather than written out, since what matters is that it does not change
    // while the page has the stick.
    const int menuIndex = panel->CurrentSelectionIndex();
    world.AdvanceSeconds(0.25f, 0.01f);
    Stick(panel, {0, 1});
    EXPECT_EQ(panel->CurrentSelectionIndex(), menuIndex) << "the menu's stick rests while a page is open";

    // Sideways is paced by the item, not by the page: a held stick reaches it every frame, even
    // right after a step up or down (which the page paces).
    world.AdvanceSeconds(0.25f, 0.01f);
    // The three pushes are 0.01 s apart and all arrive. The selector is given a whole step of 1,
    // not the 0.6 of the stick.
    for (int frame = 0; frame < 3; ++frame) {
        Stick(graphics, {0.6f, 0});
        world.Step(0.01f);
    }
    EXPECT_EQ(probes[1]->sideways, (std::vector<int>{1, 1, 1}));
    Stick(graphics, {0.4f, 0});
    EXPECT_EQ(probes[1]->sideways.size(), 3u) << "0.5 or less is no push";
}

TEST_F(MenuWorld, APageOpensWithApplyGreyedAndApplyAppliesEveryOneOfItsSelectors) {
    MakeMenu();
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    panel->ShowSection(SectionType::Graphics);
    UISettingSectionButton* apply = graphics->applyButton.get();
    EXPECT_FALSE(apply->uiButton->IsButtonActive()) << "greyed at first";

    std::vector<ProbeSelector*>& probes = pageProbes[0];
    // Only the second selector is changed, yet the first must be applied too: Apply works on the
    // whole page, not just on the dirty ones.
    probes[1]->Change();
    EXPECT_TRUE(apply->uiButton->IsButtonActive());
    EXPECT_TRUE(world.logs().Contains("set dirty"));

    // An open dropdown holds Apply (the page reads it in its own step, which may come first).
    probes[0]->suspend = true;
    world.StepFrames(2, 0.01f);
    // Calls the handler directly, so it is the page itself that has to refuse while a selector
    // suspends input, whatever the button looks like.
    graphics->OnTapApply();
    EXPECT_EQ(probes[0]->applied, 0);
    // Releasing the selector needs the same two frames as suspending it, because the flag again
    // travels through the probe's Update.
    probes[0]->suspend = false;
    world.StepFrames(2, 0.01f);
    graphics->OnTapApply();
    EXPECT_EQ(probes[0]->applied, 1);
    EXPECT_EQ(probes[1]->applied, 1);
    EXPECT_FALSE(apply->uiButton->IsButtonActive()) << "greyed again";

    // Leaving a page without a Back entry applies nothing; leaving one with it applies everything.
    panel->CloseSection();
    // Graphics was made without withBack, so the count stays at the 1 left by the Apply above.
    EXPECT_EQ(probes[0]->applied, 1);
    // Audio was made with withBack and its probe is never changed here, so a count of 1 can come
    // only from closing the page.
    panel->ShowSection(SectionType::Audio);
    panel->CloseSection();
    EXPECT_EQ(pageProbes[1][0]->applied, 1) << "left through its Back entry, changed or not";
}

TEST_F(MenuWorld, TheBackEntryOfAPageIsItsLastItemAndClosesIt) {
    MakeMenu();
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    panel->ShowSection(SectionType::Audio);
    // The Apply button that MakePage also made is not counted among the selectable items.
    ASSERT_EQ(audio->SelectableCount(), 2u) << "one selector, then Back";
    // Lets time pass after the page opens, so the push is not refused for coming too soon. One
    // step from the selector then lands on Back, and Primary activates it.
    world.AdvanceSeconds(0.25f, 0.01f);
    Stick(audio, {0, 1});
    Press(audio, XPlatButton::Primary);
    EXPECT_EQ(panel->CurrentSection(), nullptr);
    EXPECT_FALSE(audio->IsShown());
}

TEST_F(MenuWorld, ClosingTheMenuClosesItsPageAndNeitherListensWhileOff) {
    MakeMenu();
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    panel->ShowSection(SectionType::Graphics);
    // One frame is enough, as Attached also accepts a receiver that is still pending.
    world.Step(0.01f);
    ASSERT_TRUE(Attached(panel));
    ASSERT_TRUE(Attached(graphics));

    // Hiding has two stages. The page closes and both receivers are detached before the call
    // returns, while the panel shrinks over the following frames and goes inactive at the end.
    panel->Hide(false);
    EXPECT_FALSE(graphics->IsShown()) << "the open page closes with the menu";
    EXPECT_FALSE(Attached(graphics));
    EXPECT_FALSE(Attached(panel));
    world.AdvanceSeconds(0.4f, 0.01f);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    // A menu switched off with its layout stops listening too.
    panel->Show();
    panel->ShowSection(SectionType::Graphics);
    world.Step(0.01f);
    // Switches the object off directly instead of calling Hide, so detaching has to follow from
    // the object going inactive. A frame passes before it is checked.
    panel->gameObject()->SetActive(false);
    world.Step(0.01f);
    EXPECT_FALSE(Attached(panel));
    EXPECT_FALSE(Attached(graphics));
}

TEST_F(MenuWorld, AHiddenQuitEntryIsLeftOutOfTheStick) {
    MakeMenu();
    // Set before Show, after which the entry's object is found inactive.
    panel->showQuitButton = false;
    XPlatInputTestAccess::ControllerMode(true);
    panel->Show();
    EXPECT_FALSE(entries.back()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->GetPanelHeight(), 900.0f) << "it still counts in the height";
    world.AdvanceSeconds(0.6f, 0.01f);
    Stick(panel, {0, 1});
    // Five entries are left to step through, so up from 0 wraps to 4, which is Credits. Primary
    // there must not request a quit, as it would if the hidden entry were still reachable.
    EXPECT_EQ(panel->CurrentSelectionIndex(), 4) << "up from the first wraps to the last shown entry";
    Press(panel, XPlatButton::Primary);
    EXPECT_FALSE(Application::quitRequested());

    // Closing a page brings the entries back, and the hidden one must not return with them.
    panel->ShowSection(SectionType::Graphics);
    panel->CloseSection();
    EXPECT_FALSE(entries.back()->gameObject()->activeSelf()) << "and stays hidden after a page";
}

TEST_F(MenuWorld, EmptyMenusAndPagesTakeTheStickWithoutFault) {
    MakeMenu(false);
    // MakeMenu(false) still makes the six entries; clearing the list leaves the panel with nothing
    // to select although their objects remain in the world.
    panel->sectionButtons.clear();
    GameObject* go = world.Create("Empty page", panel->transform());
    Rect(go, {kWidth, 100});
    // This page has no selectors and its button references are left unset, so showApplyButton is
    // turned off before it opens.
    auto* empty = go->AddComponent<UISettingsSection>();
    empty->sectionType = SectionType::Other;
    empty->showApplyButton = false;
    panel->sections.emplace_back(empty);
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    Stick(panel, {0, 1});
    Press(panel, XPlatButton::Primary);
    panel->ShowSection(SectionType::Other);
    world.AdvanceSeconds(0.3f, 0.01f);
    // A diagonal push tries the vertical step and the sideways change in one call.
    Stick(empty, {1, 1});
    Press(empty, XPlatButton::Primary);
    // With nothing to select, both indexes stay at 0 instead of wrapping to a negative or last
    // index.
    EXPECT_EQ(panel->CurrentSelectionIndex(), 0);
    EXPECT_EQ(empty->CurrentSelectionIndex(), 0);
}

TEST_F(MenuWorld, BackClosesThePageFirstAndThenLeavesTheSettingsForTheViewTheyCameFrom) {
    // The states are put under the root before it gets its GameHandler, so they are in place when
    // the step below starts it up.
    GameObject* rootObject = world.Create("GameHandler");
    world.Create("StateGameTitle", rootObject->transform())->AddComponent<StateGameTitle>();
    world.Create("StateSettings", rootObject->transform())->AddComponent<StateSettings>();
    auto* root = rootObject->AddComponent<GameHandler>();
    world.Step();  // the root's own start-up
    // The title is entered first so that the settings have a view to return to; that is the state
    // expected at the end.
    root->ChangeState<StateGameTitle>();
    root->ChangeState<StateSettings>();
    MakeMenu();
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    panel->ShowSection(SectionType::Graphics);
    world.AdvanceSeconds(0.1f, 0.01f);
    ASSERT_EQ(root->GetCurrentState(), root->GetStateOfType<StateSettings>());

    Press(panel, XPlatButton::Back);
    EXPECT_EQ(panel->CurrentSection(), nullptr);
    EXPECT_EQ(root->GetCurrentState(), root->GetStateOfType<StateSettings>()) << "the first Back only closes the page";
    // Closing the page starts the half-second wait again, so a second Back sent at once would be
    // ignored.
    world.AdvanceSeconds(0.6f, 0.01f);
    Press(panel, XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), root->GetStateOfType<StateGameTitle>());

    // The Settings button closes an open page and leaves in one press.
    root->ChangeState<StateSettings>();
    panel->Show();
    world.AdvanceSeconds(0.6f, 0.01f);
    panel->ShowSection(SectionType::Audio);
    Press(panel, XPlatButton::Settings);
    EXPECT_EQ(panel->CurrentSection(), nullptr);
    EXPECT_EQ(root->GetCurrentState(), root->GetStateOfType<StateGameTitle>());
}

TEST_F(MenuWorld, QuitEndsTheGameAndCreditsLogWithoutALayout) {
    MakeMenu();
    panel->Show();
    // Credits and Quit have no page in this menu; ShowSection acts on the type itself. It is a
    // direct call, so the wait after opening does not apply. Credits goes first, while the quit
    // flag can still be seen to be false.
    panel->ShowSection(SectionType::Credits);
    EXPECT_TRUE(world.logs().Contains("show credits"));
    EXPECT_FALSE(Application::quitRequested());
    panel->ShowSection(SectionType::Quit);
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace SettingsTest
