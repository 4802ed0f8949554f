// What the puzzle asks of the world: a planet style's materials by slot, the camera controller's
// game camera, and a planet activating one puzzle at a time.
#include <gtest/gtest.h>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "puzzle/PuzzleController.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"
#include "world/VisualsManager.h"

using namespace Engine;
using Zephyn::PlanetMaterialStyleType;
using Zephyn::PlanetStyleObject;
using Slot = PlanetMaterialStyleType;

namespace {

// Each test gets a fresh style with seven of its nine materials set. The two alternative-side
// fields stay unset, so a test decides when each one comes into play.
class StyleTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        style = ScriptableObject::CreateInstance<PlanetStyleObject>();
        // "animated" and "alt" are made here but not assigned below; the fallback test sets them
        // one at a time.
        for (const char* name : {"surface", "side", "animated", "alt", "bottom", "playhead", "path", "dust", "pipe"})
            materials[name] = Material::Create("Lit", name);
        style->blockSurfaceMaterial = materials["surface"];
        style->blockSideMaterial = materials["side"];
        style->blockBottomMaterial = materials["bottom"];
        style->playHeadMaterial = materials["playhead"];
        style->pathMaterial = materials["path"];
        style->dustFadeMaterial = materials["dust"];
        style->pipeMaterial = materials["pipe"];
    }
    // How often each material answers the alternative-side slot in n draws.
    std::map<Material*, int> Draws(int n) {
        std::map<Material*, int> seen;
        // A null answer would be counted under its own null key, which lets the last case below
        // test that none came.
        for (int i = 0; i < n; ++i) ++seen[style->GetMaterialForType(Slot::BlockSideAlt)];
        return seen;
    }
    PlanetStyleObject* style = nullptr;
    std::map<std::string, Material*> materials;
};

TEST_F(StyleTest, EachSlotGivesItsMaterial) {
    // BlockInside is the pair to watch: it answers with blockBottomMaterial. BlockSideAlt is left
    // out because its answer may depend on a random draw.
    const std::pair<Slot, const char*> slots[] = {
        {Slot::BlockSurface, "surface"}, {Slot::BlockSide, "side"}, {Slot::PlayHead, "playhead"}, {Slot::Path, "path"},
        {Slot::Pipe, "pipe"},           {Slot::DustFade, "dust"},  {Slot::BlockInside, "bottom"},
    };
    for (const auto& [slot, name] : slots) EXPECT_EQ(style->GetMaterialForType(slot), materials[name]) << name;
    try {
        // The cast makes a value outside the known slots. The call has to throw, since returning
        // normally reaches ADD_FAILURE.
        style->GetMaterialForType(static_cast<Slot>(12));
        ADD_FAILURE() << "no slot 12";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "planetMaterialStyleType");
    }
}

TEST_F(StyleTest, TheAlternativeSideFallsBackToThePlainSideWhenItsChoiceIsUnset) {
    // A fixed seed makes the counts below the same in every run, so the tolerances cannot fail by
    // chance.
    Random::InitState(3);
    // Neither alternative set: the plain side, without a draw.
    const auto before = Random::state();
    EXPECT_EQ(style->GetMaterialForType(Slot::BlockSideAlt), materials["side"]);
    // An unchanged generator state shows that no random number was used up, not merely that the
    // answer was right.
    EXPECT_EQ(Random::state(), before);

    // Only the animated side: always it.
    style->blockSideAnimatedMaterial = materials["animated"];
    EXPECT_EQ(Draws(80), (std::map<Material*, int>{{materials["animated"], 80}}));

    // Both: the alternative about one time in eight, the animated side otherwise.
    style->blockSideAltMaterial = materials["alt"];
    auto both = Draws(800);
    // The size is read before both[...] is used, because operator[] would add a missing key. Two
    // keys mean that the plain side no longer turns up.
    EXPECT_EQ(both.size(), 2u);
    // 800 draws at one in eight give 100 on average; 65 to 135 are accepted.
    EXPECT_NEAR(both[materials["alt"]], 100, 35);

    // Only the alternative: the seven other draws in eight give the plain side, never nothing.
    style->blockSideAnimatedMaterial = nullptr;
    auto onlyAlt = Draws(800);
    EXPECT_EQ(onlyAlt.count(nullptr), 0u);
    EXPECT_NEAR(onlyAlt[materials["alt"]], 100, 35);
    // The two counts adding up to all 800 draws leaves no room for a third material, such as the
    // animated one just unset.
    EXPECT_EQ(onlyAlt[materials["alt"]] + onlyAlt[materials["side"]], 800);
}

class WorldTest : public Testing::WorldTest {};

TEST_F(WorldTest, TheCameraControllerIsRegisteredAndFindsItsCameraAtInit) {
    // Unlike the VisualsManager at the end of this file, asking for the instance does not make
    // one.
    EXPECT_EQ(Zephyn::CameraController::Instance(), nullptr) << "nothing creates one on demand";
    GameObject* rig = world.Create("Rig");
    GameObject* holder = world.Create("Holder", rig->transform());
    GameObject* off = world.Create("Camera", holder->transform());
    auto* camera = off->AddComponent<Camera>();
    // The camera sits two levels below the rig on an inactive object, so Init has to search deeper
    // than direct children and include inactive objects.
    off->SetActive(false);
    auto* controller = rig->AddComponent<Zephyn::CameraController>();
    // Adding the component is enough to register it; the camera is still null until Init runs.
    EXPECT_EQ(Zephyn::CameraController::Instance(), controller);
    EXPECT_EQ(controller->Camera(), nullptr) << "found at Init";
    controller->Init();
    EXPECT_EQ(controller->Camera(), camera);
    // The instance must be cleared by the destruction itself, as no frame runs between this call
    // and the check.
    Object::Destroy(rig);
    EXPECT_EQ(Zephyn::CameraController::Instance(), nullptr);
}

TEST_F(WorldTest, APlanetActivatesOnePuzzleAtATime) {
    GameObject* go = world.Create("Planet");
    auto* planet = go->AddComponent<Zephyn::Planet>();
    auto* holder = go->AddComponent<Zephyn::PlanetStyle>();
    // Without a style holder the planet answers null rather than failing.
    EXPECT_EQ(planet->PlanetStyleObject(), nullptr);
    planet->planetStyle = holder;
    holder->currentStyle = ScriptableObject::CreateInstance<PlanetStyleObject>();
    EXPECT_EQ(planet->PlanetStyleObject(), holder->currentStyle.get());

    std::vector<Ref<Zephyn::PuzzleController>> puzzles;
    for (int i = 0; i < 3; ++i) puzzles.emplace_back(world.Create("Puzzle", go->transform())->AddComponent<Zephyn::PuzzleController>());
    // The order of this list gives the indices, so puzzles[1] is expected at index 1 below.
    planet->SetPuzzles(puzzles);
    planet->ActivatePuzzle(puzzles[1].get());
    EXPECT_EQ(planet->CurrentPuzzle(), puzzles[1].get());
    EXPECT_EQ(planet->GetPuzzleIndex(puzzles[1].get()), 1);
    EXPECT_FALSE(puzzles[0]->IsActive());
    EXPECT_TRUE(puzzles[1]->IsActive());
    EXPECT_FALSE(puzzles[2]->IsActive());

    // A null puzzle is logged once and otherwise ignored: the active puzzle stays current.
    planet->ActivatePuzzle(nullptr);
    EXPECT_EQ(world.logs().Count("PuzzleController == null"), 1);
    EXPECT_EQ(planet->CurrentPuzzle(), puzzles[1].get()) << "nothing changes";

    planet->DeActivatePuzzle();
    EXPECT_EQ(planet->CurrentPuzzle(), nullptr);
    for (const auto& p : puzzles) EXPECT_FALSE(p->IsActive());
}

TEST_F(WorldTest, TheVisualsManagerIsMadeOnFirstUse) {
    Zephyn::VisualsManager* visuals = Zephyn::VisualsManager::Instance();
    ASSERT_NE(visuals, nullptr);
    EXPECT_EQ(visuals->gameObject()->name(), "(singleton) Zephyn.VisualsManager");
    EXPECT_EQ(visuals->interactionParticleTemplate.get(), nullptr);
    // The second call must return the object made by the first, not another one.
    EXPECT_EQ(Zephyn::VisualsManager::Instance(), visuals);
}

}  // namespace
