// The demo pack's planets as the build tree holds them: every planet of the sound plan loads
// without a content error, its id, data, puzzles, style and sounds agree, and a planet on the pack's
// ring takes its dots from the pack's pool.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "PlanetFixture.h"
#include "audio/AudioLoopObject.h"
#include "audio/PatternObject.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "foundation/UniqueId.h"
#include "jam/JamModeObjectBase.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"

using namespace Engine;
using namespace WorldTest;

namespace {

// Loads the demo pack's planets from the content directory and checks that ids, data objects,
// puzzles, styles and sounds fit one another, then runs three planets together on the pack's ring
// and dot pool. Both tests go through Load, which pairs a cloned planet with a cloned ring under
// the fixture's sun system. The order of the names matters: the first test walks them in turn and
// expects each planet after the first to require the one just before it. Logs are cleared ahead of
// loading, so only errors raised from then on count.
const char* const kPlanets[] = {"Tinewood", "Hollowlog", "Reedsong", "Lyrestep", "Highland", "Embermode",
                                "Bronzebell", "Pelogwater", "Mistgong", "Voltline", "Neonwire", "Gridpulse"};

class DemoPlanets : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        // Set before any Load, because the asset paths in the tests are relative to this root.
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    }
    // A copy of the planet's template, beneath its own ring from the pack.
    Planet* Load(const std::string& name, int index) {
        auto* ringTemplate = Assets::Load<OrbitPlanet>("world/planets/OrbitPlanet.prefab.json");
        auto* planetTemplate = Assets::Load<Planet>("world/planets/" + name + ".prefab.json");
        // A template that did not load gives null, so the caller's assert can report it instead of
        // the clone calls failing on it.
        if (!ringTemplate || !planetTemplate) return nullptr;
        OrbitPlanet* ring = Instantiate(ringTemplate, system->transform());
        Planet* planet = Instantiate(planetTemplate, ring->transform());
        planet->SetPlanetOrbit(ring);
        planet->indexInSunSystem = index;
        return planet;
    }
};

TEST_F(DemoPlanets, EveryPlanetOfTheSoundPlanLoadsWithDataPuzzlesStyleAndSoundsThatAgree) {
    std::string previous;
    for (const char* name : kPlanets) {
        world.logs().Clear();
        Planet* planet = Load(name, 0);
        ASSERT_NE(planet, nullptr) << name;
        EXPECT_EQ(world.logs().CountContaining(".json:"), 0) << name << ": a content error";
        const Zephyn::PlanetDataObject* data = planet->planetDataObject.get();
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(planet->PlanetID(), data->planetID) << name;
        // rfind from position 0 can match only at the start, so this is a prefix test: for
        // Tinewood the id must begin with "PlanetTinewood_".
        EXPECT_EQ(planet->PlanetID().rfind(std::string("Planet") + name + "_", 0), 0u) << name;
        EXPECT_EQ(planet->uniqueId->ShortId().rfind(name, 0), 0u) << "the jam file is named by the planet";
        // Both sizes are asserted, not just expected, because the loop below indexes both lists up
        // to 5.
        ASSERT_EQ(planet->Puzzles().size(), 6u) << name;
        ASSERT_EQ(data->planetPuzzles.size(), 6u) << name;
        for (size_t i = 0; i < 6; ++i) {
            const Zephyn::PuzzleController* puzzle = planet->Puzzles()[i].get();
            ASSERT_NE(puzzle, nullptr) << name << " " << i;
            const std::string& puzzleName = puzzle->gameObject()->name();
            // The object's name must end in the digit of its place, so the puzzle at index 3 ends
            // in '3'.
            EXPECT_EQ(puzzleName.back(), char('0' + i)) << puzzleName;
            EXPECT_EQ(data->planetPuzzles[i], planet->PlanetID() + "-" + puzzleName);
            // The back reference must lead to this clone; one still pointing at the template would
            // fail here.
            EXPECT_EQ(puzzle->Planet(), planet);
        }
        ASSERT_NE(planet->PlanetStyleObject(), nullptr) << name;
        EXPECT_NE(planet->PlanetStyleObject()->blockSurfaceMaterial.get(), nullptr) << name;
        {
            // The fog the puzzle views lay over the sky: in the style's own colour and see-through,
            // so the sky shows faded behind it.
            const Zephyn::PlanetStyleObject& style = *planet->PlanetStyleObject();
            const Material* dust = style.dustFadeMaterial.get();
            ASSERT_NE(dust, nullptr) << name << ": no dust fade";
            ASSERT_TRUE(dust->HasColor("_BaseColor")) << name;
            const Color fade = dust->GetColor("_BaseColor");
            const Color fog = style.fogSettings.colorPortrait;
            EXPECT_GT(fade.a, 0.0f) << name;
            EXPECT_LT(fade.a, 1.0f) << name;
            // The three channel differences are added up, so being 0.02 off in each gives 0.06 and
            // fails, while 0.01 in each gives 0.03 and passes.
            EXPECT_LT(std::abs(fade.r - fog.r) + std::abs(fade.g - fog.g) + std::abs(fade.b - fog.b), 0.05f)
                << name << ": the dust fade " << fade.ToString() << " for the fog " << fog.ToString();
        }
        EXPECT_NE(planet->patternObject.get(), nullptr) << name;
        ASSERT_NE(planet->planetInProgressAudioLoop.get(), nullptr) << name;
        ASSERT_NE(planet->planetCompleteAudioLoop.get(), nullptr) << name;
        EXPECT_EQ(planet->planetInProgressAudioLoop->loopLength, 4) << name;
        EXPECT_NE(data->jamModeInstrument.get(), nullptr) << name;
        EXPECT_NE(data->introBeat.get(), nullptr) << name;
        ASSERT_NE(planet->planetCore.get(), nullptr) << name;
        EXPECT_NE(planet->planetCore->coreGFXObject.get(), nullptr) << name;
        ASSERT_NE(planet->planetHeaderLogo.get(), nullptr) << name;
        EXPECT_EQ(planet->planetHeaderLogo->planetTransform.get(), planet->transform()) << name;
        ASSERT_NE(planet->_planetOrbitAudio.get(), nullptr) << name;
        EXPECT_EQ(planet->_planetOrbitAudio->pattern.size(), 16u) << name;
        EXPECT_NE(planet->_planetOrbitAudio->audioPlayer.get(), nullptr) << name;
        // Each planet asks for the one before it, the first of a later system for the last of the
        // system before.
        if (previous.empty()) {
            EXPECT_TRUE(planet->requiredPlanetsToUnlock.empty()) << name;
        } else {
            ASSERT_EQ(planet->requiredPlanetsToUnlock.size(), 1u) << name;
            // Compared with the data object's own name, which is the plain planet name from the
            // list and not the longer planet id.
            EXPECT_EQ(planet->requiredPlanetsToUnlock[0].planetDataObject->name(), previous) << name;
        }
        previous = name;
    }
}

TEST_F(DemoPlanets, APlanetSetsUpOnThePacksRingAndShowsItsDotsFromThePacksPool) {
    auto* poolTemplate = Assets::Load<Zephyn::PlanetOrbitDotPool>("world/planets/PlanetOrbitDotPool.prefab.json");
    ASSERT_NE(poolTemplate, nullptr);
    // The fixture's pool has to go before the pack's is cloned, since Instance() is expected to
    // answer the new one just below.
    pool->gameObject()->SetActive(false);
    Object::Destroy(pool->gameObject());
    Zephyn::PlanetOrbitDotPool* packPool = Instantiate(poolTemplate);
    ASSERT_EQ(Zephyn::PlanetOrbitDotPool::Instance(), packPool);
    EXPECT_EQ(packPool->orbitDots.size(), 500u);
    for (const auto& dot : packPool->orbitDots) {
        ASSERT_NE(dot.get(), nullptr);
        EXPECT_FALSE(dot->gameObject()->activeSelf());
        EXPECT_EQ(dot->transform()->parent(), packPool->transform());
    }

    world.logs().Clear();
    Planet* planets[] = {Load("Tinewood", 0), Load("Hollowlog", 1), Load("Reedsong", 2)};
    for (Planet* planet : planets) {
        ASSERT_NE(planet, nullptr);
        planet->Init(system);
        planet->SetOrbitDistance(13.0f);
        planet->Show();
    }
    world.Step(0.05f);
    // The pool of 500 must serve all three rings without growing. With 220 dots on the third, the
    // other two have at most 280 between them.
    EXPECT_EQ(world.logs().Count("No available orbit dots, adding a new one"), 0);
    EXPECT_EQ(planets[2]->OrbitPlanet()->OrbitDots().size(), 220u);
    // Load put the planet directly beneath the ring, so this shows that the set-up moved it into
    // the holder.
    EXPECT_EQ(planets[0]->transform()->parent(), planets[0]->GetPlanetHolderTransform());
    EXPECT_EQ(planets[0]->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(world.logs().CountContaining(".json:"), 0);
}

}  // namespace
