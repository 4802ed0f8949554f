// The galaxy view, the sun close-up and the locked prompt on simulated time: taps against drags,
// the tap radius, inertia and the ease-back, the controller cursor and its cone, the button gates,
// the ambiences, the close-up's tap reach, pinch and load, and the prompt's guard.
#include <gtest/gtest.h>

#include <cmath>

#include "FlowStatesWorld.h"
#include "engine/core/Time.h"
#include "engine/testing/Headless.h"
#include "foundation/input/InputHandler.h"
#include "engine/ui/Text.h"
#include "world/OrbitSun.h"
#include "world/SunSystem.h"

using namespace Engine;
using namespace FlowStatesTest;

namespace {

class SunSelection : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        progress->RegisterFirstPlayComplete();
        sunSelect->spaceAmbientTrigger = MakeCue("Space");
        root->SetCurrentGalaxy(mainGalaxy);
        root->ChangeState<Zephyn::StateSunSelect>();
        for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
        ASSERT_FALSE(sunSelect->IsDoingCutScene());
        // The first sun is shown open, and can be picked, 2.5 s after the suns came in.
        world.AdvanceSeconds(2.6f);
        ASSERT_TRUE(Sun(0)->IsSelectable());
        Spread();
    }
    // The galaxy again with the first system completed: every sun is shown open (and can be
    // picked) after 5 s, the last (waiting for the second and third systems) still locked.
    void ReenterWithFirstSystemDone() {
        Complete(systems[0]);
        root->ChangeState<Zephyn::StateGameTitle>();
        root->ChangeState<Zephyn::StateSunSelect>();
        for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
        world.AdvanceSeconds(6.5f);
        ASSERT_TRUE(Sun(3)->IsSelectable());
        ASSERT_FALSE(Sun(3)->IsUnlocked());
        Spread();
    }
    // The game camera's screen pixels of a sun's holder; the holders stay where they are put until a
    // frame moves them.
    void PlaceSun(size_t i, Vector2 pixels) {
        Holder(i)->transform()->SetPosition(camera->ScreenToWorldPoint(Vector3(pixels.x, pixels.y, 100.0f)));
    }
    // Sun 0 (open) in the middle, the others far apart.
    void Spread() {
        PlaceSun(0, {960, 540});
        PlaceSun(1, {300, 200});
        PlaceSun(2, {1600, 200});
        PlaceSun(3, {300, 900});
    }
    void Tap(Vector2 from, Vector2 to) {
        sunSelect->TapStart(from);
        sunSelect->TapUpdate(Vector2((from.x + to.x) * 0.5f + 400.0f, from.y));
        sunSelect->TapEnd(to);
    }
};

struct TapCase {
    const char* name;
    Vector2 from;
    Vector2 to;
    bool picks;
};

class SunTap : public SunSelection, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SunTap, PicksTheSunUnderAShortTapOnly) {
    const TapCase& c = GetParam();
    Tap(c.from, c.to);
    if (c.picks) {
        EXPECT_EQ(Current(), sunInfo);
        EXPECT_EQ(galaxy->CurrentSun(), Sun(0));
    } else {
        EXPECT_EQ(Current(), sunSelect);
    }
}

// The view is 1920 px wide: 0.1 of it is 192 px.
INSTANTIATE_TEST_SUITE_P(
    Table, SunTap,
    ::testing::Values(TapCase{"OnTheSun", {960, 540}, {960, 540}, true},
                      TapCase{"At49Pixels", {1009, 540}, {1009, 540}, true},
                      TapCase{"At60Pixels", {1020, 540}, {960, 600}, false},
                      TapCase{"DraggedAwayAndBack", {960, 540}, {960, 540}, true},
                      TapCase{"DraggedOntoTheSun", {1160, 540}, {960, 540}, false},
                      TapCase{"JustShortOfADrag", {1151, 540}, {990, 540}, true}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(SunSelection, ALockedSunOpensThePromptNamingTheSystemItWaitsFor) {
    touch->lockedPrompt->lockedText = world.Create("Text")->AddComponent<Engine::Text>();
    // Before the first system is completed the locked suns cannot even be picked.
    Tap({300, 900}, {300, 900});
    EXPECT_EQ(Current(), sunSelect);
    ReenterWithFirstSystemDone();
    Tap({300, 900}, {300, 900});
    ASSERT_EQ(Current(), sunLocked);
    EXPECT_TRUE(touch->lockedPrompt->gameObject()->activeSelf());
    EXPECT_NE(touch->lockedPrompt->lockedText->text().find(">Krar</color>"), std::string::npos)
        << touch->lockedPrompt->lockedText->text();
}

TEST_F(SunSelection, AReleasedDragSlowsByTwoPercentAFrameAndEasesBackAfterOneAndAHalfSeconds) {
    sunSelect->TapStart({960, 100});
    sunSelect->TapUpdate({1000, 100});
    sunSelect->TapUpdate({1048, 100});  // 48 px to the right: 0.025 of the view
    sunSelect->TapEnd({1048, 100});
    const float dx = sunSelect->DragDelta().x;
    EXPECT_NEAR(dx, -0.025f, 1e-5f);
    for (const auto& s : galaxy->suns) s->SetOrbitPaused(true);
    const float released = Time::time();
    world.StepFrames(10);
    EXPECT_NEAR(sunSelect->DragDelta().x, dx * std::pow(0.98f, 10.0f), 1e-6f);
    // The suns keep turning with the drag until 1.5 s after it; then the galaxy eases back.
    while (Time::time() - released < 1.45f) world.Step();
    EXPECT_TRUE(Sun(0)->OrbitIsPaused());
    world.AdvanceSeconds(0.1f);
    EXPECT_FALSE(Sun(0)->OrbitIsPaused());
}

TEST_F(SunSelection, TheControllerCursorAppearsAfterTheFlyInAndTheSelectDelay) {
    // A first visit: half a second.
    root->ChangeState<Zephyn::StateGameTitle>();
    XPlatInputTestAccess::ControllerMode(true);
    root->ChangeState<Zephyn::StateSunSelect>();
    float shown = -1.0f;
    for (int i = 0; i < 200 && shown < 0; ++i) {
        world.Step();
        if (sunSelect->CurrentSelectedSun()) shown = root->StateTime();
    }
    EXPECT_FLOAT_EQ(sunSelect->SelectSunDelayDuration(), 0.5f);
    EXPECT_GT(shown, 0.5f);
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), Sun(0));
    EXPECT_TRUE(Sun(0)->IsSelected());

    // Back from a sun system: two seconds, and the system's planets go.
    root->ChangeState<Zephyn::StateGameTitle>();
    root->SetCurrentSunSystem(world.Create("Visited system")->AddComponent<Zephyn::SunSystem>());
    root->ChangeState<Zephyn::StateSunSelect>();
    EXPECT_FLOAT_EQ(sunSelect->SelectSunDelayDuration(), 2.0f);
    shown = -1.0f;
    for (int i = 0; i < 200 && shown < 0; ++i) {
        world.Step();
        if (sunSelect->CurrentSelectedSun()) shown = root->StateTime();
    }
    EXPECT_GT(shown, 2.0f);
    EXPECT_LT(shown, 2.0f + 0.1f);

    // Leaving controller mode drops the cursor.
    XPlatInputTestAccess::ControllerMode(false);
    world.StepFrames(2);
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), nullptr);
}

TEST_F(SunSelection, PanMovesTheCursorWithinItsConeAndRangeAtMostEveryQuarterSecond) {
    // From the middle: sun 1 straight right at 300 px, sun 2 up-right at 45 degrees, sun 3 right
    // but 1100 px away.
    auto place = [this] {
        Spread();
        PlaceSun(1, {1260, 540});
        PlaceSun(2, {1172, 752});
        PlaceSun(3, {2060, 540});
    };
    place();
    const Vector2 middle(960, 540);
    EXPECT_EQ(sunSelect->GetSunInDirection(middle, {1, 0}), Sun(1));
    EXPECT_EQ(sunSelect->GetSunInDirection(middle, {1, 1}), Sun(2));
    EXPECT_EQ(sunSelect->GetSunInDirection(middle, {-1, 0}), nullptr);
    EXPECT_EQ(sunSelect->GetSunInDirection({961, 540}, {-1, 0}), Sun(0));
    EXPECT_EQ(sunSelect->GetSunInDirection({1300, 540}, {1, 0}), Sun(3)) << "760 px: in range";

    // Before the cursor has appeared: from the screen origin nothing is in range, and there is no
    // selected sun to bounce away.
    ASSERT_EQ(sunSelect->CurrentSelectedSun(), nullptr);
    sunSelect->OnControllerAnalog(XPlatButton::Pan, {1, 0}, {});
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), nullptr);

    XPlatInputTestAccess::ControllerMode(true);
    world.AdvanceSeconds(0.3f);
    ASSERT_EQ(sunSelect->CurrentSelectedSun(), Sun(0)) << "the cursor starts on the first sun";
    place();
    sunSelect->OnControllerAnalog(XPlatButton::Pan, {1, 0}, {});
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), Sun(1));
    EXPECT_FALSE(Sun(0)->IsSelected());
    sunSelect->OnControllerAnalog(XPlatButton::Pan, {-1, 0}, {});
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), Sun(1)) << "a second move within 0.25 s is ignored";
    world.AdvanceSeconds(0.25f);
    place();
    sunSelect->OnControllerAnalog(XPlatButton::Pan, {-0.1f, 0}, {});
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), Sun(1)) << "inside the dead zone";
    sunSelect->OnControllerAnalog(XPlatButton::Pan, {-1, 0}, {});
    EXPECT_EQ(sunSelect->CurrentSelectedSun(), Sun(0));
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Selection), 2);
}

TEST_F(SunSelection, PadButtonsWaitForTheGatesAndOpenTheirStates) {
    auto flyIn = [this] {
        for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
    };
    XPlatInputTestAccess::ControllerMode(true);
    world.Step();  // the mode change is told
    Press(XPlatButton::Settings);
    EXPECT_EQ(Current(), sunSelect) << "within 0.2 s of the mode change";
    world.AdvanceSeconds(0.25f);
    Press(XPlatButton::Settings);
    EXPECT_EQ(Current(), settings);
    settings->Exit();
    ASSERT_EQ(Current(), sunSelect);
    Press(XPlatButton::Back);
    EXPECT_EQ(Current(), sunSelect) << "the first 0.125 s, and the suns still flying in";
    flyIn();
    ASSERT_LT(root->StateTime(), 1.5f);
    Press(XPlatButton::Retry);
    EXPECT_EQ(Current(), sunSelect) << "the crate waits 1.5 s";
    Press(XPlatButton::Back);
    EXPECT_EQ(Current(), settings);
    settings->Exit();
    flyIn();
    StepToStateTime(1.55f);
    Press(XPlatButton::Retry);
    EXPECT_EQ(Current(), crate);
}

TEST_F(SunSelection, TheGalaxySoundsGoOnUnderTheSettingsAndThePromptAndStopForASun) {
    Complete(systems[0]);
    Sun(0)->audioCompletedAmbience = MakeCue("Done0");
    root->ChangeState<Zephyn::StateGameTitle>();
    EXPECT_EQ(Stops("Space"), 1);
    EXPECT_EQ(Stops("Done0"), 1);
    root->ChangeState<Zephyn::StateSunSelect>();
    EXPECT_EQ(Plays("Done0"), 1);
    root->ChangeState<Zephyn::StateSettings>();
    settings->Exit();
    ASSERT_EQ(Current(), sunSelect);
    root->ChangeState<Zephyn::StateSunLocked>();
    sunLocked->Cancel();
    ASSERT_EQ(Current(), sunSelect);
    EXPECT_EQ(Stops("Space"), 1);
    EXPECT_EQ(Stops("Done0"), 1);
    for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
    world.AdvanceSeconds(5.5f);  // the completed sun's victory lap
    Spread();
    Tap({960, 540}, {960, 540});
    ASSERT_EQ(Current(), sunInfo);
    EXPECT_EQ(Stops("Space"), 2);
    EXPECT_EQ(Stops("Done0"), 2);
}

// Ahead of the galaxy view in the input router, opening the settings as a touch comes down, as the
// layout's corner button does; once only.
struct SettingsOnTouchDown : Heddlow::IRemoteTapReceiver {
    GameHandler* root = nullptr;
    int opened = 0;
    void TapStart(Vector2) override {
        if (opened++ > 0) return;
        root->ChangeState<Zephyn::StateSettings>();
    }
    void TapUpdate(Vector2) override {}
    void TapEnd(Vector2) override {}
};

TEST_F(SunSelection, TheFirstTapOnASunAfterTheSettingsWereOpenedByATouchOpensIt) {
    // The router hands the touch that opened the settings to the galaxy view too: it was asked
    // before its state was left.
    SettingsOnTouchDown corner;
    corner.root = root;
    Heddlow::InputHandler::AttachTapReceiver(&corner, 10);
    world.Step();
    auto tapAt = [&](Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        world.Step();
        HeadlessInput::TouchUp(0, at);
        world.Step();
        world.Step();
    };
    tapAt({1850, 1020});
    ASSERT_EQ(Current(), settings);
    settings->Exit();
    ASSERT_EQ(Current(), sunSelect);
    for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
    world.AdvanceSeconds(2.6f);
    ASSERT_TRUE(Sun(0)->IsSelectable());
    tapAt(Sun(0)->GetSunScreenPosition());
    EXPECT_EQ(Current(), sunInfo) << "the first tap on the sun opens it";
    Heddlow::InputHandler::RemoveTapReceiver(&corner);
}

TEST_F(SunSelection, TheZoomButtonGoesBackToTheTitleAndSwitchesTheSunsOff) {
    ASSERT_TRUE(bool(touch->uiZoomButton->onTap));
    touch->uiZoomButton->onTap();
    EXPECT_EQ(Current(), title);
    EXPECT_FALSE(Sun(0)->gameObject()->activeSelf());
}

// The close-up of sun 0, after its arrival.
class SunInfo : public SunSelection {
protected:
    void SetUp() override {
        SunSelection::SetUp();
        sunInfo->tapSunTrigger = MakeCue("TapSun");
        Tap({960, 540}, {960, 540});
        ASSERT_EQ(Current(), sunInfo);
        for (int i = 0; i < 100 && !sunInfo->HasArrived(); ++i) world.Step();
        ASSERT_TRUE(sunInfo->HasArrived());
        StepToStateTime(0.25f);
    }
};

struct ReachCase {
    const char* name;
    bool portrait;
    float offset;  // pixels right of the centre
    bool bumps;
};

class SunInfoReach : public SunInfo, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SunInfoReach, ATapNearTheSunBumpsItAndOneFartherOutGoesBack) {
    const ReachCase& c = GetParam();
    if (c.portrait) {
        Screen::SetSize(1080, 1920);
        world.Step();
        ASSERT_FALSE(Zephyn::UI::UIHandler::IsLandScape());
    }
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    sunInfo->TapEnd(centre + Vector2(c.offset, 0));
    EXPECT_EQ(Plays("TapSun"), 1);
    if (c.bumps) {
        EXPECT_EQ(Current(), sunInfo);
        EXPECT_TRUE(sunInfo->IsZooming());
    } else {
        EXPECT_EQ(Current(), sunSelect);
    }
}

// A quarter of 1920 is 480 px; half of 1080 is 540 px.
INSTANTIATE_TEST_SUITE_P(Table, SunInfoReach,
                         ::testing::Values(ReachCase{"LandscapeInside", false, 479, true},
                                           ReachCase{"LandscapeOutside", false, 481, false},
                                           ReachCase{"PortraitInside", true, 539, true},
                                           ReachCase{"PortraitOutside", true, 541, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(SunInfo, TheBumpLoadsTheSystemHalfASecondLaterAndOpensItsPlanets) {
    sunInfo->TapEnd({960, 540});
    ASSERT_TRUE(sunInfo->IsZooming());
    sunInfo->TapEnd({1900, 540});
    sunInfo->PinchEnd(-50.0f);
    EXPECT_EQ(Current(), sunInfo) << "taps and pinches wait while the sun zooms";
    // 0.5 s from the bump to the load, which itself waits 0.5 s.
    const float start = Time::time();
    for (int i = 0; i < 90 && Current() == sunInfo; ++i) world.Step();
    EXPECT_EQ(Current(), planetSelect);
    EXPECT_NEAR(Time::time() - start, 1.0f, 0.1f);
    EXPECT_TRUE(sunInfo->SystemLoaded());
    EXPECT_TRUE(planetSelect->CameFromSunSelect());
    ASSERT_NE(root->CurrentSunSystem(), nullptr);
    EXPECT_EQ(root->CurrentSunSystem()->SunSystemID(), systems[0].data->systemID);
}

TEST_F(SunInfo, PinchesGuardsAndASunWithoutASystem) {
    sunInfo->PinchEnd(-5.0f);
    EXPECT_EQ(Current(), sunInfo) << "closing by 5 px is not enough";

    // A sun whose system has no template leaves the view usable.
    Sun(0)->sunSystem = Ref<Zephyn::SunSystem>();
    sunInfo->OnControllerButton(XPlatButton::Primary, true);
    ASSERT_TRUE(sunInfo->IsZooming());
    world.AdvanceSeconds(0.6f);
    EXPECT_FALSE(sunInfo->IsZooming());
    EXPECT_TRUE(world.logs().Contains("sun has no sun system to load"));
    sunInfo->PinchEnd(-6.0f);
    EXPECT_EQ(Current(), sunSelect);
}

TEST_F(SunInfo, TapsWaitForTheSunsArrivalAFifthOfASecondAndTheFirstPlay) {
    auto realTap = [this](Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        world.Step();
        HeadlessInput::TouchUp(0, at);
        world.Step();
    };
    root->ChangeState<Zephyn::StateSunSelect>();
    for (int i = 0; i < 200 && sunSelect->IsDoingCutScene(); ++i) world.Step();
    Spread();
    Tap({960, 540}, {960, 540});
    ASSERT_EQ(Current(), sunInfo);
    sunInfo->TapEnd({1900, 540});
    EXPECT_EQ(Current(), sunInfo) << "within the first 0.2 s";
    StepToStateTime(0.25f);
    if (!sunInfo->HasArrived()) {
        // No receiver until the sun has arrived: a real tap reaches nothing.
        realTap({1900, 540});
        EXPECT_EQ(Current(), sunInfo);
    }
    for (int i = 0; i < 100 && !sunInfo->HasArrived(); ++i) world.Step();
    progress->DeleteSaveGameData();
    ASSERT_TRUE(progress->FirstPlay());
    sunInfo->TapEnd({1900, 540});
    EXPECT_EQ(Current(), sunInfo) << "ignored on the first play";
    progress->RegisterFirstPlayComplete();
    realTap({1900, 540});
    EXPECT_EQ(Current(), sunSelect);
}

TEST_F(SunSelection, ThePromptAnswersOnceAndOnlyAfterHalfASecond) {
    ReenterWithFirstSystemDone();
    Tap({300, 900}, {300, 900});
    ASSERT_EQ(Current(), sunLocked);
    world.AdvanceSeconds(0.4f);
    EXPECT_NEAR(touch->lockedPrompt->transform()->localScale().x, 1.0f, 1e-4f) << "grown in 0.35 s";
    HeadlessInput::TouchDown(0, {100, 100});
    world.Step();
    HeadlessInput::TouchUp(0, {100, 100});
    world.Step();
    EXPECT_EQ(Current(), sunLocked) << "a press within the first 0.5 s";
    StepToStateTime(0.5f);
    const int changes = world.logs().Count("#StateMachineBase#change state Zephyn.StateSunSelect");
    touch->lockedPrompt->OnOK();
    touch->lockedPrompt->OnOK();
    EXPECT_EQ(Current(), sunSelect);
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.StateSunSelect"), changes + 1);
    world.AdvanceSeconds(0.3f);
    EXPECT_FALSE(touch->lockedPrompt->gameObject()->activeSelf()) << "shrunk over 0.25 s, then hidden";
}

TEST_F(SunSelection, APressAfterHalfASecondAnswersThePrompt) {
    ReenterWithFirstSystemDone();
    Tap({300, 900}, {300, 900});
    ASSERT_EQ(Current(), sunLocked);
    StepToStateTime(0.5f);
    Press(XPlatButton::Back);
    EXPECT_EQ(Current(), sunSelect);
}

}  // namespace
