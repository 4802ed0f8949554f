// The demo pack's galaxy: its ids agree between data assets and templates, the galaxy manager of the
// game scene builds its suns, a sun system of it loads its planets, and the game scene holds one
// camera rig beside the placed galaxy manager, the visuals and the dot pool.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GalaxyWorld.h"
#include "GameSceneWorld.h"
#include "engine/content/ContentLoader.h"
#include "foundation/UniqueId.h"
#include "world/OrbitSun.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetOrbitDotPool.h"
#include "world/VisualsManager.h"

using namespace Engine;
using namespace GalaxyTest;
using Zephyn::Planet;
using Zephyn::PlanetDataObject;

namespace {

class DemoGalaxy : public GalaxyWorld {
protected:
    void SetUp() override {
        GalaxyWorld::SetUp();
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        main = Assets::Load<GalaxyObject>("world/galaxy/MainGalaxy.asset.json");
        ASSERT_NE(main, nullptr);
    }
    GalaxyObject* main = nullptr;
};

TEST_F(DemoGalaxy, IdsAgreeBetweenDataAndTemplates) {
    ASSERT_EQ(main->sunSystems.size(), 4u);
    EXPECT_EQ(main->sunSystems[0].sunSystemDataObject->systemID, kFirstID);
    const std::vector<std::string> names = {"Kalimba", "Krar", "Gong", "Circuit"};
    std::set<std::string> ids, planetIds, shortIds;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& entry = main->sunSystems[i];
        const SunSystemDataObject* data = entry.sunSystemDataObject.get();
        const SunSystem* templ = entry.sunSystem.get();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(templ, nullptr);
        EXPECT_EQ(data->systemName, names[i]);
        EXPECT_EQ(templ->SunSystemID(), data->systemID);
        EXPECT_EQ(templ->sunSystemData.get(), data);
        EXPECT_TRUE(ids.insert(data->systemID).second);
        EXPECT_NE(data->unlockedSunMaterial.get(), nullptr);
        EXPECT_NE(data->rimLightSettings.edgeColor, Color(0, 0, 0, 1)) << "its rim light is authored";
        for (const auto& required : data->requiredToUnlock) EXPECT_NE(required.sunDataObject.get(), nullptr);
        ASSERT_EQ(data->planetDataObjects.size(), 3u);
        ASSERT_EQ(templ->planetsInSystemReferences.size(), 3u);
        for (size_t p = 0; p < 3; ++p) {
            const PlanetDataObject* planet = data->planetDataObjects[p].get();
            ASSERT_NE(planet, nullptr);
            const Planet* planetTemplate = Assets::Load<Planet>(templ->planetsInSystemReferences[p]);
            ASSERT_NE(planetTemplate, nullptr);
            EXPECT_EQ(planetTemplate->PlanetID(), planet->planetID);
            EXPECT_EQ(planetTemplate->planetDataObject.get(), planet);
            EXPECT_TRUE(planetIds.insert(planet->planetID).second);
            EXPECT_TRUE(shortIds.insert(UniqueId::ShortIdOf(planet->planetID)).second);
        }
    }
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

TEST_F(DemoGalaxy, TheScenesGalaxyManagerBuildsTheSunsAndAFirstSystemLoads) {
    // The pack's manager takes over from the fixture's, as a second placed manager would not.
    Object::DestroyImmediate(galaxy->gameObject());
    GameObject* placed = Instantiate(Assets::Load<GameObject>("world/galaxy/GalaxyManager.prefab.json"));
    GalaxyManager* manager = placed->GetComponent<GalaxyManager>();
    ASSERT_EQ(GalaxyManager::Instance(), manager);
    ASSERT_NE(manager->lineRenderer.get(), nullptr);
    EXPECT_FALSE(manager->lineRenderer->enabled());
    root->SetCurrentGalaxy(main);
    manager->Show();
    manager->EnterGalaxy();
    ASSERT_EQ(manager->suns.size(), 4u);
    const float radii[] = {30, 52, 74, 96};
    for (size_t i = 0; i < 4; ++i) {
        SunObject* sun = manager->suns[i].get();
        EXPECT_EQ(sun->gameObject()->name(), main->sunSystems[i].sunSystemDataObject->systemName);
        EXPECT_FLOAT_EQ(sun->orbitDistance, radii[i]);
        EXPECT_NE(sun->orbitSun.get(), nullptr);
        EXPECT_NE(sun->sunRenderer.get(), nullptr);
    }
    manager->UpdateSunCompleted();
    manager->UpdateSunsUnlocked();
    world.AdvanceSeconds(3.0f);
    EXPECT_TRUE(manager->suns[0]->IsShownUnlocked());
    EXPECT_TRUE(manager->suns[0]->IsUnlocked());
    EXPECT_FALSE(manager->suns[1]->IsUnlocked());

    SunSystem* system = Instantiate(main->sunSystems[0].sunSystem.get(), Vector3(), Quaternion::identity);
    system->Init();
    bool done = false;
    system->LoadPlanets({}, [&] { done = true; });
    world.StepFrames(10);
    EXPECT_TRUE(done);
    ASSERT_EQ(system->LoadedPlanets().size(), 3u);
    EXPECT_EQ(system->LoadedPlanets()[0]->planetDataObject.get(), main->sunSystems[0].sunSystemDataObject->planetDataObjects[0].get());
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

// The game scene alone, on the pack's build list: what the world finds there once the root has
// started.
using GameScene = GameSceneWorld;

TEST_F(GameScene, HoldsOneCameraRigAndPlacesTheGalaxyManagerWithItsAuthoredFields) {
    ASSERT_NO_FATAL_FAILURE(LoadGameScene(2, 1.0f / 30.0f));

    const auto rigs = Object::FindObjectsOfType<Zephyn::CameraController>(true);
    ASSERT_EQ(rigs.size(), 1u);
    ASSERT_EQ(Object::FindObjectsOfType<Camera>(true).size(), 1u) << "one camera: the rig's";
    Zephyn::CameraController* rig = Zephyn::CameraController::Instance();
    ASSERT_EQ(rig, rigs.front());
    ASSERT_NE(rig->Camera(), nullptr);
    EXPECT_TRUE(rig->Camera()->transform()->IsChildOf(rig->transform()));
    EXPECT_NE(rig->backgroundGalaxy.get(), nullptr) << "the pack's rig, with its background layers";

    const auto managers = Object::FindObjectsOfType<GalaxyManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    GalaxyManager* galaxy = GalaxyManager::Instance();
    ASSERT_EQ(galaxy, managers.front()) << "the placed manager registered itself";
    ASSERT_NE(galaxy->lineRenderer.get(), nullptr);
    ASSERT_NE(galaxy->sunObjectTemplate.get(), nullptr);
    EXPECT_TRUE(galaxy->lineRenderer->transform()->IsChildOf(galaxy->transform()));

    ASSERT_NE(Zephyn::VisualsManager::Instance(), nullptr);
    EXPECT_NE(Zephyn::VisualsManager::Instance()->fogRenderer.get(), nullptr);
    ASSERT_NE(Zephyn::PlanetOrbitDotPool::Instance(), nullptr);
    EXPECT_FALSE(Zephyn::PlanetOrbitDotPool::Instance()->orbitDots.empty());

    // The root took the pack's main galaxy, and the placed manager builds its suns.
    Zephyn::GameHandler* root = Zephyn::GameHandler::UnsafeInstance();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->CurrentGalaxy(), nullptr);
    galaxy->Init();
    EXPECT_EQ(galaxy->suns.size(), root->CurrentGalaxy()->sunSystems.size());
    // The suns' orbits are turned by the camera's own rotation, so they lie in the view plane only
    // while the rig keeps that rotation on the camera: each sun rests its orbit's radius out from the
    // centre across the view and its depth along it.
    const Vector3 forward = rig->Camera()->transform()->forward();
    for (const auto& sun : galaxy->suns) {
        ASSERT_NE(sun.get(), nullptr);
        EXPECT_EQ(sun->transform()->parent(), galaxy->transform());
        const Vector3 offset = sun->transform()->TransformVector(sun->GetLocalIdlePosition());
        const float along = Vector3::Dot(offset, forward);
        EXPECT_NEAR(along, sun->Depth(), 1e-3f) << sun->gameObject()->name();
        EXPECT_NEAR((offset - forward * along).magnitude(), sun->orbitDistance, 1e-3f) << sun->gameObject()->name();
    }
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

}  // namespace
