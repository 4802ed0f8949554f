// The visuals manager: quality levels and the full-screen pass, the rim-light, ambient-occlusion
// and planet-composition fades, the fog by orientation, the sun light, and the style bindings.
#include <gtest/gtest.h>

#include <vector>

#include "CameraWorld.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "puzzle/GridCube.h"
#include "world/StyleAbleObject.h"
#include "world/VisualsManager.h"

using namespace Engine;
using namespace CameraTest;
using Zephyn::PlanetStyleObject;
using Zephyn::VisualsManager;

namespace {

// Black is also the rim colour stored at the start, from which the first fades in these tests
// begin.
const Color kBlack(0, 0, 0, 1);
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

// Each quality level gets a pass material of its own, so a test can tell which level was written
// to. Tests start a change on the manager, step frames with Fade, then read the passes, the fog
// renderer or the light.
class Visuals : public CameraWorld {
protected:
    void SetUp() override {
        CameraWorld::SetUp();
        // The order sets the level numbers used throughout: 0 is Main, 1 is MainWithoutAO, 2 is
        // Intro.
        for (const char* name : {"Main", "MainWithoutAO", "Intro"}) {
            auto* pipeline = ScriptableObject::CreateInstance<RenderPipelineAsset>();
            pipeline->SetName(name);
            pipeline->fullScreenPassMaterial = Material::Create("FullScreenPass", std::string(name) + " pass");
            passes.push_back(pipeline->fullScreenPassMaterial.get());
            levels.push_back({name, Ref<RenderPipelineAsset>(pipeline)});
        }
        // The levels are in place before the manager is made, with level 0 active.
        QualitySettings::SetLevels(levels, 0);
        GameObject* fogObject = world.Create("Fog");
        fog = fogObject->AddComponent<MeshRenderer>();
        GameObject* lightObject = world.Create("Sun light");
        light = lightObject->AddComponent<Light>();
        // The sun light test starts its turn from this rotation and repeats the numbers.
        lightObject->transform()->SetLocalEulerAngles(Vector3(136, 45, 0));
        GameObject* managerObject = world.Create("Visuals");
        // The object is off while the component is added and its references are set, so the
        // manager has its fog and light when it first becomes active.
        managerObject->SetActive(false);
        visuals = managerObject->AddComponent<VisualsManager>();
        visuals->fogRenderer = fog;
        visuals->sunLight = light;
        managerObject->SetActive(true);
        // Messages from the setup are dropped, so the tests count only their own.
        world.logs().Clear();
    }
    // Runs the placing frame of a fade just started, then n stepping frames.
    void Fade(int n) { world.StepFrames(n + 1, kDt); }
    // Only the edge colour is set; the other settings keep their defaults.
    PlanetStyleObject::RimLightSettings Rim(Color c) {
        PlanetStyleObject::RimLightSettings s;
        s.edgeColor = c;
        return s;
    }
    // Reads the colour from the pass of the given level, whichever level is active.
    Color RimOn(int level) const { return passes[size_t(level)]->GetColor("_RimLightColor"); }

    std::vector<QualityLevel> levels;
    std::vector<Material*> passes;
    MeshRenderer* fog = nullptr;
    Light* light = nullptr;
    VisualsManager* visuals = nullptr;
};

TEST_F(Visuals, TheManagerIsTheRegisteredOneAndFindsTheActiveLevelsPass) {
    EXPECT_EQ(VisualsManager::Instance(), visuals);
    EXPECT_EQ(visuals->CurrentBlitFeature(), passes[0]);
    EXPECT_EQ(visuals->CurrentLevel(), 0);
}

TEST_F(Visuals, AmbientOcclusionSwitchesBetweenTheMainLevelsOnlyOnAChange) {
    visuals->SetAmbientOcclusionActive(true);
    // Occlusion is on at level 0, so this request changes nothing and isn't counted.
    EXPECT_EQ(QualitySettings::changeCount(), 0) << "level 0 at start";
    visuals->SetAmbientOcclusionActive(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(visuals->CurrentBlitFeature(), passes[1]) << "the cached pass is forgotten";
    visuals->SetAmbientOcclusionActive(true);
    visuals->SetAmbientOcclusionActive(true);
    // False and the first true make two changes.
    EXPECT_EQ(QualitySettings::changeCount(), 2) << "the second true selects nothing";
    EXPECT_EQ(world.logs().Count("Render pipeline: Main"), 1);
    // One rim-light update for each real change of level, none for the repeated request.
    EXPECT_EQ(world.logs().CountContaining("#VisualsManager#Update rim-light"), 2);
    EXPECT_EQ(visuals->CurrentBlitFeature(), passes[0]);
}

TEST_F(Visuals, ALevelChangeCarriesTheStoredRimColourOntoTheNewPassAtTheEndOfThatFrame) {
    visuals->SetRimLight(Rim(kRed));
    // Eight steps finish the fade, and only then does the stored colour become red, the one a
    // level change carries over.
    Fade(8);
    EXPECT_EQ(visuals->CurrentRimLightSettings().edgeColor, kRed);
    EXPECT_EQ(RimOn(0), kRed);

    visuals->SetAmbientOcclusionActive(false);
    // The message appears at the request, while the colour reaches the new pass only after the
    // next frame.
    EXPECT_EQ(world.logs().Count("#VisualsManager#Update rim-light RGBA(1.000, 0.000, 0.000, 1.000)"), 1);
    EXPECT_FALSE(passes[1]->HasProperty("_RimLightColor")) << "not before the frame has been drawn";
    world.Step(kDt);
    EXPECT_EQ(RimOn(1), kRed);
}

TEST_F(Visuals, TheIntroHasItsOwnPassAndTheMainPassTakesTheStoredRimBackAfterIt) {
    visuals->SetupIntroBlit();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(visuals->CurrentLevel(), 2);
    EXPECT_EQ(visuals->CurrentBlitFeature(), passes[2]);
    // The intro's end turns the rim light of the planet view on while its own pass still draws.
    visuals->SetRimLight(Rim(kBlue));
    Fade(8);
    EXPECT_EQ(RimOn(2), kBlue);
    // Red is written by hand to the main pass, so the blue found later proves that the stored
    // colour was written again.
    passes[0]->SetColor("_RimLightColor", kRed);

    visuals->SetupMainBlit();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    world.Step(kDt);
    EXPECT_EQ(RimOn(0), kBlue);
    // From the intro's level, a request for ambient occlusion still selects level 0.
    visuals->SetupIntroBlit();
    // The intro is neither of the two main levels, so this request can't be skipped as no change.
    visuals->SetAmbientOcclusionActive(true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(Visuals, AnInterruptedRimFadeStartsAgainFromTheStoredColour) {
    visuals->SetRimLight(Rim(kRed));
    // Four steps are half of a fade that takes eight.
    Fade(4);
    EXPECT_EQ(RimOn(0), Color(0.5f, 0, 0, 1)) << "half-way from the stored black";
    visuals->SetRimLight(Rim(kBlue));
    EXPECT_EQ(world.logs().Count("#VisualsManager#Set rim-light RGBA(0.000, 0.000, 0.000, 1.000)"), 2)
        << "both fades start from the stored colour";
    Fade(1);
    // One step of the new fade gives blue the value of one time step. Starting from the half red
    // on screen would have left about 0.44 red.
    EXPECT_EQ(RimOn(0), Color(0, 0, kDt, 1)) << "no red left: the new fade starts from black";
    // A fade stores its colour only when it ends, so the interrupted red was never kept.
    EXPECT_EQ(visuals->CurrentRimLightSettings().edgeColor, kBlack);
    Fade(7);
    EXPECT_EQ(RimOn(0), kBlue);
    EXPECT_EQ(visuals->CurrentRimLightSettings().edgeColor, kBlue);
}

TEST_F(Visuals, TheOcclusionColourCountsAsReachedWhenRequested) {
    visuals->SetAmbientOcclusionColor(kRed);
    // Unlike the rim light, this colour is stored at the request, before any step.
    EXPECT_EQ(visuals->CurrentAOColor(), kRed);
    Fade(2);
    EXPECT_EQ(passes[0]->GetColor("_aocolor"), Color(0.5f, 0, 0, 1)) << "0.5 s from the default black";
    visuals->SetAmbientOcclusionColor(kBlue);
    Fade(1);
    // One step is a quarter of this shorter fade: from full red that leaves 0.75 red and 0.25
    // blue. From the half red shown it would be 0.375 red.
    EXPECT_EQ(passes[0]->GetColor("_aocolor"), Color(0.75f, 0, 0.25f, 1)) << "from red, not from where it stood";
    Fade(4);
    EXPECT_EQ(passes[0]->GetColor("_aocolor"), kBlue);
}

TEST_F(Visuals, ThePlanetCompositionFadesFromTheOneStoredAndTheFirstStartsAtItsOwn) {
    const auto first = Composition(0.2f, 0.6f, 30, 2);
    visuals->RimLightGetPlanetCompositionData(first);
    // The first composition is stored at once, since there is no earlier one to fade from.
    ASSERT_TRUE(visuals->CurrentCompositionSettings().has_value());
    // Nine frames: the first only places the fade, so its values aren't checked. In the other
    // eight nothing may move, because the fade runs from the composition to itself.
    for (int i = 0; i < 9; ++i) {
        world.Step(kDt);
        if (i == 0) continue;
        EXPECT_EQ(passes[0]->GetVector("_PlanetPosition"), Vector4(0.2f, 0.6f, 0, 0)) << i;
        EXPECT_FLOAT_EQ(passes[0]->GetFloat("_PlanetSize"), 2.0f) << i;
    }
    visuals->RimLightGetPlanetCompositionData(Composition(0.6f, 0.2f, 30, 4));
    Fade(4);
    // Half-way between (0.2, 0.6) and (0.6, 0.2), with the size half-way from 2 to 4.
    EXPECT_EQ(passes[0]->GetVector("_PlanetPosition"), Vector4(0.4f, 0.4f, 0, 0));
    EXPECT_FLOAT_EQ(passes[0]->GetFloat("_PlanetSize"), 3.0f);
    EXPECT_FLOAT_EQ(visuals->CurrentCompositionSettings()->size, 2.0f) << "stored only at the end";
    Fade(4);
    EXPECT_FLOAT_EQ(visuals->CurrentCompositionSettings()->size, 4.0f);
}

TEST_F(Visuals, TheFogTakesTheColourOfTheCamerasOrientationAndThePlanetsMaterial) {
    PlanetStyleObject::FogSettings settings;
    settings.colorPortrait = Color(0.1f, 0.1f, 0.1f, 1);
    settings.colorWide = Color(0.9f, 0.9f, 0.9f, 1);
    Material* dust = Material::Create("Fog", "Dust");
    style->dustFadeMaterial = dust;
    // The square case shows that equal sides count as portrait; the wide colour needs a width
    // greater than the height.
    const struct {
        int w, h;
        Color expected;
    } cases[] = {{1280, 720, settings.colorWide}, {720, 1280, settings.colorPortrait}, {900, 900, settings.colorPortrait}};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        visuals->SetFogSettings(settings);
        // The colour is read from the renderer's property block, so the material itself isn't
        // changed by it.
        EXPECT_EQ(Block(fog).GetColor("_FogColor"), c.expected) << c.w << " x " << c.h;
    }
    EXPECT_EQ(fog->sharedMaterial(), dust);

    // The root can be between planets: the colour still follows, the material stays.
    Material* other = Material::Create("Fog", "Other");
    // A different material is put on first; if the fog still took one from the style, it would be
    // replaced.
    fog->SetSharedMaterial(other);
    // With no current planet there is no style to take the material from, but the screen's shape
    // is still known.
    root->ClearCurrentPlanet();
    Screen::SetSize(1280, 720);
    visuals->SetFogSettings(settings);
    EXPECT_EQ(Block(fog).GetColor("_FogColor"), settings.colorWide);
    EXPECT_EQ(fog->sharedMaterial(), other);

    visuals->DisableFog();
    EXPECT_FALSE(fog->enabled());
    visuals->EnableFog();
    EXPECT_TRUE(fog->enabled());
}

TEST_F(Visuals, TheSunLightTurnsBetweenTheTwoRotations) {
    visuals->SetSunLightDirection(Vector3(50, 90, 0), 1);
    // The start repeats the light's rotation from SetUp. The half-way check blends the two
    // quaternions, not their angles, which would give a different path.
    const Quaternion from = Quaternion::Euler(136, 45, 0), to = Quaternion::Euler(50, 90, 0);
    Fade(4);
    // Compared as an angle with a small tolerance, since rotations carry rounding.
    EXPECT_LT(Quaternion::Angle(light->transform()->localRotation(), Quaternion::Lerp(from, to, 0.5f)), 0.01f);
    Fade(4);
    EXPECT_LT(Quaternion::Angle(light->transform()->localRotation(), to), 0.01f);
}

TEST_F(Visuals, ALevelWithoutAPassTakesNoWrites) {
    // Level 1 loses its pass and the levels are set again; switching occlusion off then selects
    // it.
    levels[1].renderPipeline->fullScreenPassMaterial = nullptr;
    QualitySettings::SetLevels(levels, 0);
    visuals->SetAmbientOcclusionActive(false);
    EXPECT_EQ(visuals->CurrentBlitFeature(), nullptr);
    // The three fades run with no pass to write to, and have to reach their end without an
    // exception.
    visuals->SetRimLight(Rim(kRed));
    visuals->SetAmbientOcclusionColor(kRed);
    visuals->RimLightGetPlanetCompositionData(Composition(0.5f, 0.5f, 10, 1));
    Fade(10);
    // The colour must not land on another level's pass either.
    for (Material* pass : passes) EXPECT_FALSE(pass->HasProperty("_RimLightColor")) << pass->name();
    EXPECT_EQ(visuals->CurrentRimLightSettings().edgeColor, kRed) << "the fade still ends and is stored";
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 0);
}

TEST_F(Visuals, StyleBindingsTakeTheStylesMaterialsByKind) {
    using Slot = Zephyn::PlanetMaterialStyleType;
    Material* surface = Material::Create("Lit", "Surface");
    Material* side = Material::Create("Lit", "Side");
    Material* pipe = Material::Create("Lit", "Pipe");
    style->blockSurfaceMaterial = surface;
    style->blockSideMaterial = side;
    style->pipeMaterial = pipe;

    GameObject* bound = world.Create("Bound");
    auto* renderer = bound->AddComponent<MeshRenderer>();
    auto* binding = bound->AddComponent<Zephyn::StyleAbleObject>();
    // The first number of each target is deliberately out of step with its place: 5 comes first on
    // a renderer that ends up with two materials.
    binding->styleTarget = {{5, Slot::Pipe}, {0, Slot::BlockSide}};
    binding->SetStyle(style);
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials[0].get(), pipe) << "target order, not the material index";
    EXPECT_EQ(renderer->sharedMaterials[1].get(), side);

    GameObject* cell = world.Create("Cell");
    // The cell is off, so the search for a cube above the surface has to include inactive objects.
    cell->SetActive(false);
    auto* cube = cell->AddComponent<Zephyn::GridCube>();
    GameObject* top = world.Create("Top", cell->transform());
    auto* topRenderer = top->AddComponent<MeshRenderer>();
    auto* surfaceBinding = top->AddComponent<Zephyn::StyleAbleObjectBlockSurface>();
    // The cube decides which of the two is used: the active style while it is traversable, the
    // inactive one otherwise.
    surfaceBinding->blockStyleActive = {0, Slot::BlockSurface};
    surfaceBinding->blockStyleInActive = {0, Slot::BlockSide};
    surfaceBinding->SetStyle(style);
    EXPECT_EQ(topRenderer->sharedMaterial(), surface) << "an inactive cube above still counts";
    cube->isTraverseAble = false;
    // The choice is made when the style is set, so it is set again after the cube changes.
    surfaceBinding->SetStyle(style);
    EXPECT_EQ(topRenderer->sharedMaterial(), side);

    GameObject* loose = world.Create("Loose top");
    auto* looseRenderer = loose->AddComponent<MeshRenderer>();
    // The pipe material is put on first, to show that a surface with no cube above it logs its
    // name and keeps what it had.
    looseRenderer->SetSharedMaterial(pipe);
    auto* looseBinding = loose->AddComponent<Zephyn::StyleAbleObjectBlockSurface>();
    looseBinding->SetStyle(style);
    EXPECT_EQ(world.logs().Count("gridcube is null Loose top"), 1);
    EXPECT_EQ(looseRenderer->sharedMaterial(), pipe);
}

}  // namespace
