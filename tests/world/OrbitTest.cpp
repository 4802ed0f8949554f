// Orbit rings and their dots: layouts, the gathering of a ring as its body sweeps round, ripples,
// zoom moves on alternate frames, the scene pool, and a completed planet's rhythm in an offline
// render.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanetFixture.h"
#include "audio/EventFunnel.h"
#include "audio/InstrumentObject.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "world/OrbitSun.h"
#include "world/SunObject.h"

using namespace Engine;
using namespace WorldTest;
using Zephyn::OrbitDot;
using Zephyn::OrbitSun;
using Zephyn::SunObject;

namespace {

// Adds sun rings and circle geometry to the planet world. Tests move a body by hand with OnCircle
// and step the world, so every sweep angle is known exactly rather than depending on the game's
// own motion.
class Orbits : public PlanetWorld {
protected:
    // The holder on the ring's circle at angle degrees (counter-clockwise from +x, as seen).
    static Vector3 OnCircle(float degrees, float radius = 13.0f) {
        // With the default radius, 0 degrees gives (13, 0, 0) and 90 degrees gives (0, 13, 0), the
        // top of the circle. Falling angles therefore run clockwise on the screen.
        const float r = degrees * Mathf::Deg2Rad;
        return Vector3(radius * std::cos(r), radius * std::sin(r), 0.0f);
    }
    // Drops the depth, because PushDots takes its origin as a pixel position.
    Vector2 Screen(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    // The holder, the distance and the dots' parent are all set before Init, which creates the
    // dots straight away: the ring is already full when this returns, without Show or a frame. The
    // index decides the number of dots and the ring's update offset.
    SunObject* MakeSun(int index, float distance) {
        GameObject* go = world.Create("Sun " + std::to_string(index));
        auto* sun = go->AddComponent<SunObject>();
        sun->sunGFXHolder = world.Create("SunGFX", go->transform());
        sun->orbitDistance = distance;
        GameObject* ring = world.Create("OrbitSun", go->transform());
        auto* orbit = ring->AddComponent<OrbitSun>();
        orbit->dotsHolder = world.Create("Dots", ring->transform());
        orbit->Init(sun, index);
        return sun;
    }
    static int Active(const std::vector<Ref<OrbitDot>>& dots) {
        int n = 0;
        for (const auto& d : dots) n += d->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Orbits, RingsLayOutDotsByTheirPlaceOnTheCircleAtTheCameraPlane) {
    PlanetParts planets[] = {MakeReadyPlanet("P0", 0), MakeReadyPlanet("P1", 1), MakeReadyPlanet("P2", 2)};
    // Each planet index adds 60 dots to a base of 100.
    const size_t expected[] = {100, 160, 220};
    for (int i = 0; i < 3; ++i) {
        planets[i].ring->Show();
        ASSERT_EQ(planets[i].ring->OrbitDots().size(), expected[i]) << i;
        // A quarter of the way through the list is a quarter of the circle: dot 25 of 100, 40 of
        // 160 and 55 of 220 all stand at 90 degrees. The orbit position must then lie straight up
        // at the planet's distance.
        const OrbitDot* dot = planets[i].ring->OrbitDots()[expected[i] / 4].get();
        EXPECT_NEAR(dot->OrbitAngle(), 90.0f, 1e-4f);
        const float d = planets[i].planet->OrbitDistance();
        EXPECT_LT(Vector3::Distance(dot->OrbitPosition(), Vector3(0.0f, d, 0.0f)), 1e-3f);
        // Away from the orbit, a dot rests at a whole number of units from the centre, from 10 to
        // 99. The small tolerance absorbs the rounding in the vector's length.
        const float cloud = dot->OriginalPosition().magnitude();
        EXPECT_TRUE(cloud >= 10.0f && cloud <= 99.0f + 1e-3f && std::fabs(cloud - std::round(cloud)) < 1e-3f) << cloud;
        EXPECT_EQ(dot->transform()->localPosition(), dot->OriginalPosition()) << "at rest in the cloud";
        EXPECT_EQ(dot->transform()->parent(), planets[i].ring->orbitDotHolder->transform());
    }
    // Sun rings are sparser: a base of 60 and 40 more for each index.
    const size_t suns[] = {60, 100, 140};
    for (int i = 0; i < 3; ++i) {
        SunObject* sun = MakeSun(i, 40.0f + 30.0f * float(i));
        auto* orbit = sun->GetComponentInChildren<OrbitSun>();
        EXPECT_EQ(orbit->orbitDots.size(), suns[i]) << i;
        EXPECT_TRUE(orbit->rotateWeight >= 0.6f && orbit->rotateWeight <= 1.0f);
        // A sun ring's offset is its index itself, whereas a planet ring's is its index plus one,
        // as the zoom test shows.
        EXPECT_EQ(orbit->UpdateOffset(), i);
        EXPECT_FALSE(orbit->IsOrbitPath());
    }

    // Without a planet the ring stays empty.
    auto* lonely = world.Create("Lonely ring")->AddComponent<OrbitPlanet>();
    // Show has to report the missing planet once and return without creating dots.
    lonely->Show();
    EXPECT_EQ(world.logs().Count("planet was null"), 1);
    EXPECT_TRUE(lonely->OrbitDots().empty());
}

TEST_F(Orbits, ARingGathersAsItsPlanetSweepsRoundAndCompletesWhenTheAngleWraps) {
    PlanetParts p = MakeReadyPlanet("P");
    p.ring->Show();
    // The position is set before the orbit begins, because the ring takes its starting angle from
    // where the planet stands at that moment. That angle is measured from the top, so 90 degrees
    // on the circle reads as 0.
    p.ring->SetPlanetPosition(OnCircle(90.0f));
    p.ring->UpdatePlanetIsInOrbit(true, false);
    EXPECT_TRUE(p.ring->IsDrawingOrbitPath());
    EXPECT_EQ(p.ring->PrevDrawAngle(), 0.0f);
    EXPECT_NEAR(p.ring->InitialOrbitAngle(), 0.0f, 0.01f) << "at the top of the screen";

    // Clockwise as seen: the angle on the circle falls. 10 degrees a frame.
    float angle = 90.0f;
    int completedAt = -1;
    float blendAtHalf = -1.0f;
    // The limit of 40 frames ends the loop if the ring never completes; completedAt then stays at
    // -1 and the check on it fails.
    for (int frame = 1; frame <= 40 && completedAt < 0; ++frame) {
        angle -= 10.0f;
        // Moved before the step, so the ring sees this frame's angle when it updates.
        p.ring->SetPlanetPosition(OnCircle(angle));
        world.Step(0.05f);
        // After 18 frames of 10 degrees the sweep stands at 180 degrees, so this sample is taken
        // well before completion.
        if (frame == 18) blendAtHalf = p.ring->OrbitDots()[75]->InOrbitAmount();
        if (p.ring->CircleComplete()) completedAt = frame;
    }
    // 36 frames of 10 degrees make exactly 360, which brings the planet back to its starting
    // angle.
    EXPECT_EQ(completedAt, 36) << "the frame the sweep passes its start";
    // Half way round, a dot a quarter turn behind the start has gathered half way.
    EXPECT_NEAR(blendAtHalf, 0.5f, 1e-3f);
    EXPECT_FALSE(p.ring->IsDrawingOrbitPath());
    // The comparison is exact: completion must leave no dot a little short of the orbit.
    for (const auto& dot : p.ring->OrbitDots()) EXPECT_EQ(dot->InOrbitAmount(), 1.0f);

    // Shown again, the ring is whole at once.
    p.ring->Hide();
    // Hiding gives up the dots, so pointers taken from the ring earlier must not be used after
    // this. The completed state outlives them, which is why the next Show needs no new sweep.
    EXPECT_TRUE(p.ring->OrbitDots().empty());
    p.ring->Show();
    for (const auto& dot : p.ring->OrbitDots()) {
        EXPECT_EQ(dot->InOrbitAmount(), 1.0f);
        EXPECT_EQ(dot->transform()->localPosition(), dot->OrbitPosition());
    }
}

TEST_F(Orbits, ASunsRingGathersOnlyWhileItsTurningRunsAndResettingLetsTheSunOrbitAgain) {
    SunObject* sun = MakeSun(1, 40.0f);
    auto* orbit = sun->GetComponentInChildren<OrbitSun>();
    Transform* body = sun->sunGFXHolder->transform();
    // The radius of 40 equals the orbit distance passed to MakeSun, so the body stands on its own
    // ring.
    body->SetLocalPosition(OnCircle(90.0f, 40.0f));
    orbit->BeginOrbit();
    EXPECT_FALSE(orbit->IsDrawingOrbitPath()) << "the sun's ring raises the flag as it draws";
    float angle = 90.0f;
    // The test itself moves the body, so pausing holds back only the ring. The 40 frames sweep 400
    // degrees, more than a full turn, and would complete the circle if drawing were not paused.
    orbit->SetRotationPaused(true);
    for (int frame = 0; frame < 40; ++frame) {
        angle -= 10.0f;
        body->SetLocalPosition(OnCircle(angle, 40.0f));
        world.Step(0.05f);
    }
    EXPECT_FALSE(orbit->CircleComplete()) << "no drawing while the turning is paused";
    orbit->SetRotationPaused(false);
    // One frame with the body standing still is enough to raise the drawing flag.
    world.Step(0.05f);
    EXPECT_TRUE(orbit->IsDrawingOrbitPath());
    int completedAt = -1;
    for (int frame = 1; frame <= 40 && completedAt < 0; ++frame) {
        angle -= 10.0f;
        body->SetLocalPosition(OnCircle(angle, 40.0f));
        world.Step(0.05f);
        if (orbit->CircleComplete()) completedAt = frame;
    }
    // Looser than the planet's exact 36: any frame from 31 to 40 passes, while a ring that never
    // completes leaves -1 and fails.
    EXPECT_GT(completedAt, 30);
    EXPECT_FALSE(orbit->IsDrawingOrbitPath());
    for (const auto& dot : orbit->orbitDots) EXPECT_EQ(dot->InOrbitAmount(), 1.0f);

    // The sun is paused on purpose first, so the check proves that resetting the ring's rotation
    // lifts the pause on the sun itself.
    sun->SetOrbitPaused(true);
    orbit->ResetRotation();
    EXPECT_FALSE(sun->OrbitIsPaused());
}

TEST_F(Orbits, APushRipplesDotsWithinReachByTheirShareOfTheDistance) {
    PlanetParts p = MakeReadyPlanet("P");
    p.ring->Show();
    const auto& dots = p.ring->OrbitDots();
    // Screen pixels per world unit of the orthographic view.
    const float ppu = float(camera->pixelHeight()) / (2.0f * camera->orthographicSize);
    // The dots' places below are given in pixels and divided by ppu, so the push, whose reach is
    // in pixels, meets them at known distances. A dot 100 pixels away has a share of 1 - 100 / 200
    // = 0.5, and half of 6 units is 3.
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    struct Case {
        Vector3 at;
        float expectedShift;
    };
    // Push 6 units within 200 pixels.
    const Case cases[] = {
        {Vector3(100.0f / ppu, 0.0f, 0.0f), 3.0f},  // half the distance: half the amount at the peak
        {Vector3(0.0f, 0.0f, 0.0f), 0.0f},         // at the origin: no direction
        {Vector3(0.0f, 201.0f / ppu, 0.0f), 0.0f},  // out of reach
    };
    // Takes over three dots of the ring for the cases. Rest and orbit positions are made equal and
    // the orbit value is 0, so any movement seen later comes from the push alone.
    for (size_t i = 0; i < 3; ++i) {
        OrbitDot* dot = dots[i].get();
        // The curve rises to 1 at its middle and returns to 0, so the largest shift equals the
        // dot's full share and the dot ends where it began.
        dot->pushCurve = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
        dot->SetupOriginalPosition(cases[i].at);
        dot->SetupOrbitPosition(cases[i].at, 0.0f);
        dot->SetOrbitValue(0.0f);
    }
    p.ring->PushDots(Screen(origin), 6, 200, 1.0f);
    float peak[3] = {0.0f, 0.0f, 0.0f};
    // Sixty frames of 0.01 s reach 0.6 s, just past the peak at 0.5 s. The largest shift has been
    // seen by then, but the dot is still on its way back.
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(0.01f);
        for (size_t i = 0; i < 3; ++i)
            peak[i] = std::max(peak[i], Vector3::Distance(dots[i]->transform()->localPosition(), cases[i].at));
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(peak[i], cases[i].expectedShift, 0.01f) << i;
    EXPECT_GT(dots[0]->transform()->localPosition().x, cases[0].at.x) << "away from the origin";
    // Brings the total to 1.2 s, beyond the end of the one-second push.
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_LT(Vector3::Distance(dots[0]->transform()->localPosition(), cases[0].at), 1e-3f) << "and back";

    // While the ring gathers, pushes are ignored.
    p.ring->BeginOrbit();
    p.ring->PushDots(Screen(origin), 6, 200, 1.0f);
    world.AdvanceSeconds(0.5f, 0.05f);
    // Compared with the position the ring itself wants for the dot, not with its resting place,
    // since gathering may move it.
    EXPECT_LT(Vector3::Distance(dots[0]->transform()->localPosition(), dots[0]->GetCurrentWorldPosition()), 1e-4f);
}

TEST_F(Orbits, ZoomMovesStepOnAlternateFramesWithTheTimeSinceTheRingsLastStep) {
    PlanetParts first = MakeReadyPlanet("P0", 0);
    PlanetParts second = MakeReadyPlanet("P1", 1);
    first.ring->Show();
    second.ring->Show();
    // The offsets differ by one, so one ring falls on odd frames and the other on even ones.
    EXPECT_EQ(first.ring->UpdateOffset(), 1);
    EXPECT_EQ(second.ring->UpdateOffset(), 2);
    first.ring->ZoomToPlanetInfo();
    second.ring->ZoomToPlanetInfo();
    // Dot 0 stands for its whole ring in the counts below.
    const OrbitDot* a = first.ring->OrbitDots()[0].get();
    const OrbitDot* b = second.ring->OrbitDots()[0].get();
    EXPECT_LT(Vector3::Distance(a->ZoomTargetPosition(), a->OriginalPosition().normalized() * 32.0f), 1e-3f)
        << "four times the camera's size, straight out";
    int movedA = 0, movedB = 0, together = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // Positions are copied before the step, because the dots behind these pointers move during
        // it.
        const Vector3 pa = a->transform()->localPosition(), pb = b->transform()->localPosition();
        world.Step(0.03f);
        const bool ma = pa != a->transform()->localPosition(), mb = pb != b->transform()->localPosition();
        movedA += ma;
        movedB += mb;
        together += ma && mb;
    }
    // Each ring moves on every second frame, so 10 frames give 5 moves each and none in common.
    EXPECT_EQ(movedA, 5);
    EXPECT_EQ(movedB, 5);
    EXPECT_EQ(together, 0) << "the rings of a system take turns";
    // A ring that skips a frame has to move by the time of both: 2 times 0.03 s. Using a single
    // frame's time would make the zoom run at half speed.
    EXPECT_NEAR(first.ring->LastDotDeltaTime(), 0.06f, 1e-5f);

    // A hidden ring steps nothing and counts no time.
    second.ring->Hide();
    // These four frames amount to 0.12 s. If a hidden ring counted them, its first step after Show
    // would be too long, and the dots would jump.
    world.StepFrames(4, 0.03f);
    second.ring->Show();
    second.ring->ZoomFromPlanet();
    world.StepFrames(2, 0.03f);
    EXPECT_NEAR(second.ring->LastDotDeltaTime(), 0.06f, 1e-5f);
}

TEST_F(Orbits, ACollapseSwitchesEachDotOffAtItsOwnPointOfTheMove) {
    PlanetParts p = MakeReadyPlanet("P", 2);
    p.ring->Show();
    p.ring->ZoomToSunSelect();
    const auto& dots = p.ring->OrbitDots();
    for (const auto& dot : dots) {
        // Cut-off and duration vary from dot to dot, so the test checks their ranges and later
        // works out each dot's expected time from its own values.
        EXPECT_TRUE(dot->ZoomInCutOffValue() >= 0.4f && dot->ZoomInCutOffValue() <= 1.0f);
        EXPECT_TRUE(dot->ZoomDuration() >= 0.4f - 1e-5f && dot->ZoomDuration() <= 0.8f + 1e-5f);
        // A dot's target lies 5 units from the centre rather than at the centre itself.
        EXPECT_LT(Vector3::Distance(dot->ZoomTargetPosition(), dot->CenterPosition()), 1e-5f);
        EXPECT_NEAR(dot->CenterPosition().magnitude(), 5.0f, 1e-4f);
    }
    // -1 marks a dot not yet seen switched off. A dot that goes off stays in the ring's list, so
    // the indexes stay valid throughout.
    std::vector<float> offAt(dots.size(), -1.0f);
    float elapsed = 0.0f;
    // Forty frames of 0.02 s cover 0.8 s, the longest duration a dot can have.
    for (int frame = 0; frame < 40; ++frame) {
        world.Step(0.02f);
        elapsed += 0.02f;
        for (size_t i = 0; i < dots.size(); ++i)
            if (offAt[i] < 0.0f && !dots[i]->gameObject()->activeSelf()) offAt[i] = elapsed;
    }
    int early = 0;
    for (size_t i = 0; i < dots.size(); ++i) {
        ASSERT_GE(offAt[i], 0.0f) << i;
        const OrbitDot* dot = dots[i].get();
        // Off once the eased move has passed the dot's cut-off (stepped every other frame).
        const float earliest = std::acos(1.0f - 2.0f * dot->ZoomInCutOffValue()) / Mathf::PI * dot->ZoomDuration();
        // The formula inverts the ease (1 - cos(pi * t)) / 2 to find when it reaches the cut-off.
        // A cut-off of 0.5 with a duration of 0.6 s gives acos(0) / pi = 0.5, so 0.3 s; a cut-off
        // of 1 gives the full duration.
        EXPECT_GE(offAt[i] + 1e-4f, earliest) << i;
        // The 0.1 s allowance covers the wait for the ring's turn, since it steps only every 0.04
        // s here.
        EXPECT_LE(offAt[i], std::min(earliest, dot->ZoomDuration()) + 0.1f) << i;
        // Counts only dots that went off clearly before their own end, by more than 0.05 s. The
        // check after the loop needs just one such dot.
        if (offAt[i] < dot->ZoomDuration() - 0.05f) ++early;
    }
    EXPECT_GT(early, 0) << "most dots leave before the move ends";
}

TEST_F(Orbits, ThePoolGrowsByOneDotPerRequestOnceEveryDotIsOut) {
    auto* small = world.Create("Small pool")->AddComponent<Zephyn::PlanetOrbitDotPool>();
    // The pool is filled by hand, so its size is exactly 3 and the point where it runs out is
    // known.
    for (int i = 0; i < 3; ++i) small->orbitDots.emplace_back(small->CreateNewDot());
    GameObject* parent = world.Create("Parent");
    std::vector<OrbitDot*> taken;
    // The first three requests use up the existing dots, so none of them may log a new one.
    for (int i = 0; i < 3; ++i) taken.push_back(small->GetDot(parent));
    EXPECT_EQ(world.logs().Count("No available orbit dots, adding a new one"), 0);
    for (OrbitDot* dot : taken) {
        EXPECT_TRUE(dot->IsInUse());
        EXPECT_TRUE(dot->gameObject()->activeSelf());
        EXPECT_EQ(dot->transform()->parent(), parent->transform());
    }
    for (int extra = 1; extra <= 2; ++extra) {
        taken.push_back(small->GetDot(parent));
        // Growth is by a single dot, not by doubling: 4 after the first extra request and 5 after
        // the second, with one log line each. The pointers in taken refer to the dots themselves,
        // so they survive the growth of the pool's list.
        EXPECT_EQ(small->orbitDots.size(), size_t(3 + extra));
        EXPECT_EQ(world.logs().Count("No available orbit dots, adding a new one"), extra);
    }
    // A released dot is switched off and moved back beneath the pool, so it no longer hangs on the
    // parent that borrowed it.
    small->ReleaseDot(taken[1]);
    EXPECT_FALSE(taken[1]->IsInUse());
    EXPECT_FALSE(taken[1]->gameObject()->activeSelf());
    EXPECT_EQ(taken[1]->transform()->parent(), small->transform());
    // The released dot is the only free one and lies behind the search position, so the search has
    // to wrap round. Finding it means the pool does not grow, and the log count stays at 2.
    EXPECT_EQ(small->GetDot(parent), taken[1]) << "looked for from the cursor round to the start";
    EXPECT_EQ(world.logs().Count("No available orbit dots, adding a new one"), 2);
}

TEST_F(Orbits, APulseFadesTheRingFromTheSunsColourAndAGlowTurnsItGold) {
    PlanetParts p = MakeReadyPlanet("P");
    p.ring->Show();
    const OrbitDot* dot = p.ring->OrbitDots()[0].get();
    // A ring that has not pulsed is white at half opacity; after the pulse below it ends white at
    // full opacity.
    EXPECT_EQ(dot->CurrentColor(), Color(1.0f, 1.0f, 1.0f, 0.5f));
    p.ring->PulseOrbit(Color(1.0f, 0.0f, 0.0f, 1.0f));
    world.AdvanceSeconds(0.5f, 0.05f);
    // Half a second in, the scale has to lie strictly between its start of 0.3 and its end of 0.1.
    EXPECT_GT(dot->CurrentScale(), 0.1f);
    EXPECT_LT(dot->CurrentScale(), 0.3f);
    // Brings the time since the pulse to 1.1 s, past its one-second length, so the final values
    // can be compared directly.
    world.AdvanceSeconds(0.6f, 0.05f);
    EXPECT_EQ(dot->CurrentColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(dot->CurrentScale(), 0.1f, 1e-6f);
    p.ring->SetOrbitGlow(true);
    world.AdvanceSeconds(1.1f, 0.05f);
    const Color gold = dot->CurrentColor();
    EXPECT_NEAR(gold.r, 1.0f, 1e-6f);
    // The green and blue parts are 235 / 255 and 4 / 255.
    EXPECT_NEAR(gold.g, 0.92156863f, 1e-6f);
    EXPECT_NEAR(gold.b, 0.015686275f, 1e-6f);
    EXPECT_NEAR(gold.a, 1.0f, 1e-6f);
}

TEST_F(Orbits, ADragTurnsTheRingWhileHeldAndItEasesBackAfterwards) {
    PlanetParts p = MakeReadyPlanet("P");
    // Called only once: the amount stays in force and turns the ring 2 degrees on each of the next
    // 5 frames, which makes 10.
    p.ring->Rotate(Vector2(2.0f, 0.0f));
    world.StepFrames(5, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, p.ring->transform()->localRotation()), 10.0f, 0.01f);
    // The amount must be exactly 0 again, while the rotation gets 12 s to ease back and is checked
    // with a tolerance.
    p.ring->ResetRotation();
    world.AdvanceSeconds(12.0f, 0.05f);
    EXPECT_EQ(p.ring->RotateAmount(), 0.0f);
    EXPECT_LT(Quaternion::Angle(Quaternion::identity, p.ring->transform()->localRotation()), 1e-3f);

    // Not while the planet animates, nor while paused.
    p.planet->SetAnimating(true);
    // During an animation the drag is refused outright, so no amount is stored that could turn the
    // ring later.
    p.ring->Rotate(Vector2(5.0f, 0.0f));
    EXPECT_EQ(p.ring->RotateAmount(), 0.0f);
    p.planet->SetAnimating(false);
    p.ring->SetRotationIsPaused(true);
    p.ring->Rotate(Vector2(5.0f, 0.0f));
    // When paused, the check is on the ring's rotation, not on the stored amount.
    world.StepFrames(3, 0.05f);
    EXPECT_LT(Quaternion::Angle(Quaternion::identity, p.ring->transform()->localRotation()), 1e-3f);
}

// ---- the orbit rhythm -------------------------------------------------------------------------

class OrbitRhythm : public Orbits {
protected:
    // Prepares a fully completed planet whose rhythm plays a one-sample click into a recording.
    // Notes can then be timed from the rendered audio and compared with what the ring shows.
    void SetUp() override {
        Orbits::SetUp();
        AudioRuntime::SetRecording(true);
        world.Create("Samples")->AddComponent<Zephyn::AudioSystem::SamplePlayer>();
        world.Create("Router")->AddComponent<Zephyn::EventFunnel>();
        // Both completions are registered under the name the planet is made with, before it is
        // made. Only a fully completed planet plays its orbit audio.
        store->RegisterPlanetCompleted("P");
        store->RegisterPlanetCompletedFully("P");
        p = MakeReadyPlanet("P");
        p.planet->planetBPM = 120;
        // Equal to the planet's own tempo. At 120 beats per minute a beat lasts 0.5 s and a
        // sixteenth 0.125 s.
        clock->SetTempo(120);
        root->SetCurrentSunSystem(system);
        p.ring->Show();
        player = ScriptableObject::CreateInstance<Zephyn::AudioSystem::PuzzleAudioPlayerBase>();
        // 2400 samples at 48000 per second last 0.05 s, and only the first is not silent, so each
        // note gives one sharp rise to look for.
        std::vector<float> click(2400, 0.0f);
        click[0] = 1.0f;
        auto* instrument = ScriptableObject::CreateInstance<Zephyn::AudioSystem::InstrumentObject>();
        instrument->audioClips.emplace_back(AudioClip::Create("click", 2400, 1, 48000, click));
        instrument->scaleNotes = false;
        instrument->stopDuration = 0.01f;
        player->instrumentObject = instrument;
        player->playbackRate = Zephyn::AudioSystem::Metronome::TickRate::Sub16;
        p.rhythm->audioPlayer = player;
        // Sixteen steps with hits on 0 and 8, which puts the notes 8 times 0.125 = 1 s apart.
        p.rhythm->pattern.assign(16, false);
        p.rhythm->pattern[0] = p.rhythm->pattern[8] = true;
        world.Step(kDt);
        // The recording is emptied and the audio clock read with no frame between them, so the
        // first recorded sample belongs to recordStart. A step in between would shift every onset.
        AudioRuntime::ClearRecording();
        recordStart = AudioSettings::dspTime();
    }
    // Seconds on the audio clock at which the recording rises above half scale.
    std::vector<double> Onsets() const {
        std::vector<double> at;
        const std::vector<float>& out = AudioRuntime::recorded();
        // The recording holds two interleaved channels and only the first is read, so index 48000
        // is frame 24000, half a second after recordStart. A frame counts only if the one before
        // it was at or below half scale, so a louder stretch gives one onset.
        for (size_t i = 0; i + 1 < out.size() / 2; ++i)
            if (out[2 * i] > 0.5f && (i == 0 || out[2 * (i - 1)] <= 0.5f)) at.push_back(recordStart + double(i) / 48000.0);
        return at;
    }
    // A power of two, so adding up frame times brings no rounding; a sixteenth at 120 beats per
    // minute is exactly 8 frames.
    static constexpr float kDt = 1.0f / 64.0f;
    PlanetParts p;
    Zephyn::AudioSystem::PuzzleAudioPlayerBase* player = nullptr;
    double recordStart = 0.0;
};

TEST_F(OrbitRhythm, TwoStepsOfSixteenPlayTwoNotesAndPulseTheRingWhenEachIsHeard) {
    int ticks = 0;
    const Color sun = systemData->defaultSunColor;
    std::vector<double> pulses;
    p.planet->PlayOrbitAudio();
    EXPECT_TRUE(p.rhythm->IsPlaying());
    clock->OnTick16.Add([&] { ++ticks; });
    const OrbitDot* dot = p.ring->OrbitDots()[0].get();
    bool wasPulsing = false;
    // 20 sixteenths at 120 bpm: 2.5 s.
    while (ticks < 20) {
        // The 20 ticks cover steps 0 to 19, with hits at 0, 8 and 16. The last is step 0 of the
        // second round, so three notes are expected.
        world.Step(kDt);
        // A pulse starts at scale 0.3 in the sun's colour and falls to 0.1 over a second.
        const bool pulsing = dot->CurrentScale() > 0.28f;
        // Only the change into a pulse is recorded. Notes are 1 s apart, so the scale falls below
        // 0.28 in between and each pulse is counted once.
        if (pulsing && !wasPulsing) {
            pulses.push_back(AudioSettings::dspTime());
            EXPECT_LT(Vector4::Distance(Vector4(dot->CurrentColor()), Vector4(sun)), 0.05f);
        }
        wasPulsing = pulsing;
    }
    // The sequence step has advanced once for each note, while the pattern step has advanced on
    // every tick and wraps at 16, giving 4.
    EXPECT_EQ(p.rhythm->SequenceStep(), 3) << "counts notes, unwrapped";
    EXPECT_EQ(p.rhythm->PatternStep(), 20 % 16);
    // Lets notes already scheduled ahead reach the recording. It is too short to get to the next
    // hit at step 24.
    world.AdvanceSeconds(0.3f, kDt);
    const std::vector<double> notes = Onsets();
    ASSERT_EQ(notes.size(), 3u) << "steps 0 and 8 of the first sixteen, and step 0 again";
    EXPECT_NEAR(notes[2] - notes[1], 8 * 0.125, 1e-4) << "eight sixteenths apart";
    ASSERT_EQ(pulses.size(), 3u);
    // The pulse waits for its note (the tick came 0.2 s ahead of it); the scheduler's start of a
    // tween shows it a few frames later.
    for (size_t i = 0; i < 3; ++i) {
        // A pulse may show at most one frame before its note and four frames after it, which is
        // 0.0625 s.
        EXPECT_GE(pulses[i], notes[i] - kDt) << i;
        EXPECT_LE(pulses[i], notes[i] + 4 * kDt) << i;
    }

    p.planet->StopOrbitAudio();
    EXPECT_FALSE(p.rhythm->IsPlaying());
    // Stopping has to freeze the pattern step, even though the clock keeps ticking for the next
    // second.
    const int step = p.rhythm->PatternStep();
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(p.rhythm->PatternStep(), step);
    // Playing twice must not hook the rhythm to the clock twice, or four ticks would advance it by
    // eight steps. It also continues from the step where it stopped instead of starting again at
    // 0.
    p.planet->PlayOrbitAudio();
    p.planet->PlayOrbitAudio();
    ticks = 0;
    while (ticks < 4) world.Step(kDt);
    EXPECT_EQ(p.rhythm->PatternStep(), (step + 4) % 16) << "played twice, stepping once per tick";
}

TEST_F(OrbitRhythm, OnlyAFullyCompletedPlanetPlaysAndAnEmptyPatternPlaysNothing) {
    PlanetParts other = MakeReadyPlanet("Unfinished", 1);
    // Player and pattern are the same as the completed planet's, so only the missing completion
    // can keep this one silent.
    other.rhythm->audioPlayer = player;
    other.rhythm->pattern = p.rhythm->pattern;
    other.planet->PlayOrbitAudio();
    EXPECT_FALSE(other.rhythm->IsPlaying());

    p.rhythm->pattern.clear();
    p.planet->PlayOrbitAudio();
    // One second is eight sixteenths, long enough for a pattern with hits to have sounded. The
    // sequence step counts notes, so it has to stay at 0.
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_TRUE(Onsets().empty());
    EXPECT_EQ(p.rhythm->SequenceStep(), 0);

    // Stopped first, so that the next call is a fresh start with the changed rate.
    p.planet->StopOrbitAudio();
    player->playbackRate = static_cast<Zephyn::AudioSystem::Metronome::TickRate>(33);
    // An unsupported rate has to be rejected by the call itself, not later on a tick.
    EXPECT_THROW(p.planet->PlayOrbitAudio(), ArgumentOutOfRangeException);
}

}  // namespace
