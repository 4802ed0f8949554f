// The corner buttons of the touch layouts: when each counts as shown, what a press does during and
// after its show delay, and the record-crate button's wait for the first completed planet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StateSettings.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/UIRecordCrateButton.h"
#include "ui/UIRetryButton.h"
#include "ui/UISettingsButton.h"
#include "ui/UIZoomButton.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::UI;

namespace {

// Puts each corner button on a bare object under a small GameHandler and presses it by calling its
// handlers directly, with no touch or screen involved. The visible side is read from the
// Animator's trigger history, the logical side from the buttons' own flags, and the tests pin down
// where the two differ during a show delay. The save cache is cleared before and after each test,
// so completed planets do not carry over to the next.
class CornerButtons : public Testing::WorldTest {
protected:
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        progress = world.Create("Progress")->AddComponent<ProgressHandler>();
        GameObject* go = world.Create("GameHandler");
        title = world.Create("Title", go->transform())->AddComponent<StateGameTitle>();
        world.Create("Settings", go->transform())->AddComponent<StateSettings>();
        crate = world.Create("Crate", go->transform())->AddComponent<StateRecordCrate>();
        // Added once its state children exist, so they are there when it wakes; the title is then
        // the state every test starts from.
        root = go->AddComponent<GameHandler>();
        root->ChangeState(title);
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // The plain button goes on first, so the corner button finds it on its object. A caller sets
    // the public fields next and then steps the world before using it.
    template <class T>
    T* Button(const char* name) {
        GameObject* go = world.Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<ZephynUIButton>();
        return go->AddComponent<T>();
    }
    // The triggers in the order they were fired; a list of exact length also shows that nothing
    // fired twice.
    static std::vector<std::string> Triggers(Animator* a) { return a->triggerHistory(); }

    ProgressHandler* progress = nullptr;
    GameHandler* root = nullptr;
    StateGameTitle* title = nullptr;
    StateRecordCrate* crate = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(CornerButtons, TheZoomButtonCountsAsShownFromTheCallAndRunsOnlyItsLatestBinding) {
    auto* zoom = Button<UIZoomButton>("Zoom");
    zoom->newAnimator = zoom->gameObject()->AddComponent<Animator>();
    // This frame lets the components start, after which the plain button's onTapDown leads to the
    // corner button.
    world.Step();
    int first = 0, second = 0;
    zoom->onTap = [&] { ++first; };
    zoom->GetComponent<ZephynUIButton>()->onTapDown();
    EXPECT_EQ(first, 0) << "hidden: a press does nothing";

    zoom->Show(0.5f);
    EXPECT_TRUE(zoom->IsShown());
    zoom->GetComponent<ZephynUIButton>()->onTapDown();
    EXPECT_EQ(first, 1) << "shown from the call: a press in the delay runs the action";
    zoom->onTap = [&] { ++second; };
    zoom->OnTap();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "a binding replaces the one before";
    // The animation alone waits: the press above already counted at 0 s, while the trigger fires
    // once at 0.5 s.
    world.AdvanceSeconds(0.6f);
    EXPECT_EQ(Triggers(zoom->newAnimator.get()), (Lines{"Show"}));

    // The button is still shown here, so it is the missing binding, not the hidden state, that is
    // put to the test.
    zoom->onTap = nullptr;
    zoom->OnTap();
    EXPECT_EQ(second, 1) << "no binding: nothing";
}

TEST_F(CornerButtons, AZoomHideWithinTheShowDelayLeavesTheButtonHidden) {
    auto* zoom = Button<UIZoomButton>("Zoom");
    zoom->newAnimator = zoom->gameObject()->AddComponent<Animator>();
    world.Step();
    zoom->Show(1.0f);
    world.AdvanceSeconds(0.3f);
    zoom->Hide();
    // Ends 1.8 s after the show was asked for, well past its 1 s delay, so a show that was still
    // pending would have left its trigger.
    world.AdvanceSeconds(1.5f);
    EXPECT_FALSE(zoom->IsShown());
    EXPECT_EQ(Triggers(zoom->newAnimator.get()), (Lines{"Hide"}));
    // A later show replaces a pending one: only the second fires.
    zoom->Show(1.0f);
    world.AdvanceSeconds(0.5f);
    zoom->Show(1.0f);
    // Now 1.2 s after the first call but 0.7 s after the second. The first would have fired by now
    // had it not been replaced; the last 0.5 s bring the second to 1.2 s.
    world.AdvanceSeconds(0.7f);
    EXPECT_EQ(Triggers(zoom->newAnimator.get()), (Lines{"Hide"}));
    world.AdvanceSeconds(0.5f);
    EXPECT_EQ(Triggers(zoom->newAnimator.get()), (Lines{"Hide", "Show"}));
}

TEST_F(CornerButtons, TheRetryButtonIgnoresPressesUntilItsDelayHasPassed) {
    auto* retry = Button<UIRetryButton>("Retry");
    retry->animator = retry->gameObject()->AddComponent<Animator>();
    // Has to be set before the first step, in which the button hides itself and switches its press
    // off.
    retry->startHidden = true;
    world.Step();
    ZephynUIButton* button = retry->GetComponent<ZephynUIButton>();
    EXPECT_FALSE(button->IsButtonActive()) << "starts hidden and inactive";
    EXPECT_EQ(Triggers(retry->animator.get()), (Lines{"Hide"}));

    retry->Show(0.5f);
    // Two separate flags: IsShown turns true with the call, while IsButtonActive follows only when
    // the delay is over.
    EXPECT_TRUE(retry->IsShown());
    EXPECT_FALSE(button->IsButtonActive()) << "the underlying button waits for the delay";
    world.AdvanceSeconds(0.6f);
    EXPECT_TRUE(button->IsButtonActive());
    EXPECT_EQ(Triggers(retry->animator.get()), (Lines{"Hide", "Show"}));
    int taps = 0;
    retry->onTap = [&] { ++taps; };
    button->onTapDown();
    EXPECT_EQ(taps, 1);

    retry->Show(0.5f);
    // Hidden in the same frame as the show. One second later the history has gained just a Hide,
    // and the press is off.
    retry->Hide();
    world.AdvanceSeconds(1.0f);
    EXPECT_FALSE(button->IsButtonActive()) << "a hide stops the pending show";
    EXPECT_EQ(Triggers(retry->animator.get()), (Lines{"Hide", "Show", "Hide"}));
}

TEST_F(CornerButtons, TheSettingsButtonLeadsToTheSettingsOnceItsDelayHasPassed) {
    auto* settings = Button<UISettingsButton>("Settings");
    settings->animator = settings->gameObject()->AddComponent<Animator>();
    settings->canvasGroup = settings->gameObject()->AddComponent<CanvasGroup>();
    world.Step();
    int taps = 0;
    // Looks at the current state from inside the callback, the only moment at which the order of
    // callback and state change can be seen.
    settings->onTap = [&] {
        ++taps;
        EXPECT_FALSE(root->GetCurrentState()->IsA<StateSettings>()) << "onTap runs before the change";
    };
    // Hiding first turns raycasts off, so that Show can be seen turning them back on at once,
    // ahead of the delay.
    settings->Hide();
    EXPECT_FALSE(settings->canvasGroup->blocksRaycasts);
    settings->Show(1.0f);
    EXPECT_TRUE(settings->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(settings->IsShown()) << "shown only after the delay";
    // Unlike the zoom button, this one ignores a press during the delay: neither the callback nor
    // the state change happens.
    settings->GetComponent<ZephynUIButton>()->onTapDown();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(root->GetCurrentState(), title);
    world.AdvanceSeconds(1.1f);
    EXPECT_TRUE(settings->IsShown());
    settings->GetComponent<ZephynUIButton>()->onTapDown();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(root->GetCurrentState()->IsA<StateSettings>());
}

TEST_F(CornerButtons, TheCrateButtonWaitsForTheFirstCompletedPlanet) {
    auto* crateButton = Button<UIRecordCrateButton>("Crate");
    crateButton->uiButton = crateButton->GetComponent<ZephynUIButton>();
    crateButton->animator = crateButton->gameObject()->AddComponent<Animator>();
    world.Step();
    // Zero delay and a frame to act in, so the empty history is due to the missing planet and not
    // to a show still waiting.
    crateButton->Show(0.0f);
    world.Step();
    EXPECT_FALSE(crateButton->IsActive());
    EXPECT_TRUE(Triggers(crateButton->animator.get()).empty()) << "nothing at all before a planet";
    EXPECT_FALSE(crateButton->uiButton->onTapUp);

    progress->RegisterPlanetCompleted("P0");
    crateButton->Show(0.25f);
    // Active from the call; the trigger follows 0.25 s later. This button acts on release, so it
    // binds onTapUp where the others use onTapDown.
    EXPECT_TRUE(crateButton->IsActive());
    world.AdvanceSeconds(0.3f);
    EXPECT_EQ(Triggers(crateButton->animator.get()), (Lines{"Show"}));
    ASSERT_TRUE(crateButton->uiButton->onTapUp);
    crateButton->uiButton->onTapUp();
    EXPECT_EQ(root->GetCurrentState(), crate);
    EXPECT_EQ(crate->PreviousState(), title) << "the crate returns where it was opened";

    // Back to the title first, or the check that the release does nothing could not tell a second
    // opening from the first.
    root->ChangeState(title);
    crateButton->Hide(true);
    // Calls the handler itself, so the refusal has to come from the button's own active check.
    crateButton->OnTapUp();
    EXPECT_EQ(root->GetCurrentState(), title) << "inactive: a release does nothing";
    EXPECT_EQ(Triggers(crateButton->animator.get()), (Lines{"Show", "Hide"}));
}

}  // namespace
