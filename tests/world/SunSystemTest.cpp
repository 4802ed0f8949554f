// One loaded sun system: its planets loaded one at a time onto their rings, the progress it reports,
// a planet that fails to load, following its sun, the hides and reveals, the sun's colour and size,
// the completion queries and the release of everything it loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GalaxyWorld.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Time.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetOrbitDotPool.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"

using namespace Engine;
using namespace GalaxyTest;
using Zephyn::OrbitPlanet;
using Zephyn::Planet;

namespace {

// Each test builds its content through these helpers: Template writes a system whose references
// point at the templates SetUp wrote, Instance clones and initialises it, and Load steps frames
// until the planets are in. A system template names its ring, sun material and planets by path, so
// those have to be written before a system is loaded.
class System_ : public GalaxyWorld {
protected:
    void SetUp() override {
        GalaxyWorld::SetUp();
        // The planetHolder reference is by id: 3 is the child object named PlanetHolder, not a
        // component.
        world.WriteContent("world/Orbit.prefab.json", R"({"objects": [{"id": 1, "name": "Orbit",
            "components": [{"type": "Zephyn.OrbitPlanet", "id": 2, "planetHolder": {"ref": 3}}],
            "children": [{"id": 3, "name": "PlanetHolder", "components": []}]}]})");
        // The first sun fade of the colour test starts from this colour, so its expected half-way
        // value depends on these numbers.
        world.WriteContent("world/SunMaterial.asset.json", R"({"type": "Engine.Material", "name": "SystemSun",
            "shader": "Sun", "colors": [{"name": "_Color", "value": [0.2, 0.4, 0.6, 1]}]})");
        // P0, P1 and P2 are the planets Instance asks for by default; a name not written here has
        // no template to load.
        for (int i = 0; i < 3; ++i) WritePlanet("P" + std::to_string(i));
        // A template without a planet on it.
        world.WriteContent("world/planets/Empty.prefab.json",
                           R"({"objects": [{"id": 1, "name": "Empty", "components": []}]})");
    }
    // The same id goes into the data asset and into the prefab's UniqueId, because the tests use
    // it both to recognise a planet and to register its completion. For "P0" it is
    // "PlanetP0_0000".
    void WritePlanet(const std::string& name) {
        const std::string id = "Planet" + name + "_0000";
        world.WriteContent("world/planets/" + name + ".asset.json",
                           R"({"type": "Zephyn.PlanetDataObject", "name": ")" + name + R"(", "planetID": ")" + id + R"("})");
        world.WriteContent("world/planets/" + name + ".prefab.json", R"({"objects": [{"id": 1, "name": "Planet)" + name +
                                                                         R"(", "components": [
            {"type": "UniqueId", "id": 2, "uniqueId": ")" + id + R"("},
            {"type": "Zephyn.Planet", "id": 3, "planetDataObject": "world/planets/)" + name + R"(.asset.json"}]}]})");
    }
    // A system template loading these planet templates (names under world/planets).
    SunSystem* Template(const std::string& name, const std::vector<std::string>& planets) {
        // Builds the inside of a JSON array: each path is quoted, and a comma goes before every
        // entry but the first. An empty list of planets leaves an empty array, which is how the
        // development test gets a system without references.
        std::string refs;
        for (const std::string& p : planets) refs += (refs.empty() ? "\"" : ", \"") + ("world/planets/" + p + ".prefab.json\"");
        const std::string path = "world/systems/" + name + ".prefab.json";
        // The sun is written as a child at scale 8, the size the highlight test expects back. The
        // local positions serve as directions: [3, 4, 0] has length 5 and becomes (0.6, 0.8, 0) in
        // the loading test.
        world.WriteContent(path, R"({"objects": [{"id": 1, "name": ")" + name + R"(", "components": [
            {"type": "UniqueId", "id": 2, "uniqueId": ")" + name + R"(_id"},
            {"type": "Zephyn.SunSystem", "id": 3, "orbitPlanetTemplate": "world/Orbit.prefab.json",
             "planetsInSystemReferences": [)" + refs + R"(], "sunObject": {"ref": 4},
             "planetPositionsLocal": [[3, 4, 0], [0, -2, 0], [1, 1, 1]]}],
            "children": [{"id": 4, "name": "Sun", "position": [0, 0, 0], "scale": [8, 8, 8], "components": [
                {"type": "Engine.MeshRenderer", "id": 5, "sharedMaterials": ["world/SunMaterial.asset.json"]}]}]}]})");
        SunSystem* t = Assets::Load<SunSystem>(path);
        // An EXPECT, because the ASSERT macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_NE(t, nullptr);
        return t;
    }
    // The name becomes the template's path, its id with "_id" added, and the start of the clone's
    // name in log messages, so each system in a test needs its own. Init runs before a load; after
    // it the sun is already detached and switched off.
    SunSystem* Instance(const std::string& name, const std::vector<std::string>& planets = {"P0", "P1", "P2"}) {
        SunSystem* s = Instantiate(Template(name, planets), Vector3(), Quaternion::identity);
        s->Init();
        return s;
    }
    // Loads and records the progress reported and how many planets existed at each report and
    // frame; answers when onDone ran (frames).
    int Load(SunSystem* system, std::vector<float>& reported, int maxFrames = 30) {
        // The flag is set by the completion callback, and the loop ends on it. The frame limit
        // turns a load that never calls back into a failed expectation rather than an endless
        // loop.
        bool done = false;
        system->LoadPlanets([&](float p) { reported.push_back(p); }, [&] { done = true; });
        int frames = 0;
        while (!done && frames < maxFrames) {
            // Loaded planets stay switched off, so the search is told to include inactive objects.
            // Planets of other systems are in both counts and cancel out, leaving only what this
            // one frame added.
            const size_t before = Object::FindObjectsOfType<Planet>(true).size();
            world.Step();
            ++frames;
            const size_t after = Object::FindObjectsOfType<Planet>(true).size();
            EXPECT_LE(after, before + 1) << "one instantiation at a time";
        }
        EXPECT_TRUE(done);
        return frames;
    }
    // Unqualified, OrbitPlanet names the imported type; here it is the planet's member function of
    // the same name that is called.
    OrbitPlanet* Ring(const Planet* p) const { return p->OrbitPlanet(); }
    // The scene's pool of ring dots, for planets that are shown.
    void DotPool() { world.Create("OrbitDotPool")->AddComponent<Zephyn::PlanetOrbitDotPool>()->DebugCreateDots(); }
};

TEST_F(System_, LoadsItsPlanetsOneAtATimeOntoTheirRings) {
    SunSystem* system = Instance("Landscape");
    // The template has the sun as a child of the system, so a null parent shows that Init detached
    // it.
    EXPECT_EQ(system->sunObject->transform()->parent(), nullptr) << "the sun is unparented";
    EXPECT_FALSE(system->sunObject->activeSelf());
    std::vector<float> reported;
    Load(system, reported);
    // Three planets give four reports: one of 0 at the start, then one after each planet, with i +
    // 1 of 3 done.
    ASSERT_EQ(reported.size(), 4u);
    const float progress[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(reported[i], progress[i]);

    const auto& planets = system->LoadedPlanets();
    ASSERT_EQ(planets.size(), 3u);
    // The radii grow by 8 per ring and the starting distances by 5. The weights fall by a third,
    // from 1 for the innermost ring to 1/3 for the outermost. The first planet therefore starts at
    // (0.6, 0.8, 0) times 15, which is (9, 12, 0).
    const float radii[] = {13, 21, 29};
    const float start[] = {15, 20, 25};
    const float weights[] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    const Vector3 directions[] = {Vector3(0.6f, 0.8f, 0), Vector3(0, -1, 0), Vector3::Normalize(Vector3(1, 1, 1))};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Planet* planet = planets[i].get();
        ASSERT_NE(planet, nullptr);
        EXPECT_EQ(planet->PlanetID(), "PlanetP" + std::to_string(i) + "_0000");
        EXPECT_EQ(planet->indexInSunSystem, int(i));
        EXPECT_FLOAT_EQ(planet->OrbitDistance(), radii[i]);
        EXPECT_TRUE(Near(planet->InitialLocalPosition(), directions[i] * start[i]));
        // The speed isn't one fixed number, so only its range is checked, from 10 to 29 with both
        // ends allowed.
        EXPECT_GE(planet->CurrentOrbitSpeed(), 10.0f);
        EXPECT_LE(planet->CurrentOrbitSpeed(), 29.0f);
        // Loading alone doesn't show a planet: it stays inactive, both as a planet and as an
        // object, until something reveals it.
        EXPECT_FALSE(planet->IsPlanetActive());
        EXPECT_FALSE(planet->gameObject()->activeSelf());
        OrbitPlanet* ring = Ring(planet);
        ASSERT_NE(ring, nullptr);
        EXPECT_FLOAT_EQ(ring->rotateWeight, weights[i]);
        EXPECT_EQ(ring->transform()->parent(), system->transform());
        // Being a child at any depth is enough here, because the ring's PlanetHolder can lie
        // between the ring and the planet.
        EXPECT_TRUE(planet->transform()->IsChildOf(ring->transform()));
    }

    // A loaded system only calls back.
    reported.clear();
    int done = 0;
    // No frame is run after this call, so the completion callback has to come from inside it. No
    // progress is reported and the planet list keeps its three entries.
    system->LoadPlanets([&](float p) { reported.push_back(p); }, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(world.logs().Count("did already load"), 1);
    EXPECT_EQ(system->LoadedPlanets().size(), 3u);
}

TEST_F(System_, PortraitRadiiUseTheScreensShape) {
    // The shape is set and one frame run before the system is made, so the load already sees a
    // portrait screen.
    Screen::SetSize(1080, 1920);
    world.Step();
    SunSystem* system = Instance("Portrait");
    std::vector<float> reported;
    Load(system, reported);
    // The rings are 4.5 apart here, starting at 9.5, against 8 apart from 13 in the landscape
    // test.
    const float radii[] = {9.5f, 14.0f, 18.5f};
    ASSERT_EQ(system->LoadedPlanets().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(system->LoadedPlanets()[i]->OrbitDistance(), radii[i]) << i;
}

TEST_F(System_, APlanetThatFailsIsLoggedAndSkippedAndTheLaterOnesMoveUp) {
    struct Row {
        const char* what;
        std::vector<std::string> planets;
        std::vector<float> progress;
        std::vector<float> radii;
    };
    // A planet that loads reports its place in the references, a failed one reports nothing, and
    // so each row has three reports. In the first row P2 is third in the references and reports 1,
    // yet it is second in the loaded list and takes the second radius, 21.
    const std::vector<Row> rows = {
        {"a missing template in the middle", {"P0", "Missing", "P2"}, {0.0f, 1.0f / 3.0f, 1.0f}, {13, 21}},
        {"a template without a planet first", {"Empty", "P1", "P2"}, {0.0f, 2.0f / 3.0f, 1.0f}, {13, 21}},
        {"the last one missing: the bar stays at 2/3", {"P0", "P1", "Missing"}, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, {13, 21}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that the count of one failure message below belongs to this row
        // alone.
        world.logs().Clear();
        // A separate name per row gives each its own template path and lets the log check pick out
        // the right system.
        const std::string name = "Failing" + std::to_string(n++);
        SunSystem* system = Instance(name, row.planets);
        std::vector<float> reported;
        Load(system, reported);
        ASSERT_EQ(reported.size(), row.progress.size());
        for (size_t i = 0; i < reported.size(); ++i) EXPECT_FLOAT_EQ(reported[i], row.progress[i]) << i;
        // A reference that can't be loaded and a template with no planet on it give the same
        // message, once, and in both cases the load still runs to its end.
        EXPECT_EQ(world.logs().Count("Failed to load planet! " + name + "(Clone)"), 1);
        ASSERT_EQ(system->LoadedPlanets().size(), 2u);
        // Index and radius follow the position in the loaded list, so a failure leaves no gap
        // between the rings.
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(system->LoadedPlanets()[i]->indexInSunSystem, int(i));
            EXPECT_FLOAT_EQ(system->LoadedPlanets()[i]->OrbitDistance(), row.radii[i]);
        }
        EXPECT_FALSE(system->AllPlanetsCleared());
    }
}

TEST_F(System_, DestroyingTheSystemReleasesItsPlanetsAndItsSun) {
    SunSystem* system = Instance("Doomed");
    std::vector<float> reported;
    Load(system, reported);
    // The references are copied out first, because the system's own list can't be read once the
    // system is destroyed. Each one reads null when its planet is gone.
    std::vector<Ref<Planet>> planets(system->LoadedPlanets().begin(), system->LoadedPlanets().end());
    // The sun has no parent, so destroying the system's hierarchy wouldn't take it along; the
    // system has to release it itself.
    Ref<GameObject> sun(system->sunObject.get());
    Object::Destroy(system->gameObject());
    // A frame runs before the checks so that the destruction has taken effect.
    world.Step();
    for (const Ref<Planet>& p : planets) EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(sun.get(), nullptr);
    EXPECT_TRUE(Object::FindObjectsOfType<Planet>(true).empty());
}

TEST_F(System_, EachFrameItSitsInFrontOfWhatItFollows) {
    SunSystem* system = Instance("Tracking");
    // With no target set, the system follows the current system's sun, so it has to be made the
    // current one first.
    root->SetCurrentSunSystem(system);
    system->sunObject->transform()->SetPosition(Vector3(10, 20, 30));
    world.Step();
    // No track set: the current system's sun, plus the camera's forward times 5.
    EXPECT_TRUE(Near(system->transform()->position(), Vector3(10, 20, 35)));
    GameObject* other = world.Create("Holder");
    other->transform()->SetPosition(Vector3(-4, 0, 0));
    // An explicit target takes the place of the sun: from (-4, 0, 0), five along the camera's
    // forward axis, here z, gives (-4, 0, 5).
    system->SetTrackTarget(other);
    world.Step();
    EXPECT_TRUE(Near(system->transform()->position(), Vector3(-4, 0, 5)));
    // Moving the target without setting it again shows that its position is read each frame, not
    // taken once.
    other->transform()->SetPosition(Vector3(-8, 2, 0));
    world.Step();
    EXPECT_TRUE(Near(system->transform()->position(), Vector3(-8, 2, 5)));

    // Activate follows its own sun again and switches both on.
    system->Activate();
    // The sun is outside the system's hierarchy, so it needs a switch of its own, and DeActivate
    // below has to turn off both as well.
    EXPECT_TRUE(system->sunObject->activeSelf());
    world.Step();
    // The Holder is still at (-8, 2, 0), so this position can only come from the sun at (10, 20,
    // 30).
    EXPECT_TRUE(Near(system->transform()->position(), Vector3(10, 20, 35)));
    system->DeActivate();
    EXPECT_FALSE(system->gameObject()->activeSelf());
    EXPECT_FALSE(system->sunObject->activeSelf());
}

TEST_F(System_, HidingAndRevealingMovesThePlanetsAndTurnsTheSystem) {
    SunSystem* system = Instance("Shown");
    std::vector<float> reported;
    Load(system, reported);
    root->SetCurrentSunSystem(system);
    system->Activate();
    const auto& planets = system->LoadedPlanets();

    // The reveal from the galaxy: rings on, planets on and bursting out, the tilt easing to none.
    system->RevealPlanetsFromSunSelect();
    // Checked with no frame in between: rings, planets and the burst are all started inside the
    // call.
    for (const auto& p : planets) {
        EXPECT_TRUE(Ring(p.get())->gameObject()->activeSelf());
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->IsExploding());
    }
    EXPECT_TRUE(system->GetIsAnimating());
    // The tilt is sampled at 1 s and has to be gone by 2.2 s. The animating flag is only required
    // to be down at 2.7 s.
    world.AdvanceSeconds(1.0f);
    const Quaternion midway = system->transform()->rotation();
    world.AdvanceSeconds(1.2f);
    EXPECT_TRUE(Quaternion::Angle(system->transform()->rotation(), Quaternion::identity) < 1e-3f);
    // Up to one degree on each of three axes combines to about the square root of 3, or 1.73
    // degrees, hence the limit of 1.8.
    EXPECT_LE(Quaternion::Angle(midway, Quaternion::identity), 1.8f) << "a tilt of at most a degree per axis";
    world.AdvanceSeconds(0.5f);
    EXPECT_FALSE(system->GetIsAnimating());
    for (const auto& p : planets)
        EXPECT_TRUE(Near(p->GetPlanetHolderTransform()->localPosition(), p->GetIdlePosition()));

    // The hide toward the galaxy: on the sun without the offset for 2 s, off after 1 s.
    system->sunObject->transform()->SetPosition(Vector3(1, 2, 3));
    // False asks for the animated hide, true further down for the immediate one.
    system->HidePlanets(false);
    world.AdvanceSeconds(0.6f);
    // With the usual offset this would be (1, 2, 8); during the hide the system sits on the sun
    // itself.
    EXPECT_TRUE(Near(system->transform()->position(), Vector3(1, 2, 3)));
    for (const auto& p : planets) {
        // At 0.6 s the planets have already drawn in to the centre and are inactive, while the
        // system object stays on a little longer.
        EXPECT_TRUE(Near(p->GetPlanetHolderTransform()->localPosition(), Vector3()));
        EXPECT_FALSE(p->IsPlanetActive());
    }
    EXPECT_TRUE(system->gameObject()->activeSelf());
    // This brings the total to 1.1 s, just past the switch-off at 1 s.
    world.AdvanceSeconds(0.5f);
    EXPECT_FALSE(system->gameObject()->activeSelf());
    EXPECT_FALSE(system->sunObject->activeSelf());

    // At once: every planet back to its ring's centre.
    for (const auto& p : planets) p->transform()->SetLocalPosition(Vector3(1, 1, 1));
    // The planets were moved to (1, 1, 1) just before, so the zero positions come from this call.
    // It works with the system already switched off and without a frame.
    system->HidePlanets(true);
    for (const auto& p : planets) EXPECT_TRUE(Near(p->transform()->localPosition(), Vector3()));
}

TEST_F(System_, TheSunFadesFromItsOverrideOrFromItsMaterial) {
    SunSystem* system = Instance("Colours");
    // The material stores its colour as "_Color", while the tests read what is drawn under
    // "_BaseColor".
    Renderer* sun = system->sunObject->GetComponent<Renderer>();
    const Color red(1, 0, 0, 1);
    // No override yet: from the material's "_Color".
    system->SetSunColor(red, 1.0f);
    // The first frame only starts the fade, and its 0.05 s doesn't count. The next two make 0.5 s
    // of 1 s, half-way from (0.2, 0.4, 0.6) to red, which is (0.6, 0.2, 0.3).
    world.Step(0.05f);
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_TRUE(Near(Vector3(sun->GetRenderedColor("_BaseColor").r, sun->GetRenderedColor("_BaseColor").g,
                             sun->GetRenderedColor("_BaseColor").b),
                     Vector3(0.6f, 0.2f, 0.3f), 0.02f));
    // Takes the fade to 1.1 s, past its end, where it has to rest on the target colour.
    world.AdvanceSeconds(0.6f);
    EXPECT_NEAR(sun->GetRenderedColor("_BaseColor").r, 1.0f, 1e-5f);
    EXPECT_NEAR(sun->GetRenderedColor("_BaseColor").g, 0.0f, 1e-5f);
    // With an override: from it.
    const Color blue(0, 0, 1, 1);
    // After 0.25 s of 0.5 s, half-way from red to blue is 0.5 in both channels. A start from the
    // material's colour would give about 0.1 red and 0.8 blue instead.
    system->SetSunColor(blue, 0.5f);
    world.Step(0.05f);
    world.Step(0.25f);
    EXPECT_NEAR(sun->GetRenderedColor("_BaseColor").r, 0.5f, 0.02f);
    EXPECT_NEAR(sun->GetRenderedColor("_BaseColor").b, 0.5f, 0.02f);
    // At once.
    system->SetSunColor(Color(0, 1, 0, 1));
    // Without a duration the colour is there before any frame runs, so the comparison is exact.
    EXPECT_EQ(sun->GetRenderedColor("_BaseColor"), Color(0, 1, 0, 1));

    // The highlight: 12 when set, 8 when cleared, over 0.25 s; the same state again does nothing.
    system->SetPlanetHilightState(true);
    // Slightly longer than the 0.25 s of the change, so that it has ended whatever its starting
    // frame takes.
    world.AdvanceSeconds(0.35f);
    EXPECT_TRUE(Near(system->sunObject->transform()->localScale(), Vector3(12, 12, 12)));
    // The scale is changed by hand so that a repeated highlight would show: if it ran again, the
    // sun would be back at 12.
    system->sunObject->transform()->SetLocalScale(Vector3(1, 1, 1));
    system->SetPlanetHilightState(true);
    world.AdvanceSeconds(0.35f);
    EXPECT_TRUE(Near(system->sunObject->transform()->localScale(), Vector3(1, 1, 1)));
    // Clearing ends at 8, the template's scale, even though the sun now stands at 1.
    system->SetPlanetHilightState(false);
    world.AdvanceSeconds(0.35f);
    EXPECT_TRUE(Near(system->sunObject->transform()->localScale(), Vector3(8, 8, 8)));
}

TEST_F(System_, CompletionQueriesCountExactlyThreePlanets) {
    SunSystem* system = Instance("Queries");
    std::vector<float> reported;
    Load(system, reported);
    // The galaxy knows this system, so that the store can see its planets.
    System data;
    // The galaxy entry carries the loaded system's id and the data objects of its planets, which
    // links the ids registered below to this system.
    data.data = ScriptableObject::CreateInstance<SunSystemDataObject>();
    data.data->systemID = system->SunSystemID();
    for (const auto& p : system->LoadedPlanets()) data.data->planetDataObjects.emplace_back(p->planetDataObject.get());
    data.templ = system;
    // The galaxy is entered before anything is registered, because the queries below depend on the
    // store knowing these planets.
    Enter(MakeGalaxy({data}));

    // The lookup goes from a planet's data object to the loaded instance; null data finds nothing.
    EXPECT_EQ(system->GetPlanetFromPlanetData(system->LoadedPlanets()[1]->planetDataObject.get()),
              system->LoadedPlanets()[1].get());
    EXPECT_EQ(system->GetPlanetFromPlanetData(nullptr), nullptr);
    progress->RegisterPlanetCompleted("PlanetP0_0000");
    progress->RegisterPlanetCompleted("PlanetP1_0000");
    // Two of three completed isn't enough for either query.
    EXPECT_FALSE(system->AllPlanetsCleared());
    EXPECT_FALSE(system->IsComplete());
    progress->RegisterPlanetCompleted("PlanetP2_0000");
    EXPECT_TRUE(system->AllPlanetsCleared());
    // Completed and completed fully are kept apart: all three are completed here, yet none fully.
    EXPECT_FALSE(system->SunSystemCompletedFully());
    // Asking registers the system completed, which saves.
    world.logs().Clear();
    // This query has side effects: it logs the completion and saves. The log was emptied just
    // before, so both counts belong to this one call.
    EXPECT_TRUE(system->IsComplete());
    EXPECT_EQ(world.logs().Count("all planets completed"), 1);
    EXPECT_EQ(world.logs().CountContaining("#SaveSystem# saving to file"), 1);
    // Full completion is registered separately for each planet, and the answer turns true with all
    // three.
    for (const char* id : {"PlanetP0_0000", "PlanetP1_0000", "PlanetP2_0000"}) progress->RegisterPlanetCompletedFully(id);
    EXPECT_TRUE(system->SunSystemCompletedFully());
}

TEST_F(System_, TheDevelopmentStartAddsOnePlanetAssembledAtOnceOnARingOfItsOwn) {
    SunSystem* system = Instance("Development", {});
    // The planet comes from a template loaded directly, since this system's own reference list is
    // empty.
    Planet* planetTemplate = Assets::Load<Planet>("world/planets/P1.prefab.json");
    ASSERT_NE(planetTemplate, nullptr);
    // No frame is stepped in this test, so everything below has to be ready when the call returns.
    system->LoadSinglePlanet(planetTemplate);

    ASSERT_EQ(system->LoadedPlanets().size(), 1u);
    Planet* planet = system->LoadedPlanets()[0].get();
    // The list holds a clone. Changing the loaded planet must not change the template it was made
    // from.
    ASSERT_NE(planet, planetTemplate);
    EXPECT_EQ(planet->PlanetID(), "PlanetP1_0000");
    ASSERT_NE(Ring(planet), nullptr);
    EXPECT_EQ(Ring(planet)->transform()->parent(), system->transform());
    EXPECT_TRUE(planet->transform()->IsChildOf(system->transform()));
    EXPECT_EQ(planet->indexInSunSystem, 0);
    // A ring of its own: the radius is 12, not the 13 a first planet gets from an ordinary load.
    EXPECT_FLOAT_EQ(planet->OrbitDistance(), 12.0f);
    const float speed = planet->CurrentOrbitSpeed();
    // The speed varies, but it has to be a whole number from 20 to 29; comparing it with its floor
    // rejects fractions.
    EXPECT_TRUE(speed >= 20.0f && speed <= 29.0f && speed == std::floor(speed)) << speed;
    // Only the distance from the centre is checked, not the direction.
    EXPECT_NEAR(planet->InitialLocalPosition().magnitude(), 15.0f, 1e-3f);
    EXPECT_FALSE(planet->IsPlanetActive());
    // Nothing has to play first: the planet is already assembled and at full scale.
    EXPECT_TRUE(planet->IsAssembled());
    EXPECT_TRUE(Near(planet->transform()->localScale(), Vector3(1, 1, 1)));
    // Not loaded from the references: a later load still has all of them to do.
    EXPECT_TRUE(system->planetsInSystemReferences.empty());
}

TEST_F(System_, TheDragTurnsEveryRingAndHidingTheSystemTakesItsPlanetsDotsBack) {
    // The pool has to exist before the planets are shown, since showing a planet gives its ring
    // dots.
    DotPool();
    SunSystem* system = Instance("Dragged");
    std::vector<float> reported;
    Load(system, reported);
    root->SetCurrentSunSystem(system);
    system->Activate();
    const auto& planets = system->LoadedPlanets();
    for (const auto& p : planets) {
        // The object is switched on before Show, and the ring then has to hold its dots.
        p->gameObject()->SetActive(true);
        p->Show();
        EXPECT_FALSE(Ring(p.get())->OrbitDots().empty());
    }

    // Turned by the drag, each ring by its weight: the first the most.
    system->RotateSunSystem(Vector2(3, 0));
    world.Step();
    std::vector<float> turned;
    // Angles are measured from no rotation, so they compare how far each ring turned. Only their
    // order is checked, which follows the weights 1, 2/3 and 1/3.
    for (const auto& p : planets) turned.push_back(Quaternion::Angle(Ring(p.get())->transform()->localRotation(), Quaternion::identity));
    EXPECT_GT(turned[0], turned[1]);
    EXPECT_GT(turned[1], turned[2]);
    EXPECT_GT(turned[2], 0.0f);
    system->ResetRotation();
    // Read straight after the reset, before any frame, so this is the starting value and not a
    // result of the easing.
    for (const auto& p : planets) EXPECT_EQ(Ring(p.get())->RotateAmount(), 1.0f) << "eases back from here";

    // Takes effect at once: system and sun go off, and each ring is hidden and left without dots.
    system->HideSunSystem();
    EXPECT_FALSE(system->gameObject()->activeSelf());
    EXPECT_FALSE(system->sunObject->activeSelf());
    for (const auto& p : planets) {
        EXPECT_TRUE(Ring(p.get())->IsHidden());
        EXPECT_TRUE(Ring(p.get())->OrbitDots().empty());
    }
}

TEST_F(System_, TheSunTakesTheCurrentPlanetsColourAndAPingRipplesTheCurrentSystemsRings) {
    DotPool();
    // Two loaded systems are needed, because the ping is sent through one and has to show on the
    // other.
    SunSystem* current = Instance("Pinged");
    SunSystem* other = Instance("Aside");
    std::vector<float> reported;
    Load(current, reported);
    Load(other, reported);
    root->SetCurrentSunSystem(current);
    current->Activate();
    Renderer* sun = current->sunObject->GetComponent<Renderer>();

    // Without a current planet, or one without a style, the sun keeps its colour.
    current->SetSunColor(Color(0, 0, 1, 1));
    current->UpdateSunColor();
    EXPECT_EQ(sun->GetRenderedColor("_BaseColor"), Color(0, 0, 1, 1));
    Planet* planet = current->LoadedPlanets()[1].get();
    // This planet has no style yet, so being current isn't enough to colour the sun.
    root->SetCurrentPlanet(planet);
    current->UpdateSunColor();
    EXPECT_EQ(sun->GetRenderedColor("_BaseColor"), Color(0, 0, 1, 1));
    auto* styleObject = ScriptableObject::CreateInstance<Zephyn::PlanetStyleObject>();
    styleObject->sunColor = Color(1, 0.5f, 0, 1);
    auto* style = planet->gameObject()->AddComponent<Zephyn::PlanetStyle>();
    style->currentStyle = styleObject;
    // The style is linked by hand: the component on the planet's object holds the style object,
    // and the planet's own field points at the component.
    planet->planetStyle = style;
    current->UpdateSunColor();
    EXPECT_EQ(sun->GetRenderedColor("_BaseColor"), Color(1, 0.5f, 0, 1)) << "at once";

    // A ping, whichever system is asked, ripples the rings of the current one: the dots of its
    // cloud within 200 pixels of the planet move out; the other system's stay.
    auto positions = [&](SunSystem* system) {
        std::vector<Vector3> at;
        // Planets, then dots, in list order, so equal indices in two snapshots mean the same dot
        // as long as the rings keep their dots.
        for (const auto& p : system->LoadedPlanets())
            for (const auto& dot : Ring(p.get())->OrbitDots()) at.push_back(dot->transform()->localPosition());
        return at;
    };
    // Both systems show their planets, so that the rings of each have dots to compare.
    for (SunSystem* system : {current, other})
        for (const auto& p : system->LoadedPlanets()) {
            p->gameObject()->SetActive(true);
            p->Show();
        }
    // The dots hold their push at full strength over the push time.
    for (SunSystem* system : {current, other})
        for (const auto& p : system->LoadedPlanets())
            for (const auto& dot : Ring(p.get())->OrbitDots()) dot->pushCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // One frame lets the dots take their places before the first snapshot.
    world.Step();
    const std::vector<Vector3> currentBefore = positions(current);
    const std::vector<Vector3> otherBefore = positions(other);
    ASSERT_FALSE(currentBefore.empty());
    // Asked of the other system with a planet of the current one, to show that the current system
    // decides which rings ripple.
    other->PingPlanet(planet, 1.0f);
    world.AdvanceSeconds(0.5f);
    const std::vector<Vector3> currentAfter = positions(current);
    // Counted dot by dot, with a small threshold against rounding. Some have to move but not all,
    // since the ripple has a limited reach.
    size_t moved = 0;
    for (size_t i = 0; i < currentBefore.size(); ++i)
        if (Vector3::Distance(currentBefore[i], currentAfter[i]) > 1e-4f) ++moved;
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, currentBefore.size()) << "the far dots stay";
    // No threshold here: the other system's dots must not have moved at all.
    EXPECT_EQ(positions(other), otherBefore);
}

}  // namespace
