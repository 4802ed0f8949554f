// The galaxy view: suns built once per galaxy and reused, the seeded draws that place them, the
// unlock and completion presentation, the fly-in, the orbit of completed suns with their victory
// lap, the focus on a picked sun, the connection line and the lookups.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GalaxyWorld.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/OrbitSun.h"

using namespace Engine;
using namespace GalaxyTest;

namespace {

// Enters small made-up galaxies through the manager, lets simulated time run and reads the suns'
// state, placement, materials and transforms. Entering builds the suns from the manager's
// template, so a replacement template, a seed or a screen layout must be set beforehand.
// Completing a system changes its data; the look of the suns follows once UpdateSunCompleted and
// UpdateSunsUnlocked are called, the latter with delays. Because placement and stagger use the
// shared random source, the tests that predict them replay the same seed in a generator of their
// own. Most timing checks bracket an event between two moments instead of naming its exact frame.
class Galaxy : public GalaxyWorld {
protected:
    // Seconds after the call at which each sun is first shown unlocked: 0 when it already is, none
    // when it never is within the window. Frames of 10 ms.
    std::vector<std::optional<float>> UnlockTimes(float window) {
        // Entries start empty, and an empty entry at the end means the sun was not shown unlocked
        // within the window.
        std::vector<std::optional<float>> at(galaxy->suns.size());
        // Recorded before the first step, so a sun that is already open reads exactly 0 and not
        // one frame.
        for (size_t i = 0; i < at.size(); ++i)
            if (Sun(i)->IsShownUnlocked()) at[i] = 0.0f;
        const double start = Time::timeAsDouble();
        while (Time::timeAsDouble() - start < window) {
            world.Step(0.01f);
            for (size_t i = 0; i < at.size(); ++i)
                if (!at[i] && Sun(i)->IsShownUnlocked()) at[i] = float(Time::timeAsDouble() - start);
        }
        return at;
    }
    // Plain suns without a ring, so that only the galaxy's own draws touch the random source.
    void UsePlainSuns() {
        // The sun names a holder and a graphics child by id and has no orbit ring, whose setup
        // could draw random numbers between those of the galaxy.
        world.WriteContent("world/PlainSun.prefab.json", R"({"objects": [{"id": 1, "name": "Sun",
            "components": [{"type": "Zephyn.SunObject", "id": 2, "sunGFXHolder": {"ref": 3}, "sunGFX": {"ref": 4}}],
            "children": [{"id": 3, "name": "Holder", "components": [], "children": [
                {"id": 4, "name": "GFX", "components": []}]}]}]})");
        // Takes effect for suns built after this point, so call it before entering a galaxy.
        galaxy->sunObjectTemplate = Assets::Load<SunObject>("world/PlainSun.prefab.json");
    }
};

TEST_F(Galaxy, IsBuiltOnceAndReusedOnReentryWhileASecondGalaxyAddsARecord) {
    const std::vector<System> systems = FourSystems();
    GalaxyObject* main = MakeGalaxy(systems);
    Enter(main);
    ASSERT_EQ(galaxy->suns.size(), 4u);
    EXPECT_TRUE(galaxy->IsInit());
    EXPECT_EQ(galaxy->LoadedGalaxy(), main);
    EXPECT_EQ(world.logs().Count("init galaxy manager"), 1);
    std::vector<SunObject*> first;
    std::vector<std::pair<float, float>> placed;
    for (size_t i = 0; i < 4; ++i) {
        SunObject* sun = Sun(i);
        first.push_back(sun);
        // Angle and depth are drawn at random when a sun is set up. Comparing them after re-entry
        // would expose a repeated setup even if the objects were the same.
        placed.emplace_back(sun->CurrentAngle(), sun->Depth());
        EXPECT_EQ(sun->gameObject()->name(), systems[i].data->systemName);
        EXPECT_EQ(sun->transform()->parent(), galaxy->transform());
        EXPECT_EQ(sun->sunSystem.get(), systems[i].templ);
        EXPECT_EQ(sun->sunSystemData.get(), systems[i].data);
        EXPECT_EQ(sun->SunIndex(), int(i));
        // The speed is a whole number drawn from 5 up to but not including 30, which makes 29 the
        // largest.
        EXPECT_GE(sun->initialOrbitSpeed, 5.0f);
        EXPECT_LE(sun->initialOrbitSpeed, 29.0f);
        EXPECT_EQ(sun->CurrentOrbitSpeed(), sun->initialOrbitSpeed);
        EXPECT_TRUE(sun->OrbitIsPaused());
        // The ring grows with the index: 60, 100, 140 and 180 dots for the four suns.
        EXPECT_EQ(sun->orbitSun->orbitDots.size(), 60u + 40u * i) << "the ring set up with the sun's index";
    }
    const int children = galaxy->transform()->childCount();

    // Back to the title and in again: the same suns, switched on again, with their places.
    galaxy->UnloadGalaxy();
    for (SunObject* sun : first) EXPECT_FALSE(sun->gameObject()->activeSelf());
    Enter(main);
    // An unchanged child count shows that no spare suns were created beside the reused ones.
    EXPECT_EQ(galaxy->transform()->childCount(), children);
    EXPECT_EQ(galaxy->LoadedGalaxies().size(), 1u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Sun(i), first[i]);
        EXPECT_TRUE(Sun(i)->gameObject()->activeSelf());
        EXPECT_EQ(std::make_pair(Sun(i)->CurrentAngle(), Sun(i)->Depth()), placed[i]) << "no second Init";
    }

    // The second galaxy gets suns of its own; the first galaxy's come back with it.
    GalaxyObject* patch = MakeGalaxy({MakeSystem("Patch1", "Patch1_0001"), MakeSystem("Patch2", "Patch2_0002")}, "Patch");
    Enter(patch);
    ASSERT_EQ(galaxy->LoadedGalaxies().size(), 2u);
    // The list holds the suns of the galaxy now shown, while the first galaxy's suns stay in its
    // own record.
    ASSERT_EQ(galaxy->suns.size(), 2u);
    EXPECT_EQ(Sun(0)->gameObject()->name(), "Patch1");
    EXPECT_EQ(galaxy->LoadedGalaxy(), patch);
    Enter(main);
    // Going back to the first galaxy must find its record, not append a third.
    EXPECT_EQ(galaxy->LoadedGalaxies().size(), 2u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Sun(i), first[i]);
}

TEST_F(Galaxy, SeededDrawsGiveEverySpeedFirstThenEachSunsDepthAndAngle) {
    UsePlainSuns();
    // Seeded right before entering, because the draws are made while the suns are built.
    Random::InitState(11);
    Enter(MakeGalaxy(FourSystems()));
    // A separate generator with the same seed replays the sequence without touching the shared
    // source.
    RandomGenerator expected(11);
    std::vector<int> speeds;
    // The four speeds are draws 1 to 4; then come depth and angle for sun 0 as draws 5 and 6, for
    // sun 1 as 7 and 8, and so on to 12. The two loops must keep this order, or later expectations
    // compare the wrong numbers.
    for (int i = 0; i < 4; ++i) speeds.push_back(expected.Range(5, 30));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Sun(i)->initialOrbitSpeed, float(speeds[i])) << i;
        EXPECT_EQ(Sun(i)->Depth(), float(expected.Range(-50, 50))) << i;
        EXPECT_EQ(Sun(i)->CurrentAngle(), float(expected.Range(0, 360))) << i;
    }
}

TEST_F(Galaxy, OrbitRadiiFollowTheLayoutsSpacing) {
    Enter(MakeGalaxy(FourSystems()));
    // Steps of 20 from 30, so sun 3 lies at 30 + 3 x 20 = 90.
    const float landscapeRadii[] = {30, 50, 70, 90};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Sun(i)->orbitDistance, landscapeRadii[i]);

    Portrait();
    // A new galaxy is needed because suns already built would be reused with their landscape
    // radii. In portrait the steps are 12.5 from 22, so sun 2 lies at 22 + 2 x 12.5 = 47.
    Enter(MakeGalaxy({MakeSystem("P1", "P1_1"), MakeSystem("P2", "P2_2"), MakeSystem("P3", "P3_3")}, "Tall"));
    const float portraitRadii[] = {22, 34.5f, 47};
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Sun(i)->orbitDistance, portraitRadii[i]);
}

TEST_F(Galaxy, UnlockDelaysFollowTheGalaxysRule) {
    struct Row {
        const char* what;
        bool allUnlockedFromStart;
        std::set<size_t> completed;
        // Expected seconds; -1: never; NAN: the rule's random stagger, computed below.
        std::vector<float> delays;
    };
    // Completed suns are shown at once where the whole galaxy is open or the first system is done.
    // While the first system is still open, the first sun alone appears, after 2.5 s, and a later
    // completed system changes nothing.
    const std::vector<Row> rows = {
        {"all unlocked, suns 0 and 2 completed", true, {0, 2}, {0.0f, 2.5f, 0.0f, 3.5f}},
        {"first system open: only the first sun", false, {}, {2.5f, -1.0f, -1.0f, -1.0f}},
        {"first system open, a later one completed", false, {2}, {2.5f, -1.0f, -1.0f, -1.0f}},
        {"first completed: the stagger", false, {0, 2}, {}},
        {"first completed alone: the stagger", false, {0}, {}},
    };
    // Also part of the galaxy and system names, so each row gets fresh suns instead of those left
    // by the row before.
    int seed = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<System> systems;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "S" + std::to_string(seed) + "_" + std::to_string(i);
            systems.push_back(MakeSystem(name, name + "_id"));
        }
        GalaxyObject* g = MakeGalaxy(systems, "G" + std::to_string(seed));
        g->allUnlockedFromStart = row.allUnlockedFromStart;
        Enter(g);
        for (size_t i : row.completed) Complete(systems[i]);

        std::vector<float> delays = row.delays;
        // An empty list marks the rows with the random stagger. The delay starts at 5 s and grows
        // by 0.25 s give or take 0.1 for each sun, completed or not. Sun 3 thus comes after 5.45
        // to 6.05 s, inside the 7 s window.
        if (delays.empty()) {
            RandomGenerator draws(seed);
            float delay = 5.0f;
            for (size_t i = 0; i < 4; ++i) {
                // A completed sun gets 0 but still uses up a draw and moves the delay on, so the
                // suns after it keep their later slots.
                delays.push_back(row.completed.count(i) ? 0.0f : delay);
                delay += 0.25f + draws.Range(-0.1f, 0.1f);
            }
        }
        // Seeded after entering, since building the suns draws from the same source. The increment
        // follows the use above, so prediction and run share one seed.
        Random::InitState(seed++);
        galaxy->UpdateSunsUnlocked();
        const auto at = UnlockTimes(7.0f);
        for (size_t i = 0; i < 4; ++i) {
            if (delays[i] < 0.0f) {
                EXPECT_FALSE(at[i].has_value()) << "sun " << i;
            } else {
                // Asserted because the next line reads the value, which must not happen on an
                // empty entry.
                ASSERT_TRUE(at[i].has_value()) << "sun " << i;
                // Sampling every 10 ms can report an unlock slightly late; the margin allows two
                // and a half frames.
                EXPECT_NEAR(*at[i], delays[i], 0.025f) << "sun " << i;
            }
        }
    }
}

TEST_F(Galaxy, CompletionFlagsFollowTheFirstSystem) {
    const std::vector<System> systems = FourSystems();
    Enter(MakeGalaxy(systems));
    Complete(systems[2]);
    // First system open: only the first sun, and it shows large whatever its system says.
    galaxy->UpdateSunCompleted();
    EXPECT_TRUE(Sun(0)->IsShownCompleted());
    // System 2 is completed in the data, yet its sun is not presented so while the first system is
    // still open.
    EXPECT_FALSE(Sun(2)->IsShownCompleted());
    EXPECT_TRUE(Near(Sun(0)->GetIdleScale(), Vector3(15, 15, 15)));

    // First system completed: every sun by its own system.
    Complete(systems[0]);
    galaxy->UpdateSunCompleted();
    // The first sun now counts by its own completion, and the sun of system 2 shows what was held
    // back before.
    const bool expected[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Sun(i)->IsShownCompleted(), expected[i]) << i;
}

TEST_F(Galaxy, FlyInSettlesTheFirstSunAsTheFirstEntryAndTheOthersAsLaterOnes) {
    const std::vector<System> systems = FourSystems();
    galaxy->Show();
    root->SetCurrentGalaxy(MakeGalaxy(systems));
    galaxy->EnterGalaxy();
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Sun(i)->IsExploding());
    EXPECT_TRUE(galaxy->GetIsAnimating());
    EXPECT_FALSE(galaxy->AllSunsStarted());
    std::vector<Vector3> targets;
    // Resting places are noted at the start. No system is completed, so no sun circles, and these
    // are still the places to land on when the flight ends.
    for (size_t i = 0; i < 4; ++i) targets.push_back(Sun(i)->GetLocalIdlePosition());
    Material* locked = Sun(0)->sunColorLockedMaterial.get();
    Material* transition = Sun(0)->sunColorTransitionMaterial.get();

    // The two waits bracket the flight: still under way after 1 s, over by 1.25 s.
    world.AdvanceSeconds(1.0f);
    EXPECT_TRUE(Sun(1)->IsExploding()) << "still flying at 1 s";
    EXPECT_FALSE(Near(Holder(1)->transform()->localPosition(), targets[1]));
    world.AdvanceSeconds(0.25f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Sun(i)->IsExploding());
        EXPECT_TRUE(Near(Holder(i)->transform()->localPosition(), targets[i])) << i;
    }
    EXPECT_TRUE(galaxy->DidExplode());
    EXPECT_FALSE(galaxy->GetIsAnimating());
    // Only the first sun ran the first entry's arrival, which starts its colour fade.
    EXPECT_EQ(Sun(0)->sunRenderer->sharedMaterial(), transition);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(Sun(i)->sunRenderer->sharedMaterial(), locked) << i;

    // A later entry: every sun arrives as on later entries.
    world.AdvanceSeconds(1.0f);
    galaxy->EnterGalaxy();
    world.AdvanceSeconds(1.25f);
    EXPECT_EQ(Sun(0)->sunRenderer->sharedMaterial(), locked) << "no second fade";
}

TEST_F(Galaxy, ACompletedSunCirclesClockwiseAndRunsItsVictoryLapOncePerRun) {
    // A lap curve at 1 for its first 80 % and falling to 0 at its end.
    world.WriteContent("world/LapSun.prefab.json", R"({"objects": [{"id": 1, "name": "Sun",
        "components": [{"type": "Zephyn.SunObject", "id": 2, "sunGFXHolder": {"ref": 3}, "sunGFX": {"ref": 4},
            "audioVictoryLap": "world/cues/VictoryLap.asset.json",
            "victoryLapCurve": {"keys": [{"time": 0, "value": 1}, {"time": 0.8, "value": 1}, {"time": 1, "value": 0}]}}],
        "children": [{"id": 3, "name": "Holder", "components": [], "children": [{"id": 4, "name": "GFX", "components": []}]}]}]})");
    galaxy->sunObjectTemplate = Assets::Load<SunObject>("world/LapSun.prefab.json");
    const std::vector<System> systems = FourSystems();
    // Completed before entering, so the sun goes straight from its arrival into orbit and the lap.
    Complete(systems[0]);
    galaxy->Show();
    root->SetCurrentGalaxy(MakeGalaxy(systems));
    galaxy->EnterGalaxy();
    // Long enough for the fly-in to finish and the lap to begin, but still in the flat part of the
    // curve.
    world.AdvanceSeconds(1.2f);
    SunObject* done = Sun(0);
    SunObject* open = Sun(1);
    ASSERT_TRUE(done->IsInOrbit());
    EXPECT_FALSE(open->IsInOrbit());
    EXPECT_TRUE(done->DoingVictoryLap());
    EXPECT_FALSE(done->IsSelectable());
    EXPECT_TRUE(galaxy->GetIsAnimating());
    EXPECT_EQ(Plays("VictoryLap"), 1);

    // During the lap: 200 degrees per second on top of the sun's own speed, clockwise.
    const float speed = done->initialOrbitSpeed;
    // The curve is still at 1 here, so the full extra speed applies to the frame measured next.
    world.AdvanceSeconds(0.5f);
    float before = done->CurrentAngle();
    const Vector3 rest = open->sunGFXHolder->transform()->localPosition();
    world.Step(0.1f);
    // The angle falls when circling clockwise, hence before minus after. With a speed of 10 the
    // frame covers 0.1 x 210 = 21 degrees.
    EXPECT_NEAR(before - done->CurrentAngle(), 0.1f * (speed + 200.0f), 1e-3f);
    EXPECT_TRUE(Near(done->sunGFXHolder->transform()->localPosition(), done->GetLocalIdlePosition()))
        << "placed late in the frame, in the orbit plane";
    EXPECT_FLOAT_EQ(done->GetLocalIdlePosition().z, 0.0f);
    EXPECT_TRUE(Near(open->sunGFXHolder->transform()->localPosition(), rest)) << "an open sun never moves";

    // After the lap: its own speed, selectable again.
    world.AdvanceSeconds(4.6f);
    EXPECT_FALSE(done->DoingVictoryLap());
    EXPECT_TRUE(done->DidVictoryLap());
    EXPECT_TRUE(done->IsSelectable());
    before = done->CurrentAngle();
    world.Step(0.1f);
    EXPECT_NEAR(before - done->CurrentAngle(), 0.1f * speed, 1e-3f);

    // A later entry: no second lap.
    galaxy->EnterGalaxy();
    // Covers the second fly-in and the moment at which a lap would start; the sound count staying
    // at 1 shows that none did.
    world.AdvanceSeconds(1.5f);
    EXPECT_EQ(Plays("VictoryLap"), 1);
    EXPECT_FALSE(done->DoingVictoryLap());
}

TEST_F(Galaxy, FocusFliesAnUnlockedSunInAndPushesTheOthersButIgnoresALockedOne) {
    const std::vector<System> systems = FourSystems();
    Enter(MakeGalaxy(systems));
    int arrived = 0;
    // The callback counts its calls, so the test can catch one that comes too early, twice, or for
    // a sun that was refused.
    galaxy->FocusOnSun(Sun(1), [&] { ++arrived; });
    world.AdvanceSeconds(1.5f);
    EXPECT_EQ(arrived, 0) << "a locked sun never calls back";
    EXPECT_FALSE(Sun(1)->IsFocused());
    // A refused focus must leave no trace: no current sun and none of the others pushed aside.
    EXPECT_EQ(galaxy->CurrentSun(), nullptr);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Sun(i)->IsHidden());

    galaxy->FocusOnSun(Sun(0), [&] { ++arrived; });
    EXPECT_EQ(galaxy->CurrentSun(), Sun(0));
    EXPECT_TRUE(Sun(0)->IsFocused());
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Sun(i)->IsHidden());
    // Arrival is bracketed between 0.65 s and 0.85 s. The extra second afterwards checks that the
    // callback is not repeated.
    world.AdvanceSeconds(0.65f);
    EXPECT_EQ(arrived, 0) << "only on arrival";
    world.AdvanceSeconds(0.2f);
    EXPECT_EQ(arrived, 1);
    world.AdvanceSeconds(1.0f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(Galaxy, TheConnectionLineJoinsTheTwoSunsUntilTheTargetIsFocused) {
    const std::vector<System> systems = FourSystems();
    Complete(systems[0]);
    Enter(MakeGalaxy(systems));
    galaxy->Show();
    LineRenderer* line = galaxy->lineRenderer.get();
    // The first system named gives the start of the line and the second its end, here from sun 3
    // to sun 1. The second is the target whose focus ends the line.
    galaxy->SetDidEncounterLockedPlanet(true, systems[3].data, systems[1].data);
    EXPECT_TRUE(line->enabled());
    // The suns are moved after the line was switched on, so its end points must be read again in
    // the next frame and not kept from the call.
    Holder(3)->transform()->SetLocalPosition(Vector3(10, 20, 0));
    Holder(1)->transform()->SetLocalPosition(Vector3(-5, 5, 0));
    world.Step();
    EXPECT_TRUE(Near(line->GetPosition(0), Holder(3)->transform()->position()));
    EXPECT_TRUE(Near(line->GetPosition(1), Holder(1)->transform()->position()));

    // Focusing another sun keeps it; focusing the target hides it.
    galaxy->FocusOnSun(Sun(0));
    EXPECT_TRUE(galaxy->DrawsSunConnection());
    galaxy->FocusOnSun(Sun(1));
    EXPECT_FALSE(galaxy->DrawsSunConnection());
    EXPECT_FALSE(line->enabled());
}

TEST_F(Galaxy, LookupsAnswerTheMatchingSunTheFirstSunOrNone) {
    // A galaxy without suns answers none, whatever it is asked.
    const std::vector<System> systems = FourSystems();
    Enter(MakeGalaxy({}));
    EXPECT_TRUE(galaxy->suns.empty());
    EXPECT_EQ(galaxy->GetSunObject(systems[2].templ), nullptr);
    EXPECT_EQ(galaxy->GetSunObject(systems[2].data), nullptr);
    // Both updates look at the first system to choose their rule, so they have to cope with there
    // being none.
    galaxy->UpdateSunCompleted();
    galaxy->UpdateSunsUnlocked();

    Enter(MakeGalaxy(systems));
    EXPECT_EQ(galaxy->GetSunObject(systems[2].templ), Sun(2));
    EXPECT_EQ(galaxy->GetSunObject(systems[2].data), Sun(2));
    const System stranger = MakeSystem("Stranger", "Stranger_99");
    // The two lookups differ on a miss: by system the first sun is the fallback, by data the
    // answer is none. A null argument gets none from both.
    EXPECT_EQ(galaxy->GetSunObject(stranger.templ), Sun(0)) << "an unknown system: the first sun";
    EXPECT_EQ(galaxy->GetSunObject(stranger.data), nullptr);
    // The cast picks the overload, as a bare nullptr would fit both.
    EXPECT_EQ(galaxy->GetSunObject(static_cast<const SunSystem*>(nullptr)), nullptr);
    EXPECT_EQ(galaxy->GetSunObject(static_cast<const SunSystemDataObject*>(nullptr)), nullptr);
}

TEST_F(Galaxy, MissingAssetsAreReportedAndKeepTheirPlace) {
    std::vector<System> systems = FourSystems();
    // The third entry lost its data asset; the fourth names a requirement whose asset is gone.
    systems[3].data->requiredToUnlock.push_back({});
    GalaxyObject* g = MakeGalaxy(systems);
    // Only the galaxy's entry loses its data. The asset itself lives on, so the fourth system can
    // still require it and the test can still complete it.
    g->sunSystems[2].sunSystemDataObject = nullptr;
    Complete(systems[0]);
    Complete(systems[1]);
    Enter(g);
    EXPECT_EQ(world.logs().CountContaining("entry 2 of galaxy Main has no sun-system data"), 1);
    EXPECT_EQ(world.logs().CountContaining("requirement 2 of Circuit names no sun system"), 1);
    ASSERT_EQ(galaxy->suns.size(), 4u);
    // The entry without data still takes up index 2; skipping it would put the last sun at 70.
    EXPECT_FLOAT_EQ(Sun(3)->orbitDistance, 90.0f) << "the later suns keep their orbits";
    EXPECT_EQ(Sun(2)->gameObject()->name(), "");
    EXPECT_FALSE(Sun(2)->IsUnlocked());
    EXPECT_FALSE(Sun(2)->IsCompleted());
    EXPECT_EQ(Sun(2)->GetRequiredSystemsToUnlock(), nullptr);
    // The fourth waits for the second (done), the third (its asset is still there) and nothing.
    EXPECT_FALSE(Sun(3)->IsUnlocked());
    // The second requirement is the one reported: the first is met, and the missing one does not
    // count.
    EXPECT_EQ(Sun(3)->GetRequiredSystemsToUnlock()->sunDataObject.get(), systems[2].data);
    Complete(systems[2]);
    EXPECT_TRUE(Sun(3)->IsUnlocked()) << "a requirement without its asset counts as met";
    EXPECT_EQ(Sun(3)->GetRequiredSystemsToUnlock(), nullptr);
    EXPECT_EQ(galaxy->GetSunObject(systems[3].data), Sun(3));
    // The asset exists and is completed, but the sun of that entry holds no data to match it
    // against.
    EXPECT_EQ(galaxy->GetSunObject(systems[2].data), nullptr) << "the sun without data is never found";

    galaxy->UpdateSunCompleted();
    galaxy->UpdateSunsUnlocked();
    galaxy->FocusOnSun(Sun(2));
    EXPECT_FALSE(Sun(2)->IsFocused());
    // Longer than the latest staggered unlock of sun 3, which is 5 + 3 x 0.35 = 6.05 s, so a sun
    // still locked afterwards is not merely late.
    world.AdvanceSeconds(7.0f);
    EXPECT_TRUE(Sun(3)->IsShownUnlocked());
    EXPECT_FALSE(Sun(2)->IsShownUnlocked()) << "keeps the locked look";
}

TEST_F(Galaxy, DragTurnsPausesAndEasesBackEveryRing) {
    const std::vector<System> systems = FourSystems();
    Enter(MakeGalaxy(systems));
    galaxy->Show();
    // Reads the ring's own turn relative to its parent, so a sun moving along its orbit does not
    // count as a drag.
    auto turn = [&](size_t i) { return Sun(i)->orbitSun->transform()->localRotation(); };
    galaxy->RotateGalaxy(Vector2(2, -1));
    world.Step();
    for (size_t i = 0; i < 4; ++i) EXPECT_GT(Quaternion::Angle(turn(i), Quaternion::identity), 0.1f) << i;
    galaxy->SetRotationPaused(true);
    // The turn is noted after pausing and compared three frames later, so momentum left from the
    // drag would show as a difference.
    std::vector<Quaternion> held;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Sun(i)->orbitSun->RotationIsPaused());
        held.push_back(turn(i));
    }
    world.StepFrames(3);
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(Quaternion::Angle(turn(i), held[i]), 1e-4f) << i;
    galaxy->SetRotationPaused(false);
    // Resetting must also let the suns' own orbits run again, which are paused after entering.
    galaxy->ResetRotation();
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Sun(i)->OrbitIsPaused()) << "the sun's orbit runs again";
    galaxy->Hide();
    EXPECT_FALSE(galaxy->IsActive());
    EXPECT_FALSE(galaxy->gameObject()->activeSelf());
    galaxy->Show();
    EXPECT_TRUE(galaxy->gameObject()->activeSelf());
}

}  // namespace
