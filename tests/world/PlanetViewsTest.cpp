// A planet's looks on simulated time: reveals, the preview's focus and hiding, the return from a
// planet, idle placement and spin by game state, the hover while solving, the controller bounce,
// and the header logo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PlanetFixture.h"
#include "engine/core/Time.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputTestSupport.h"
#include "engine/content/Assets.h"

using namespace Engine;
using namespace WorldTest;

namespace {

// Two transforms share a planet's look: the holder carries its place in the system, the planet's
// own transform its scale, spin and hover. A check must read the right one, since the planet's
// local position stays apart from where it orbits.
class PlanetViews : public PlanetWorld {
protected:
    // Holder distance from where it should rest.
    static float Off(const PlanetParts& p, const Vector3& target) {
        return Vector3::Distance(p.holder()->localPosition(), target);
    }
    static Vector3 Scale(float s) { return Vector3(s, s, s); }
};

// Both planets are revealed together, but only the one at index 0 goes on to assemble and ask for
// attention. The values right after the call are the starting pose: at the sun, at a tenth of full
// size and not selectable.
TEST_F(PlanetViews, ARevealFromTheSunBurstsOutAfterItsDelayAndTheFirstPlanetThenAsksForAttention) {
    PlanetParts first = MakeReadyPlanet("First", 0);
    PlanetParts second = MakeReadyPlanet("Second", 1);
    first.planet->SetLocalPosition(Vector3(15.0f, 0.0f, 0.0f));
    second.planet->SetLocalPosition(Vector3(0.0f, 20.0f, 0.0f));
    // Switched off beforehand, so that the reveal itself has to switch the object on.
    first.planet->gameObject()->SetActive(false);
    Enter<QuietPlanetSelect>();

    for (PlanetParts* p : {&first, &second}) p->planet->RevealFromSunSelect();
    EXPECT_TRUE(first.planet->gameObject()->activeSelf());
    EXPECT_EQ(first.ring->OrbitDots().size(), 100u);
    EXPECT_EQ(first.holder()->localPosition(), Vector3::zero);
    EXPECT_EQ(first.planet->transform()->localScale(), Scale(0.1f));
    EXPECT_TRUE(first.planet->IsExploding());
    EXPECT_TRUE(first.planet->IsAnimating());
    EXPECT_FALSE(first.planet->IsSelectable());
    // The object is already active and marked as exploding while the burst waits, so its holder
    // must still be at the sun.
    world.AdvanceSeconds(0.55f, 0.05f);
    EXPECT_EQ(first.holder()->localPosition(), Vector3::zero) << "still waiting for its burst";
    world.AdvanceSeconds(2.0f, 0.05f);

    EXPECT_LT(Off(first, Vector3(15.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_LT(Off(second, Vector3(0.0f, 20.0f, 0.0f)), 1e-4f);
    // The planet has no requirements, so it counts as unlocked and grows from 0.1 to the resting
    // scale of 0.75.
    EXPECT_EQ(first.planet->transform()->localScale(), Scale(0.75f));
    for (PlanetParts* p : {&first, &second}) {
        EXPECT_FALSE(p->planet->IsExploding());
        EXPECT_FALSE(p->planet->IsAnimating());
        EXPECT_TRUE(p->planet->IsSelectable());
        for (const auto& puzzle : p->planet->Puzzles()) EXPECT_TRUE(puzzle->IsBroken());
    }
    // Assembling the planet does not mend its puzzles: the loop above still finds them broken.
    EXPECT_TRUE(first.planet->IsAssembled());
    EXPECT_TRUE(first.core->NeedAttention());
    EXPECT_TRUE(first.core->IsBeating());
    EXPECT_FALSE(second.planet->IsAssembled());
    EXPECT_FALSE(second.core->NeedAttention());
    EXPECT_FALSE(first.ring->IsOrbitPath()) << "only a fully completed planet orbits";
}

TEST_F(PlanetViews, AFullyCompletedPlanetBeginsItsOrbitAndRunsItsVictoryLapOnce) {
    // Completed and fully completed are two separate records. The orbit and the lap need the full
    // one, and both are stored before the planet is set up.
    store->RegisterPlanetCompleted("Done");
    store->RegisterPlanetCompletedFully("Done");
    PlanetParts p = MakeReadyPlanet("Done", 0);
    // A curve that stays at 1 keeps the lap's extra speed constant, so the speed can be checked at
    // a moment in the middle without knowing how far the lap has got.
    p.planet->victoryLapCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    CountingSound* lap = nullptr;
    p.planet->audioVictoryLap = Sound(lap);
    Enter<QuietPlanetSelect>();
    // The pause during the return is for the system's current planet, so this has to be set before
    // the reveal.
    root->SetCurrentPlanet(p.planet);
    p.planet->RevealFromZoomedPlanet();
    EXPECT_TRUE(p.planet->OrbitIsPaused()) << "the current planet holds still while it returns";
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_FALSE(p.planet->OrbitIsPaused());
    EXPECT_TRUE(p.ring->IsOrbitPath());
    EXPECT_TRUE(p.planet->IsDoingVictoryLap());
    EXPECT_FALSE(p.planet->IsSelectable());
    EXPECT_EQ(lap->plays, 1);
    world.AdvanceSeconds(1.0f, 0.05f);
    // Base speed of 20 plus the lap's 300 times the curve's value of 1 gives 320 degrees a second.
    EXPECT_NEAR(p.planet->CurrentOrbitSpeed(), 20.0f + 300.0f, 1e-3f);
    world.AdvanceSeconds(2.1f, 0.05f);
    EXPECT_FALSE(p.planet->IsDoingVictoryLap());
    EXPECT_TRUE(p.planet->IsSelectable());
    EXPECT_TRUE(p.planet->DidVictoryLap());
    // DidVictoryLap() stays true after the lap, so a second return brings back the orbit without
    // another lap or sound.
    p.planet->RevealFromZoomedPlanet();
    world.AdvanceSeconds(1.2f, 0.05f);
    EXPECT_FALSE(p.planet->IsDoingVictoryLap());
    EXPECT_EQ(lap->plays, 1);
}

TEST_F(PlanetViews, FocusingTwiceAnimatesOnceAndLettingGoReturnsToTheIdlePlace) {
    PlanetParts p = MakeReadyPlanet("P");
    p.planet->SetLocalPosition(Vector3(15.0f, 0.0f, 0.0f));
    // SetLocalPosition above sets the idle place, while the ring moves the holder. Setting both
    // starts the planet at rest.
    p.ring->SetPlanetPosition(Vector3(15.0f, 0.0f, 0.0f));
    p.planet->SetFocused(true);
    EXPECT_TRUE(p.ring->RotationIsPaused());
    world.AdvanceSeconds(1.0f, 0.05f);
    p.planet->SetFocused(true);
    // 2.1 s have passed since the first call. A tween restarted by the second call at 1.0 s would
    // run until 3.0 s and still be animating here.
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_FALSE(p.planet->IsAnimating()) << "one 2 s tween, not restarted by the second call";
    EXPECT_EQ(p.planet->transform()->localScale(), Scale(1.0f));
    EXPECT_TRUE(p.planet->IsFocused());

    // Moves the holder away from its idle place, so that letting go has a distance to cover and
    // cannot pass by standing still.
    p.ring->SetPlanetPosition(Vector3(3.0f, 3.0f, 0.0f));
    p.planet->SetFocused(false);
    EXPECT_FALSE(p.ring->RotationIsPaused());
    // Letting go is much quicker than the 2 s focus: both place and scale are back within 0.85 s.
    world.AdvanceSeconds(0.85f, 0.05f);
    EXPECT_LT(Off(p, Vector3(15.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_EQ(p.planet->transform()->localScale(), Scale(0.75f));
    EXPECT_FALSE(p.planet->IsFocused());
    EXPECT_FALSE(p.planet->IsAnimating());
}

TEST_F(PlanetViews, HidingPushesThePlanetOutOfViewAndSwitchesItsRingOff) {
    PlanetParts p = MakeReadyPlanet("P");
    p.ring->SetPlanetPosition(Vector3(0.0f, 10.0f, 0.0f));
    p.planet->SetHidden(true);
    EXPECT_TRUE(p.ring->RotationIsPaused());
    world.AdvanceSeconds(0.85f, 0.05f);
    // From (0, 10, 0) the planet is pushed outward in the same direction, 50 units farther from
    // the sun.
    EXPECT_LT(Off(p, Vector3(0.0f, 60.0f, 0.0f)), 1e-3f);
    EXPECT_FALSE(p.ring->gameObject()->activeSelf());
    EXPECT_TRUE(p.planet->IsHidden());

    // An exploding planet is neither hidden nor focused.
    PlanetParts other = MakeReadyPlanet("Other", 1);
    // Called for its side effect: the planet counts as exploding from this moment, and both
    // requests below are then refused rather than queued.
    other.planet->UnExplode();
    other.planet->SetHidden(true);
    other.planet->SetFocused(true);
    EXPECT_FALSE(other.planet->IsHidden());
    EXPECT_FALSE(other.planet->IsFocused());
}

TEST_F(PlanetViews, APickDuringTheReturnFromAPlanetLeavesThePlanetFreeToOrbitAgain) {
    store->RegisterPlanetCompleted("P");
    // Without this record the planet would idle at a fixed place, and the movement checked at the
    // end could not show that it is free again.
    store->RegisterPlanetCompletedFully("P");
    PlanetParts p = MakeReadyPlanet("P");
    Enter<QuietPlanetSelect>();
    p.planet->HandleZoomOutPosition();
    EXPECT_TRUE(p.planet->IsZoomingOut());
    world.AdvanceSeconds(0.3f, 0.05f);
    // The controller picks the planet for a preview while it is still on its way back.
    p.planet->SetFocused(true);
    // The pick takes over from the return and has to clear its flag at once. A flag left set would
    // outlive the interrupted tween and keep the planet from idling.
    EXPECT_FALSE(p.planet->IsZoomingOut());
    // Long enough for the 2 s focus tween to finish; the 0.9 s further down does the same for the
    // way back.
    world.AdvanceSeconds(2.2f, 0.05f);
    p.planet->SetFocused(false);
    world.AdvanceSeconds(0.9f, 0.05f);
    EXPECT_FALSE(p.planet->IsZoomingOut());
    EXPECT_FALSE(p.planet->IsAnimating());

    const Vector3 before = p.holder()->localPosition();
    // Five frames of 0.05 s turn the planet by 5 degrees at its base speed of 20 degrees a second.
    // At a radius of about 5.7 or more that is a distance of 0.5.
    world.StepFrames(5, 0.05f);
    EXPECT_GT(Vector3::Distance(p.holder()->localPosition(), before), 0.5f) << "idles on its orbit again";

    // Hiding it mid-return frees it just the same.
    p.planet->HandleZoomOutPosition();
    world.StepFrames(2, 0.05f);
    p.planet->SetHidden(true);
    EXPECT_FALSE(p.planet->IsZoomingOut());
}

TEST_F(PlanetViews, StoppingTheTrackersDuringAPendingRevealFreesThePlanet) {
    PlanetParts p = MakeReadyPlanet("P");
    p.planet->RevealFromSunSelect();
    // The burst is still waiting for its delay, so the stop has to cancel a pending step and not
    // just a running tween. It must also clear the exploding and animating flags, which the
    // cancelled steps can no longer do.
    world.AdvanceSeconds(0.3f, 0.05f);
    p.planet->StopAnimationTrackers();
    EXPECT_FALSE(p.planet->IsExploding());
    EXPECT_FALSE(p.planet->IsAnimating());
    world.AdvanceSeconds(2.0f, 0.05f);
    EXPECT_EQ(p.holder()->localPosition(), Vector3::zero) << "the burst was called off";
}

// The states decide which update moves the planet: idle placement and spin in the three system
// views, the hover while solving, and neither of them in puzzle select.
TEST_F(PlanetViews, ThePlanetIdlesAndSpinsOnlyInTheSystemViewStatesAndHoversWhileSolving) {
    PlanetParts unlocked = MakeReadyPlanet("Unlocked", 0);
    PlanetParts locked = MakeReadyPlanet("Locked", 1);
    auto* gate = ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
    gate->planetID = "Gate";
    // The Gate planet is not completed, which keeps this planet locked and gives it the slower
    // spin.
    locked.planet->requiredPlanetsToUnlock.push_back({gate, nullptr});
    unlocked.planet->SetLocalPosition(Vector3(15.0f, 0.0f, 0.0f));
    locked.planet->SetLocalPosition(Vector3(0.0f, 20.0f, 0.0f));
    const Quaternion spinStart = unlocked.planet->transform()->localRotation();

    Enter<QuietPuzzleSelect>();
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(unlocked.holder()->localPosition(), Vector3::zero) << "no idle placement outside the system view";
    EXPECT_EQ(unlocked.planet->transform()->localRotation(), spinStart);

    struct StateCase {
        const char* name;
        std::function<void()> enter;
    };
    for (const StateCase& c : {StateCase{"planet select", [this] { Enter<QuietPlanetSelect>(); }},
                               StateCase{"planet in orbit", [this] { Enter<QuietPlanetInOrbit>(); }},
                               StateCase{"all planets in orbit", [this] { Enter<QuietAllPlanetsInOrbit>(); }}}) {
        c.enter();
        // The spin carries on from state to state, so the starting rotation is read again for each
        // of them.
        const Quaternion u0 = unlocked.planet->transform()->localRotation();
        const Quaternion l0 = locked.planet->transform()->localRotation();
        // Ten frames of 0.1 s make one second, so the angles below are speeds: 10 degrees a second
        // unlocked, 1 degree a second locked.
        world.StepFrames(10, 0.1f);
        EXPECT_LT(Off(unlocked, Vector3(15.0f, 0.0f, 0.0f)), 1e-5f) << c.name;
        EXPECT_LT(Off(locked, Vector3(0.0f, 20.0f, 0.0f)), 1e-5f) << c.name;
        EXPECT_NEAR(Quaternion::Angle(u0, unlocked.planet->transform()->localRotation()), 10.0f, 0.05f) << c.name;
        EXPECT_NEAR(Quaternion::Angle(l0, locked.planet->transform()->localRotation()), 1.0f, 0.05f) << c.name;
    }

    // A focused or hidden planet is left where its tweens put it.
    unlocked.planet->SetFocused(true);
    world.AdvanceSeconds(2.2f, 0.1f);
    // Idle placement would pull the holder back to (15, 0, 0) in the next frame; staying at (1, 1,
    // 1) shows that it is skipped while focused.
    unlocked.ring->SetPlanetPosition(Vector3(1.0f, 1.0f, 1.0f));
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(unlocked.holder()->localPosition(), Vector3(1.0f, 1.0f, 1.0f));

    Enter<QuietPuzzleSolving>();
    locked.planet->disablePlanetHover = true;
    // With the hover disabled the planet does not stay where it was but is brought back to the
    // holder's centre, which needs an offset to be seen.
    locked.planet->transform()->SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
    world.StepFrames(4, 0.1f);
    // Read after the last frame, so it is the time which that frame's hover used. The height
    // swings between -0.25 and 0.25, once in about 12.6 s.
    const float t = Time::time();
    EXPECT_NEAR(unlocked.planet->transform()->localPosition().y, std::sin(t * 0.5f) * 0.25f, 1e-5f);
    EXPECT_EQ(unlocked.planet->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(locked.planet->transform()->localPosition(), Vector3::zero);
}

// GetIdlePosition() is not a plain getter: each call moves the angle on by one frame's worth
// unless the orbit is paused. Calling it twice in a frame doubles the speed.
TEST_F(PlanetViews, AFullyCompletedPlanetCirclesOnTheCameraPlaneAndEveryAskAdvancesIt) {
    store->RegisterPlanetCompleted("P");
    store->RegisterPlanetCompletedFully("P");
    PlanetParts p = MakeReadyPlanet("P");
    p.planet->SetOrbitDistance(13.0f);
    // Fixes the frame time at 0.1 s, from which the advance below follows: 0.1 * 20 = 2 degrees,
    // subtracted from the angle.
    world.Step(0.1f);
    const float a0 = p.planet->CurrentAngle();
    const Vector3 at = p.planet->GetIdlePosition();
    const float a1 = p.planet->CurrentAngle();
    EXPECT_NEAR(a1, a0 - 0.1f * 20.0f, 1e-4f);
    // The returned point belongs to the angle after the advance, so a1 is used here and not a0.
    const float r = a1 * Mathf::Deg2Rad;
    EXPECT_LT(Vector3::Distance(at, Vector3(13.0f * std::cos(r), 13.0f * std::sin(r), 0.0f)), 1e-3f)
        << "the camera-space point at the camera's distance lies on the plane through the origin";
    p.planet->GetIdlePosition();
    EXPECT_NEAR(p.planet->CurrentAngle(), a1 - 2.0f, 1e-4f);
    p.planet->SetOrbitPaused(true);
    p.planet->GetIdlePosition();
    EXPECT_NEAR(p.planet->CurrentAngle(), a1 - 2.0f, 1e-4f);
    EXPECT_EQ(p.planet->InitialOrbitDistance(), 8.0f + 5.0f) << "the first distance set is kept";
    // Changes the current speed only; the initial one keeps its 20.
    p.planet->SetOrbitSpeed(99.0f);
    EXPECT_EQ(p.planet->InitialOrbitSpeed(), 20.0f);
}

TEST_F(PlanetViews, TheControllerBounceGrowsTheSelectedPlanetAndDropsALockedOneToItsRestingSize) {
    // Called for its effect and not for its result: the manager has to exist and run for two
    // frames before the controller mode is switched.
    GameManager::Instance();
    world.StepFrames(2);
    XPlatInputTestAccess::ControllerMode(true);
    // The new mode is picked up by a frame, not by the call above; the switch back further down
    // needs a step as well.
    world.Step();
    ASSERT_TRUE(GameManager::InControllerMode());
    PlanetParts p = MakeReadyPlanet("Locked");
    auto* gate = ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
    gate->planetID = "Gate";
    p.planet->requiredPlanetsToUnlock.push_back({gate, nullptr});
    auto* particles = world.Create("Selected", p.planet->transform())->AddComponent<VisualEffect>();
    p.planet->selectedParticles = particles;

    p.planet->SetSelected(Vector2(1.0f, 0.0f));
    EXPECT_EQ(world.logs().Count("set selected"), 1);
    EXPECT_TRUE(particles->GetBool("IsSelected"));
    // Stops in the middle of the growth toward 1, so that the deselection meets a running tween.
    world.AdvanceSeconds(0.3f, 0.05f);
    p.planet->DeSelect(Vector2(-1.0f, 0.0f), false);
    EXPECT_EQ(world.logs().Count("deselect"), 1);
    EXPECT_FALSE(particles->GetBool("IsSelected"));
    // Checked without a frame in between: the resting size is set at once. The later check makes
    // sure that the old tween does not write over it.
    EXPECT_EQ(p.planet->transform()->localScale(), Scale(0.35f));
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_EQ(p.planet->transform()->localScale(), Scale(0.35f)) << "the grow toward 1 was called off";

    // Staying selected keeps the size; outside controller mode nothing happens.
    p.planet->DeSelect(Vector2(1.0f, 0.0f), true);
    EXPECT_EQ(world.logs().Count("deselect"), 1);
    XPlatInputTestAccess::ControllerMode(false);
    world.Step();
    p.planet->SetSelected(Vector2(1.0f, 0.0f));
    EXPECT_EQ(world.logs().Count("set selected"), 1);
}

TEST_F(PlanetViews, AnUnExplodeFallsIntoTheSunAndHidesTheRing) {
    PlanetParts p = MakeReadyPlanet("P");
    p.planet->Show();
    // Moves the holder away from the sun, so that ending at zero is the result of the fall.
    p.ring->SetPlanetPosition(Vector3(10.0f, 0.0f, 0.0f));
    p.planet->SetPlanetActive(true);
    p.planet->UnExplode();
    // The planet is made inactive at the call and not at the end of the fall; the exploding flag
    // lasts until the planet has arrived.
    EXPECT_FALSE(p.planet->IsPlanetActive());
    EXPECT_TRUE(p.planet->IsExploding());
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_EQ(p.holder()->localPosition(), Vector3::zero);
    EXPECT_TRUE(p.ring->OrbitDots().empty());
    EXPECT_FALSE(p.planet->IsExploding());
}

// ---- header logo ------------------------------------------------------------------------------

class HeaderLogo : public PlanetViews {
protected:
    void SetUp() override {
        PlanetViews::SetUp();
        p = MakeReadyPlanet("P");
        world.Step(0.05f);  // the logo starts: renderer off, its scale remembered
    }
    PlanetParts p;
};

TEST_F(HeaderLogo, ShowSwitchesTheSpriteOnOnce0Point2SecondsLaterAndAHideWithinItKeepsItOff) {
    EXPECT_FALSE(p.sprite->enabled());
    EXPECT_EQ(p.logo->SpriteScale(), Vector3(2.0f, 1.0f, 1.0f));
    p.logo->Show();
    p.logo->Show();
    world.AdvanceSeconds(0.1f, 0.05f);
    EXPECT_FALSE(p.sprite->enabled());
    // 0.25 s after the calls, just past the 0.2 s delay.
    world.AdvanceSeconds(0.15f, 0.05f);
    EXPECT_TRUE(p.sprite->enabled());

    p.logo->Hide();
    world.AdvanceSeconds(0.5f, 0.05f);
    EXPECT_FALSE(p.sprite->enabled());
    // Hiding ends with a scale of zero, so showing again has to restore the scale remembered at
    // the start and not the current one.
    EXPECT_EQ(p.sprite->transform()->localScale(), Vector3::zero);

    p.logo->Show();
    world.AdvanceSeconds(0.1f, 0.05f);
    // Comes 0.1 s into the 0.2 s delay. The wait that follows runs well past the moment when the
    // cancelled show would have switched the sprite on.
    p.logo->Hide();
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_FALSE(p.sprite->enabled()) << "the pending show was cancelled";
}

TEST_F(HeaderLogo, AShowDuringTheShrinkEndsWithTheLogoOnAndFullSize) {
    p.logo->Show();
    world.AdvanceSeconds(0.3f, 0.05f);
    // The waits catch the hide at different stages. Each round ends fully shown, which is the
    // starting point of the next.
    for (float wait : {0.05f, 0.15f, 0.3f}) {
        p.logo->Hide();
        world.AdvanceSeconds(wait, 0.05f);
        p.logo->Show();
        world.AdvanceSeconds(0.6f, 0.05f);
        EXPECT_TRUE(p.sprite->enabled()) << wait;
        // The remembered scale is not uniform, so neither a half-shrunk scale nor a plain scale of
        // 1 would pass.
        EXPECT_EQ(p.sprite->transform()->localScale(), Vector3(2.0f, 1.0f, 1.0f)) << wait;
    }
}

TEST_F(HeaderLogo, TheLogoFollowsThePlanetWithoutTurningAndTakesTheStylesSpriteAndTint) {
    const Quaternion rest = p.logo->transform()->rotation();
    p.holder()->SetLocalPosition(Vector3(4.0f, 5.0f, 0.0f));
    p.planet->transform()->Rotate(Vector3(0.0f, 90.0f, 0.0f));
    // The logo is not a child of the planet, so it takes over the new position in its own update
    // and needs this frame. The planet's quarter turn is not copied.
    world.Step(0.05f);
    EXPECT_LT(Vector3::Distance(p.logo->transform()->position(), p.planet->transform()->position()), 1e-5f);
    EXPECT_LT(Quaternion::Angle(p.logo->transform()->rotation(), rest), 1e-3f);

    p.logo->SetHeaderImage(style);
    EXPECT_EQ(p.sprite->sprite.get(), nullptr) << "a style without a title sprite changes nothing";
    // Adopt takes ownership of the texture and returns a base pointer, hence the cast. The sprite
    // made from it refers to the texture, which has to outlive this block.
    auto* texture = static_cast<Texture2D*>(Assets::Adopt(std::make_unique<Texture2D>(4, 4)));
    style->planetHeader = Sprite::Create(texture, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f));
    style->headerColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    p.logo->SetHeaderImage(style);
    EXPECT_EQ(p.sprite->sprite.get(), style->planetHeader.get());
    EXPECT_EQ(p.sprite->GetRenderedColor("_BaseColor"), Color(0.1f, 0.2f, 0.3f, 1.0f));

    // Hidden, it stays where it was left.
    p.logo->Hide();
    const Vector3 left = p.logo->transform()->position();
    p.holder()->SetLocalPosition(Vector3(-4.0f, 0.0f, 0.0f));
    // The holder has moved, and a visible logo would follow in this frame.
    world.Step(0.05f);
    EXPECT_EQ(p.logo->transform()->position(), left);
}

TEST_F(HeaderLogo, ThePlanetShowsItsLogoWhileActive) {
    p.planet->SetPlanetActive(true);
    // The logo's state changes with the call, while the sprite follows later: on after the 0.2 s
    // delay, off once the shrink is done. The same holds for hiding below.
    EXPECT_TRUE(p.logo->IsActivated());
    world.AdvanceSeconds(0.3f, 0.05f);
    EXPECT_TRUE(p.sprite->enabled());
    p.planet->SetPlanetActive(false);
    EXPECT_TRUE(p.logo->IsHidden());
    world.AdvanceSeconds(0.5f, 0.05f);
    EXPECT_FALSE(p.sprite->enabled());
}

}  // namespace
