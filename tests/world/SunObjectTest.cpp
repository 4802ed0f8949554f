// One sun of the galaxy view: its unlock rule, sizes, the delayed unlock, the colour fade, the
// focus flight, the push outward, its place on the orbit, the controller selection and the bump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GalaxyWorld.h"
#include "engine/core/Time.h"
#include "engine/core/math/Quaternion.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputTestSupport.h"

using namespace Engine;
using namespace GalaxyTest;

namespace {

// Each test takes suns from a galaxy of four systems, calls one behaviour, advances world time and
// reads back size, material, place, sounds, haptics or logs. SetUp enters and shows the galaxy;
// tests that need other systems enter a galaxy of their own. The current game state matters to a
// delayed unlock, so those tests set it first and sometimes change it while the delay runs.
// Selection works in controller mode only, which a helper reaches by turning off the shared input
// feed.
class Sun : public GalaxyWorld {
protected:
    void SetUp() override {
        GalaxyWorld::SetUp();
        systems = FourSystems();
        Enter(MakeGalaxy(systems));
        galaxy->Show();
    }
    SunObject* S(size_t i) const { return GalaxyWorld::Sun(i); }
    Renderer* Body(size_t i) const { return S(i)->sunRenderer.get(); }
    Renderer* Glow(size_t i) const { return S(i)->sunBackgroundRenderer.get(); }
    Color Shown(Renderer* r) const { return r->GetRenderedColor("_BaseColor"); }
    // Compares channel by channel, alpha included, so a difference in one channel cannot be
    // averaged away by the others.
    static bool NearColor(const Color& a, const Color& b, float eps = 1e-3f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
               std::fabs(a.a - b.a) <= eps;
    }
    // The feed switch is static and outlives the fixture, so it is turned on again here for the
    // tests that follow a controller test.
    void TearDown() override {
        XPlatInputFeed::enabled = true;
        GalaxyWorld::TearDown();
    }
    // The table written by hand from here on, switched to controller mode.
    void ControllerMode() {
        // With the feed off, a step does not overwrite the input written by hand. The mode is set
        // between two steps, the second of which lets the game manager pick it up.
        XPlatInputFeed::enabled = false;
        GameManager::Instance();
        world.Step();
        XPlatInputTestAccess::ControllerMode(true);
        world.Step();
        ASSERT_TRUE(GameManager::InControllerMode());
    }
    std::vector<System> systems;
};

TEST_F(Sun, UnlockRuleTable) {
    // Systems of their own: the first with a requirement, one without any, one waiting for A and B.
    const System a = MakeSystem("A", "A_0001");
    const System b = MakeSystem("B", "B_0002");
    // The copy shares its data object with systems[0], so the added requirement reaches that
    // system too, and completing systems[0] in the last row completes this galaxy's first sun.
    System first = systems[0];
    first.data->requiredToUnlock.push_back({Ref<SunSystemDataObject>(b.data)});
    const System free = MakeSystem("Free", "Free_0003");
    const System both = MakeSystem("Both", "Both_0004", {a, b});
    Enter(MakeGalaxy({first, free, both}, "Rule"));
    SunObject* firstSun = S(0);
    SunObject* freeSun = S(1);
    SunObject* bothSun = S(2);

    struct Row {
        const char* what;
        std::vector<const System*> completed;
        bool first, free, both;
        const SunSystemDataObject* waitsFor;
    };
    // Completions are never undone, so the rows build on each other and their order matters. In
    // the third row A and B are done and no required system is left to name, yet the last sun
    // stays locked until the first system is completed as well. The free system stays open
    // throughout and does not hold it back.
    const std::vector<Row> rows = {
        {"nothing completed", {}, true, true, false, a.data},
        {"A completed, B open", {&a}, true, true, false, b.data},
        {"A and B completed, first open", {&b}, true, true, false, nullptr},
        {"A, B and the first completed", {&systems[0]}, true, true, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const System* s : row.completed) Complete(*s);
        // B is still open in the first two rows, although the first system requires it, so its
        // place in the galaxy outweighs its requirement.
        EXPECT_EQ(firstSun->IsUnlocked(), row.first) << "the first system, whatever it asks for";
        EXPECT_EQ(freeSun->IsUnlocked(), row.free);
        EXPECT_EQ(bothSun->IsUnlocked(), row.both);
        const auto* waiting = bothSun->GetRequiredSystemsToUnlock();
        EXPECT_EQ(waiting ? waiting->sunDataObject.get() : nullptr, row.waitsFor);
    }
    EXPECT_TRUE(firstSun->IsCompleted());
    EXPECT_FALSE(freeSun->IsCompleted());
}

TEST_F(Sun, SizesFollowTheLayoutAndDoubleWhenSelected) {
    EXPECT_TRUE(Near(S(1)->GetLockedScale(), Vector3(8, 8, 8)));
    EXPECT_TRUE(Near(S(1)->GetUnlockedScale(), Vector3(15, 15, 15)));
    EXPECT_TRUE(Near(S(1)->GetIdleScale(), Vector3(8, 8, 8)));
    EXPECT_TRUE(Near(Size(1), Vector3(8, 8, 8))) << "Init leaves the locked size";
    // Only the shown completion changes here, and it alone moves the idle size from the locked 8
    // to the unlocked 15.
    S(1)->SetIsCompleted(true);
    EXPECT_TRUE(Near(S(1)->GetIdleScale(), Vector3(15, 15, 15))) << "shown completed: large";

    Portrait();
    EXPECT_TRUE(Near(S(2)->GetLockedScale(), Vector3(6, 6, 6)));
    EXPECT_TRUE(Near(S(2)->GetUnlockedScale(), Vector3(10, 10, 10)));
    S(2)->SetUnlocked(0.0f);
    EXPECT_TRUE(Near(Size(2), Vector3(10, 10, 10)));

    // Selected by the controller cursor (the controller layout counts as landscape).
    Screen::SetSize(1920, 1080);
    ControllerMode();
    world.Step();
    // Sun 2 was unlocked above, so its doubled size is 2 * 15 = 30 and not 2 * 8 = 16. It was last
    // sized 10 in portrait, which shows that selecting and deselecting take the size from the
    // present layout.
    S(2)->SetSelected(Vector2(1, 0));
    EXPECT_TRUE(S(2)->IsSelected());
    EXPECT_TRUE(Near(Size(2), Vector3(30, 30, 30)));
    S(2)->DeSelect();
    EXPECT_TRUE(Near(Size(2), Vector3(15, 15, 15)));
}

TEST_F(Sun, AnUnlockWithoutDelayChangesOnlyTheLook) {
    // Zero within the platform's float tolerance (a few of the smallest floats), and below.
    for (float delay : {0.0f, 4.0f * Mathf::Epsilon, -1.0f}) {
        SCOPED_TRACE(delay);
        const System s = MakeSystem("Now" + std::to_string(delay), "Now_" + std::to_string(delay));
        Enter(MakeGalaxy({s}, "Now" + std::to_string(delay)));
        galaxy->Show();
        // The galaxy view is made current because a delayed unlock would sound here; the silence
        // below then comes from the missing delay and not from the state.
        InSunSelect();
        S(0)->SetUnlocked(delay);
        EXPECT_TRUE(S(0)->IsShownUnlocked());
        EXPECT_FALSE(S(0)->IsSelectable()) << "selectability is left as it was";
        EXPECT_EQ(Body(0)->sharedMaterial(), s.data->unlockedSunMaterial.get());
        EXPECT_TRUE(Near(Size(0), Vector3(15, 15, 15)));
        // A few frames give an unlock that was wrongly put off to a later frame the chance to
        // sound before the counts are read.
        world.StepFrames(3);
        EXPECT_EQ(Plays("SunUnlock"), 0);
        EXPECT_EQ(Haptics::PlayedCount(HapticPattern::SoftImpact), 0);
    }
}

TEST_F(Sun, ADelayedUnlockAnimatesAndSoundsOnlyInTheGalaxyView) {
    // What counts is the state at the moment a delay ends, not when it was set. Suns 1 and 2 start
    // at 0 s and end at 2.5 s; sun 3 starts at 1 s and ends at 2 s, during the information state.
    // The check at 2.45 s still finds 1 and 2 locked, the state then changes back, and at 2.55 s
    // both have unlocked with sound.
    InSunSelect();
    S(1)->SetUnlocked(2.5f);
    S(2)->SetUnlocked(2.5f);
    world.AdvanceSeconds(1.0f);
    InSunInfo();
    S(3)->SetUnlocked(1.0f);  // ends while the information state is current
    world.AdvanceSeconds(1.45f);
    EXPECT_FALSE(S(1)->IsShownUnlocked());
    EXPECT_FALSE(S(1)->IsSelectable());
    root->ChangeState<Zephyn::StateSunSelect>();
    world.AdvanceSeconds(0.1f);
    for (size_t i : {1, 2}) {
        EXPECT_TRUE(S(i)->IsShownUnlocked()) << i;
        EXPECT_TRUE(S(i)->IsSelectable()) << i;
    }
    EXPECT_EQ(Plays("SunUnlock"), 2);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::SoftImpact), 2);
    EXPECT_EQ(Body(1)->sharedMaterial(), S(1)->sunColorTransitionMaterial.get()) << "the colour fades";
    // Long enough for both the size bounce and the one-second colour fade to finish, after which
    // the body wears its system's own material.
    world.AdvanceSeconds(1.2f);
    EXPECT_TRUE(Near(Size(1), Vector3(15, 15, 15))) << "the size bounced up";
    EXPECT_EQ(Body(1)->sharedMaterial(), systems[1].data->unlockedSunMaterial.get());

    // Unlocked while another state is current: selectable and animated, but silent.
    SunObject* quiet = S(3);
    EXPECT_TRUE(quiet->IsShownUnlocked());
    EXPECT_TRUE(quiet->IsSelectable());
    EXPECT_EQ(Plays("SunUnlock"), 2);
    EXPECT_TRUE(Near(Size(3), Vector3(15, 15, 15)));
}

TEST_F(Sun, ASunFocusedWhenItsDelayEndsUnlocksWithoutSoundOrAnimation) {
    InSunSelect();
    // The galaxy view's entry flies the suns in first.
    while (galaxy->GetIsAnimating()) world.Step();
    S(1)->SetUnlocked(1.0f);
    S(1)->SetFocus(true);
    // At 0.9 s the focus flight is over but the 1 s delay is not, so this is the settled focused
    // size. The unlock then comes at 1 s, and by 1.2 s it must have left that size and the locked
    // material alone.
    world.AdvanceSeconds(0.9f);
    const Vector3 focusedSize = Size(1);
    world.AdvanceSeconds(0.3f);
    EXPECT_TRUE(S(1)->IsShownUnlocked());
    EXPECT_TRUE(S(1)->IsSelectable());
    EXPECT_EQ(Plays("SunUnlock"), 0);
    EXPECT_EQ(Body(1)->sharedMaterial(), S(1)->sunColorLockedMaterial.get());
    EXPECT_TRUE(Near(Size(1), focusedSize));
}

TEST_F(Sun, TheColourFadeRunsOneSecondFromTheBodysColourAndEndsOnTheMaterial) {
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const Color target = systems[1].data->defaultSunColor;
    S(1)->SetUnlocked(0.0f);
    // Unlocked: from the unlocked material's colour to the system's colour.
    systems[1].data->unlockedSunMaterial->SetColor("_Color", Color(0, 0, 1, 1));
    S(1)->SetSunColor(true);
    EXPECT_EQ(Body(1)->sharedMaterial(), S(1)->sunColorTransitionMaterial.get());
    world.Step(0.05f);  // the fade takes its slot
    // Two quarter seconds after the starting step make half of the one-second fade, so the colour
    // is expected midway between blue and the target. The further 0.6 s brings it to 1.1 s, past
    // the end.
    world.Step(0.25f);
    world.Step(0.25f);
    const Color half = Color::Lerp(Color(0, 0, 1, 1), target, 0.5f);
    EXPECT_TRUE(NearColor(Shown(Body(1)), half, 0.02f));
    EXPECT_TRUE(NearColor(Shown(Glow(1)), Shown(Body(1))));
    world.AdvanceSeconds(0.6f);
    EXPECT_EQ(Body(1)->sharedMaterial(), systems[1].data->unlockedSunMaterial.get());
    EXPECT_FALSE(Body(1)->HasPropertyBlock()) << "the body's overrides are cleared";
    EXPECT_TRUE(NearColor(Shown(Glow(1)), target)) << "the glow keeps the colour";

    // Locked: to grey, ending on the locked material.
    S(2)->SetSunColor(true);
    world.AdvanceSeconds(1.2f);
    EXPECT_TRUE(NearColor(Shown(Glow(2)), grey));
    EXPECT_EQ(Body(2)->sharedMaterial(), S(2)->sunColorLockedMaterial.get());
    // Without animation the material changes at once.
    S(2)->SetSunColor(false);
    EXPECT_EQ(Body(2)->sharedMaterial(), S(2)->sunColorLockedMaterial.get());
}

TEST_F(Sun, TheFocusFlightSizesTheSunToTheScreenAndCallsBackOnArrival) {
    struct Screen_ {
        int width, height;
        float size;
    };
    // Landscape 1920 x 1080, canvas 1920 x 1080 matched 0.5: width 355.56 of 1500 canvas units.
    // Portrait 1080 x 1920, canvas 1080 x 1920 matched 0.75: 112.5 wide blended toward 200 high.
    const float wide = (1920.0f / 1080.0f) * 200.0f * 800.0f / 1500.0f;
    const float tall = (112.5f + (200.0f - 112.5f) * 0.75f) * 650.0f / 1710.0f;
    for (const Screen_ screen : {Screen_{1920, 1080, wide}, Screen_{1080, 1920, tall}}) {
        SCOPED_TRACE(screen.width);
        Screen::SetSize(screen.width, screen.height);
        // The step lets the canvas and the layout take in the new screen size before the flight
        // works out its target from them.
        world.Step();
        SunObject* sun = S(0);
        int arrived = 0;
        sun->SetFocus(true, [&] { ++arrived; });
        EXPECT_TRUE(sun->IsFocused());
        // The two checks bracket the arrival between 0.7 s and 0.85 s, and the counter also proves
        // that the callback runs once and not on each later frame.
        world.AdvanceSeconds(0.7f);
        EXPECT_EQ(arrived, 0);
        world.AdvanceSeconds(0.15f);
        EXPECT_EQ(arrived, 1);
        EXPECT_NEAR(Size(0).x, screen.size, 0.01f);
        EXPECT_TRUE(Near(Holder(0)->transform()->localPosition(), Vector3(0, 0, -50))) << "50 in front of the camera";

        // Back: the idle place and size, with the target size logged.
        sun->SetFocus(false);
        world.AdvanceSeconds(0.85f);
        EXPECT_TRUE(Near(Holder(0)->transform()->localPosition(), sun->GetLocalIdlePosition()));
        EXPECT_TRUE(Near(Size(0), sun->GetIdleScale()));
        EXPECT_EQ(world.logs().CountContaining(sun->GetIdleScale().ToString()), 1);
        // Cleared so that the next screen's pass counts only its own log line.
        world.logs().Clear();
    }
}

TEST_F(Sun, HiddenSunsArePushedOutward) {
    struct Row {
        int width, height;
        Vector3 from, to;
    };
    // A push keeps the direction and sets the distance by layout. (30, 40) has direction (0.6,
    // 0.8): landscape ends at length 800, giving (480, 640), and portrait at 300, giving (180,
    // 240). The last row starts too close to the centre to have a usable direction, so it ends at
    // zero.
    const std::vector<Row> rows = {
        {1920, 1080, Vector3(30, 40, 0), Vector3(480, 640, 0)},
        {1080, 1920, Vector3(30, 40, 0), Vector3(180, 240, 0)},
        {1920, 1080, Vector3(1e-6f, 0, 0), Vector3(0, 0, 0)},
    };
    size_t i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(i);
        Screen::SetSize(row.width, row.height);
        world.Step();
        SunObject* sun = S(i);
        // Shown first, so that hiding is a real change and starts a push from the place set by
        // hand below.
        sun->SetHidden(false);
        EXPECT_FALSE(sun->IsHidden());
        Holder(i)->transform()->SetLocalPosition(row.from);
        sun->SetHidden(true);
        EXPECT_TRUE(sun->IsHidden());
        world.AdvanceSeconds(0.6f);
        EXPECT_TRUE(Near(Holder(i)->transform()->localPosition(), row.to, 1e-2f));
        ++i;
    }
}

TEST_F(Sun, TheIdlePlaceLiesOnTheOrbitInTheCamerasViewPlane) {
    SunObject* sun = S(1);
    const float a = sun->CurrentAngle() * Mathf::Deg2Rad;
    const float r = sun->orbitDistance;
    EXPECT_TRUE(Near(sun->GetLocalIdlePosition(), Vector3(r * std::cos(a), r * std::sin(a), sun->Depth())))
        << "resting at its depth while not in orbit";
    // A quarter roll of the camera turns (x, y) into (-y, x) and leaves the depth alone, so the
    // idle place must follow the camera's axes and not the world's.
    camera->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const Vector3 turned = Quaternion::Euler(0, 0, 90) * Vector3(r * std::cos(a), r * std::sin(a), sun->Depth());
    EXPECT_TRUE(Near(sun->GetLocalIdlePosition(), turned));
    // The expected value comes from the holder, the object that is moved about, and the depth part
    // of the screen point is dropped.
    const Vector3 screen = camera->WorldToScreenPoint(Holder(1)->transform()->position());
    EXPECT_EQ(sun->GetSunScreenPosition(), Vector2(screen.x, screen.y));
}

TEST_F(Sun, TheControllerCursorBouncesTheBodyAndLightsTheSparkle) {
    S(0)->SetSelected(Vector2(1, 0));
    EXPECT_FALSE(S(0)->IsSelected()) << "nothing outside controller mode";
    ControllerMode();
    SunObject* sun = S(0);
    VisualEffect* sparkle = sun->selectedParticles.get();
    // The body is pushed upward along the given direction and is found off its centre afterwards,
    // so the offset stays while the sun is selected.
    sun->SetSelected(Vector2(0, 2));
    EXPECT_TRUE(sparkle->GetBool("IsSelected"));
    world.AdvanceSeconds(0.6f);
    EXPECT_TRUE(Near(sun->sunGFX->transform()->localPosition(), Vector3(0, 6, 0)));

    // Away with staySelected: the bounce, but size and sparkle stay until the plain deselect.
    sun->DeSelect(Vector2(-1, 0), true);
    EXPECT_FALSE(sun->IsSelected());
    EXPECT_TRUE(sparkle->GetBool("IsSelected"));
    EXPECT_TRUE(Near(Size(0), Vector3(16, 16, 16))) << "a locked sun, doubled";
    world.AdvanceSeconds(0.9f);
    EXPECT_TRUE(Near(sun->sunGFX->transform()->localPosition(), Vector3(-10, 0, 0)));
    sun->DeSelect();
    EXPECT_FALSE(sparkle->GetBool("IsSelected"));
    EXPECT_TRUE(Near(Size(0), Vector3(8, 8, 8)));
}

TEST_F(Sun, ABumpGrowsTheSunAnEighthAndSettlesBack) {
    SunObject* sun = S(0);
    // A start other than 1 shows that the bump is relative: an eighth of 2 is 0.25, for a peak
    // near 2.25, and the sun must settle on 2 again and not on 1.
    sun->transform()->SetLocalScale(Vector3(2, 2, 2));
    sun->Bump();
    // Two very short steps catch the bump near its peak, before it begins to settle.
    world.Step(0.01f);
    world.Step(0.01f);
    EXPECT_GT(sun->transform()->localScale().x, 2.2f);
    world.AdvanceSeconds(0.6f);
    EXPECT_TRUE(Near(sun->transform()->localScale(), Vector3(2, 2, 2)));
}

}  // namespace
