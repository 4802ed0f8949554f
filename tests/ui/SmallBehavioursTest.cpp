// The title screens, the small behaviours the scenes attach to UI objects, and the panels no
// other code calls: slides and their delays on simulated time, sounds counted by a listening cue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/content/ScriptableObject.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ButtonHoldable.h"
#include "ui/TextWriteSound.h"
#include "ui/UIGameTitleController.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/UIGotoJamPrompt.h"
#include "ui/UIPlanetPanel.h"
#include "ui/UITitleScreenColorRandomizer.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::UI;

namespace {

// A sound event that only counts how often it was asked to play.
class CountingEvent : public AudioSystem::AudioBaseEvent {
    ZE_OBJECT(CountingEvent, "Tests.CountingEvent", AudioSystem::AudioBaseEvent)

public:
    // Returns null because nothing is really played; the count is the whole effect.
    Holder* OnPlay(AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++plays;
        return nullptr;
    }
    std::vector<Holder*> OnStop(AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++stops;
        return {};
    }
    int plays = 0;
    int stops = 0;
};

class Small : public Testing::WorldTest {
protected:
    // The screen size is fixed because the controller prompt starts one screen height, here 1080,
    // below its place.
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    }
    // Screen size and platform profile are set through static calls and would outlast the test, so
    // both are put back for the tests that follow.
    void TearDown() override {
        Screen::Reset();
        Platform::SetProfile(PlatformProfile::Desktop);
    }
    // Makes a cue with a single counting event and hands that event back through counter, so its
    // counts are the number of times the cue was played and stopped.
    AudioSystem::AudioEventTrigger* Cue(CountingEvent*& counter) {
        auto* cue = ScriptableObject::CreateInstance<AudioSystem::AudioEventTrigger>();
        counter = ScriptableObject::CreateInstance<CountingEvent>();
        cue->playEvents.emplace_back(counter);
        return cue;
    }
    RectTransform* Rect(const char* name, Transform* parent, Vector2 position, Vector2 size = {200, 80}) {
        GameObject* go = world.Create(name, parent);
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
};

TEST_F(Small, TheTouchTitleBringsItsButtonInLateTheFirstTimeAndAtOnceAfterwards) {
    // Runs the whole scenario for both kinds of menu, which differ in the first delay. Each round
    // builds its own canvas and destroys it at the end.
    for (bool mobile : {true, false}) {
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<RectTransform>()->SetSizeDelta({1920, 1080});
        RectTransform* panel = Rect("Title", canvas->transform(), {0, 0}, {1920, 1080});
        auto* title = panel->gameObject()->AddComponent<UIGameTitlePointer>();
        title->isMobileMenu = mobile;
        RectTransform* start = Rect("Start", panel->transform(), {0, -200});
        title->startButtonMain = start->gameObject()->AddComponent<ZephynUIButton>();
        GameObject* logo = world.Create("Logo", panel->transform());
        title->logoAnimator = logo->AddComponent<Animator>();
        title->Init();
        // The button was placed at -200, so it rests at -200 - 40 = -240 and starts half of the
        // title's 1080 lower, at -780.
        const Vector2 rest(0, -240), below(0, -240 - 540);
        EXPECT_EQ(title->ButtonMainScreenPosition(), rest) << "40 units under its authored place";
        EXPECT_EQ(title->ButtonMainStartPosition(), below) << "half the title's height lower";

        const float delay = mobile ? 1.5f : 3.25f;
        title->Show();
        // Stops 0.05 s short of the delay, when the logo has been triggered but the button has not
        // moved yet.
        world.AdvanceSeconds(delay - 0.05f, 0.025f);
        EXPECT_EQ(start->anchoredPosition(), below) << mobile;
        EXPECT_EQ(title->logoAnimator->triggerHistory(), (std::vector<std::string>{"AnimateIn"}));
        // The first 0.05 s uses up the rest of the delay and the remaining 0.3 s covers the slide.
        world.AdvanceSeconds(0.3f + 0.05f, 0.025f);
        EXPECT_EQ(start->anchoredPosition(), rest) << mobile;

        title->Hide();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        title->Show();
        // Just the time of the slide, with no delay added. The logo gets a different trigger this
        // time, so the history grows by LogoIdle and not by a second AnimateIn.
        world.AdvanceSeconds(0.3f, 0.025f);
        EXPECT_EQ(start->anchoredPosition(), rest) << "a later show slides the button in at once";
        EXPECT_EQ(title->logoAnimator->triggerHistory(), (std::vector<std::string>{"AnimateIn", "LogoIdle"}));
        title->Init();
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "a second Init only hides";
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(Small, TheControllerPromptSlidesUpFromAScreenHeightBelow) {
    GameObject* go = world.Create("Title");
    go->AddComponent<RectTransform>();
    auto* title = go->AddComponent<UIGameTitleController>();
    RectTransform* prompt = Rect("Prompt", go->transform(), {0, -260});
    title->buttonRect = prompt;
    title->Init();
    title->ShowFromPointer();
    // The start is -260 - 1080 = -1340, already in place when ShowFromPointer returns and before
    // any frame has run.
    EXPECT_EQ(prompt->anchoredPosition(), Vector2(0, -260 - 1080));
    // At 0.25 s the prompt is strictly between its two places; the next wait brings the total to
    // 0.55 s, by which time it has arrived.
    world.AdvanceSeconds(0.25f, 0.025f);
    EXPECT_GT(prompt->anchoredPosition().y, -260 - 1080.0f);
    EXPECT_LT(prompt->anchoredPosition().y, -260.0f);
    world.AdvanceSeconds(0.3f, 0.025f);
    EXPECT_EQ(prompt->anchoredPosition(), Vector2(0, -260));
    EXPECT_EQ(world.logs().Count("show from pointer"), 1);
    EXPECT_TRUE(title->DidPlayAnimation()) << "the intro never plays after a switch from touch";
}

TEST_F(Small, TheColourRandomizerWalksAShuffledListOfPairs) {
    auto* randomizer = world.Create("Title letters")->AddComponent<UITitleScreenColorRandomizer>();
    // An empty list is reported in the log and the call returns normally.
    randomizer->Randomize();
    EXPECT_EQ(world.logs().Count("UITitleScreenColorRandomizer: no colour pairs to choose from"), 1);

    GameObject* go = world.Create("Title letters 2");
    auto* letter = go->AddComponent<Image>();
    auto* colours = go->AddComponent<UITitleScreenColorRandomizer>();
    colours->letterRenderers.emplace_back(letter);
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    colours->colorPairs = {{red, blue}};
    world.Step();
    for (int i = 0; i < 3; ++i) {
        colours->TriggerEvent();
        EXPECT_EQ(colours->CurrentColorPairIndex(), 0) << "one pair: every call reshuffles and reuses it";
        // The letter takes the first colour of the pair, red, and never the blue one.
        EXPECT_EQ(letter->color, red);
    }
}

TEST_F(Small, CharacterSoundsAreNeverCloserThanTheirMinimumDelay) {
    GameObject* go = world.Create("Header");
    go->AddComponent<RectTransform>();
    go->AddComponent<Text>();
    auto* typer = go->AddComponent<TextTyper>();
    typer->charactersPerSecond = 20;  // a character every 0.05 s
    auto* sound = go->AddComponent<TextWriteSound>();
    CountingEvent *loop = nullptr, *tick = nullptr;
    sound->writeEvent = Cue(loop);
    sound->characterEvent = Cue(tick);
    world.Step();
    typer->ShowText("abcdefgh");
    // Ten frames of 0.05 s. The eight characters need 0.4 s, so the text is complete and the loop
    // stopped before the checks.
    world.AdvanceSeconds(0.5f, 0.05f);
    EXPECT_EQ(loop->plays, 1);
    EXPECT_EQ(loop->stops, 1) << "the loop stops when the text is shown";
    // After a tick the next character comes 0.05 s later, too soon for 0.07, and the one after
    // that at 0.10 s is allowed. Every second character ticks: the first, third, fifth and
    // seventh.
    EXPECT_EQ(tick->plays, 4) << "eight characters 0.05 s apart, a tick at most every 0.07 s";
}

TEST_F(Small, AHoldableButtonAnswersOnlyTheFingerThatPressedIt) {
    auto* hold = world.Create("Hold")->AddComponent<ButtonHoldable>();
    std::vector<bool> states;
    // Records each report, so the number of calls can be checked as well as the value.
    hold->onButtonState = [&](bool s) { states.push_back(s); };
    hold->MultiTapEnd(3, {0, 0});
    EXPECT_TRUE(states.empty()) << "not the finger held (0 at the start)";
    // Finger 0 matches the starting index, so the release is reported as false and the index
    // becomes -1. The same release again no longer matches and adds nothing to the list.
    hold->MultiTapEnd(0, {0, 0});
    EXPECT_EQ(states, (std::vector<bool>{false}));
    EXPECT_EQ(hold->PointerIndex(), -1);
    hold->MultiTapEnd(0, {0, 0});
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(Small, TheGotoJamPromptWaitsBelowItsPlaceThenSlidesIn) {
    RectTransform* rect = Rect("Prompt", nullptr, {0, 100});
    auto* prompt = rect->gameObject()->AddComponent<UIGotoJamPrompt>();
    world.Step();
    prompt->Show(1.0f);
    // Just short of the 1 s delay, the prompt waits at 100 - 600 = -500.
    world.AdvanceSeconds(0.95f, 0.025f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, -500));
    // Brings the total to 1.55 s: the last 0.05 s of the delay and then more than the slide needs.
    world.AdvanceSeconds(0.6f, 0.025f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 100));
    // Hide(false) switches the object off at once; no frame is stepped before the check.
    prompt->Hide(false);
    EXPECT_FALSE(rect->gameObject()->activeSelf());
}

TEST_F(Small, ThePlanetPanelShowsOnceUntilHidden) {
    GameObject* go = world.Create("Planet panel");
    auto* panel = go->AddComponent<UIPlanetPanel>();
    panel->uiPlanetProgress = world.Create("Row", go->transform())->AddComponent<UIPlanetProgress>();
    panel->Init();
    EXPECT_TRUE(panel->IsHidden());
    panel->Hide();
    EXPECT_TRUE(panel->IsHidden()) << "hiding a hidden panel does nothing";
    panel->Show();
    // The second Show must leave the panel as it is, so that a single Hide is still enough to
    // switch it off.
    panel->Show();
    EXPECT_FALSE(panel->IsHidden());
    EXPECT_TRUE(go->activeSelf());
    panel->Hide();
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
