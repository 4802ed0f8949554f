// The demo pack's camera rig, visuals and render set-ups as the game loads them: the rig looks
// down on the world, so a puzzle the puzzle view turns to world up faces the camera, its layers
// stack behind everything it frames, and each quality level draws with a pass of its own.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "world/CameraController.h"
#include "world/VisualsManager.h"

using namespace Engine;
using Zephyn::CameraController;

namespace {

// Each test gets a new world from the base fixture and works on prefabs loaded straight from the
// pack, with no scene around them.
class DemoRig : public Testing::WorldTest {
protected:
    // The tests pass paths relative to the pack, such as "prefabs/CameraRig.prefab.json", so the
    // root has to be set before the first load.
    void SetUp() override { Assets::SetContentRoot(ZEPHYN_CONTENT_DIR); }
    // Warnings fail a test just as errors do. ADD_FAILURE doesn't stop the loop, so one run
    // reports each such entry; call this last, since it sees only what has been logged so far.
    void ExpectNoComplaints() {
        for (const auto& e : world.logs().Entries())
            if (e.type == LogType::Error || e.type == LogType::Warning) ADD_FAILURE() << e.message;
    }
};

TEST_F(DemoRig, TheCameraLooksDownOnPuzzlesTurnedToWorldUp) {
    auto* rigTemplate = Assets::Load<GameObject>("prefabs/CameraRig.prefab.json");
    ASSERT_NE(rigTemplate, nullptr);
    GameObject* rig = Instantiate(rigTemplate);
    auto* controller = rig->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    // The test calls Init itself, before it asks the controller for its camera.
    controller->Init();
    Camera* camera = controller->Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::main(), camera) << "the scene's main camera, for the feeders that look it up";
    EXPECT_TRUE(camera->orthographic);
    // A puzzle's face points along its up; turned to world up it faces a camera looking straight down.
    EXPECT_NEAR(Vector3::Dot(camera->transform()->forward(), Vector3::up), -1.0f, 1e-5f);
    EXPECT_GT(camera->transform()->position().y, 0.0f) << "above the world";

    // The style is chosen before the depth checks, so the far plane they compare against is the
    // one in force for planet selection.
    controller->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    // Each layer must be a direct child of the camera, so it travels with the view and keeps its
    // distance however the rig moves.
    for (Renderer* layer : {controller->backgroundGalaxy.get(), controller->backgroundSunSystem.get(),
                            controller->backgroundPlanet.get(), controller->transitionRenderer.get()}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->transform()->parent(), camera->transform());
    }
    // The z of a viewport point is the depth in front of the camera. At 290 the planet backdrop
    // must still fall short of the far plane, or it would be clipped away.
    const Vector3 below = camera->WorldToViewportPoint(controller->backgroundPlanet->transform()->position());
    EXPECT_NEAR(below.z, 290.0f, 1e-3f);
    EXPECT_LT(below.z, camera->farClipPlane);
    EXPECT_EQ(controller->transitionRenderer->GetRenderedColor("_BaseColor").a, 0.0f) << "clear until the intro";

    // An orthographic size of zero would leave a view with no extent, so each authored zoom has to
    // be positive.
    for (const Zephyn::CameraBaseZoom* zoom :
         std::initializer_list<const Zephyn::CameraBaseZoom*>{&controller->planetOrbit, &controller->planetSelect,
                                                                &controller->puzzleSolving, &controller->sunSystemSelect,
                                                                &controller->jamModeJamming, &controller->planetPreview,
                                                                &controller->cameraZoomPlanetIntro, &controller->cameraZoomTitle})
        EXPECT_GT(zoom->orthographicSize, 0.0f);
    // A smaller orthographic size shows less of the world, which makes things look closer.
    EXPECT_LT(controller->puzzleSolving.orthographicSize, controller->planetSelect.orthographicSize)
        << "the puzzle view is the closest";
    ExpectNoComplaints();
}

TEST_F(DemoRig, EachQualityLevelHasAPassOfItsOwnAndTheVisualsFindTheirPieces) {
    ASSERT_TRUE(QualitySettings::LoadLevels("render/QualitySettings.asset.json"));
    // Stops the test on a wrong count, because entry 0 is read again further down.
    ASSERT_EQ(QualitySettings::levels().size(), 3u);
    std::set<const Material*> passes;
    for (const QualityLevel& level : QualitySettings::levels()) {
        ASSERT_NE(level.renderPipeline.get(), nullptr) << level.name;
        passes.insert(level.renderPipeline->fullScreenPassMaterial.get());
    }
    // The set folds equal pointers together: two levels sharing one material would leave 2 entries
    // here, not 3.
    EXPECT_EQ(passes.size(), 3u);
    // A missing material would pass the size check, as two materials and one null also make 3
    // entries.
    EXPECT_EQ(passes.count(nullptr), 0u);

    GameObject* visuals = Instantiate(Assets::Load<GameObject>("prefabs/Visuals.prefab.json"));
    auto* manager = visuals->GetComponent<Zephyn::VisualsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Zephyn::VisualsManager::Instance(), manager);
    ASSERT_NE(manager->fogRenderer.get(), nullptr);
    EXPECT_FALSE(manager->fogRenderer->enabled());
    ASSERT_NE(manager->sunLight.get(), nullptr);
    // Nothing in this test picks a quality level, so the pass expected here is that of the first
    // one.
    EXPECT_EQ(manager->CurrentBlitFeature(), QualitySettings::levels()[0].renderPipeline->fullScreenPassMaterial.get());
    ExpectNoComplaints();
}

}  // namespace
