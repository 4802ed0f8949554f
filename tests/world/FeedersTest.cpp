// The shader and effect feeders: the beat clock for effects, the liquid wobble, the planet
// matrices and turn, the colours on enable, the intro's feeders, the small scene feeders and the
// mesh combiner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CameraWorld.h"
#include "audio/Metronome.h"
#include "engine/content/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/VisualEffect.h"
#include "world/feeders/ColorOnEnable.h"
#include "world/feeders/IntroFeeders.h"
#include "world/feeders/MatMatrix.h"
#include "world/feeders/MeshCombiner.h"
#include "world/feeders/PlanetRotationFeeders.h"
#include "world/feeders/SceneFeeders.h"
#include "world/feeders/VFXBpmToTotalTime.h"
#include "world/feeders/Wobble.h"

using namespace Engine;
using namespace CameraTest;
using Zephyn::AudioSystem::Metronome;

namespace {

// Builds small scenes around feeder components, steps simulated frames and reads back what arrived
// on the materials, property blocks, effects, cameras or log. Data runs one way: a test changes an
// input field, a transform or the clock, a frame or an enable carries it through the feeder, and
// the assertions look at the output side. Where a component takes its fields on enabling, its
// object stays inactive until they are filled in. The effect-clock tests get a Metronome from the
// fixture, made on first use, and invoke its ticks by hand. The wobble tests start from a prepared
// liquid, and the mesh combiner runs in a plain world.
class Feeders : public CameraWorld {
protected:
    // A clock that keeps its tempo but raises no ticks by itself: the tests raise them.
    Metronome* Clock(int bpm) {
        // Made once per test, so a later call changes the tempo of the existing clock, to which
        // feeders may already be subscribed, instead of creating a second one.
        if (!_clock) {
            GameObject* go = world.Create("Metronome");
            // While the object is inactive the component can be disabled before it has ever been
            // enabled. Switching the object on afterwards leaves a clock that exists and holds a
            // tempo but does not run.
            go->SetActive(false);
            _clock = go->AddComponent<Metronome>();
            _clock->SetEnabled(false);
            go->SetActive(true);
        }
        _clock->SetTempo(bpm);
        return _clock;
    }
    Metronome* _clock = nullptr;
};

TEST_F(Feeders, TheEffectClockCountsQuartersAndIsReAlignedOnEachTick) {
    // Half a quarter in two frames at each tempo.
    const struct {
        int bpm;
        // Frame length in seconds, a fourth of a quarter note in both rows: at 120 a quarter lasts
        // 60 / 120 = 0.5 s and 0.125 is a fourth of it; at 90 it lasts 2/3 s and 1/6 is a fourth
        // again. The expected counts below are therefore the same for both tempos.
        float dt;
    } tempos[] = {{120, 0.125f}, {90, 1.0f / 6.0f}};
    for (const auto& t : tempos) {
        Metronome* clock = Clock(t.bpm);
        GameObject* go = world.Create("Effect clock");
        auto* effect = go->AddComponent<VisualEffect>();
        auto* feeder = go->AddComponent<Zephyn::VFXBpmToTotalTime>();
        feeder->effectGraph = effect;
        // Frames before the first tick count from the subscription.
        world.Step(t.dt);
        // Ticks arrive after half a frame, far sooner than the tempo calls for, so the time
        // between them must be dropped at the next tick rather than added up.
        for (int i = 0; i < 4; ++i) {
            clock->OnTick4.Invoke();
            world.Step(t.dt * 0.5f);
        }
        // Four ticks plus the half frame since the last one: 4 + 0.5 x 0.25 = 4.125. Had the
        // earlier fractions been kept, the result would be 4 + 0.25 + 4 x 0.125 = 4.75.
        EXPECT_NEAR(feeder->Time(), 4.125f, 1e-4f) << t.bpm << ": the counter starts over on every tick";
        // One and a half frames add 1.5 x 0.25 = 0.375 quarters to 4.125, which gives the 4.5 read
        // from the effect itself.
        world.Step(t.dt * 1.5f);
        EXPECT_NEAR(effect->GetFloat("_ScriptTime"), 4.5f, 1e-4f) << t.bpm;
        // No frame passes between the destruction and the next tick, so the feeder has to
        // unsubscribe as part of being destroyed.
        Object::Destroy(go);
        clock->OnTick4.Invoke();
        EXPECT_EQ(feeder->Ticks(), 4) << "a destroyed feeder no longer listens";
    }
}

TEST_F(Feeders, TheEffectClockWrapsAfterItsLastTickAndFollowsEnabling) {
    Metronome* clock = Clock(120);
    auto* feeder = world.Create("Effect clock")->AddComponent<Zephyn::VFXBpmToTotalTime>();
    // Ticks are invoked without stepping frames, so the whole range of the counter is covered in
    // no simulated time.
    for (int i = 0; i < Zephyn::VFXBpmToTotalTime::kMaxTicks; ++i) clock->OnTick4.Invoke();
    EXPECT_EQ(feeder->Ticks(), 100000);
    // The count may reach the maximum itself; it is the tick after it that goes back to 0, not to
    // 100001.
    clock->OnTick4.Invoke();
    EXPECT_EQ(feeder->Ticks(), 0);
    // At 120 a quarter lasts 0.5 s, so 0.25 s is half a quarter past tick 0.
    world.Step(0.25f);
    EXPECT_NEAR(feeder->Time(), 0.5f, 1e-5f) << "and runs on from 0, without an effect to write to";

    feeder->SetEnabled(false);
    clock->OnTick4.Invoke();
    EXPECT_EQ(feeder->Ticks(), 0);
    feeder->SetEnabled(true);
    // The count stood at 0 through the disabled spell, so a result of 1 means a single
    // subscription; a handler registered twice would give 2.
    clock->OnTick4.Invoke();
    EXPECT_EQ(feeder->Ticks(), 1) << "subscribed again, once";
}

// Prepares a liquid whose material already holds wobble values, so that the tests can tell what
// the feeder writes from what it has to put back at the end.
class WobbleFeeder : public CameraWorld {
protected:
    void SetUp() override {
        CameraWorld::SetUp();
        material = Material::Create("Liquid", "Liquid");
        // Nonzero and different on the two axes, so that a restore which leaves zeros or swaps the
        // axes is noticed when the liquid is destroyed.
        material->SetFloat("_WobbleX", 0.7f);
        material->SetFloat("_WobbleZ", -0.2f);
        liquid = world.Create("Liquid");
        wobble = liquid->AddComponent<Zephyn::Wobble>();
        wobble->shaderMaterial = material;
        // One frame at rest comes before the tests move anything, so their first move is measured
        // from a settled pose.
        world.Step(kDt);
    }
    // True when the value is a whole number of thousandths: 0.012 becomes 12 and passes, 0.0125
    // becomes 12.5 and lies 0.5 from the nearest whole number. The small margin absorbs float
    // error from the multiplication.
    static bool Thousandths(float v) { return std::fabs(v * 1000.0f - std::nearbyint(v * 1000.0f)) < 1e-3f; }
    Material* material = nullptr;
    GameObject* liquid = nullptr;
    Zephyn::Wobble* wobble = nullptr;
};

TEST_F(WobbleFeeder, AMoveSetsItSloshingAndStandingStillSettlesItToExactlyZero) {
    // The two distances differ, yet both are large enough to hit the clamp, so both axes start
    // from the same 0.03. The sign is opposite to the move.
    liquid->transform()->SetPosition(Vector3(0.5f, 0, 0.25f));
    world.Step(kDt);
    EXPECT_FLOAT_EQ(wobble->WobbleAmountToAddX(), -0.03f) << "clamped to MaxWobble";
    EXPECT_FLOAT_EQ(wobble->WobbleAmountToAddZ(), -0.03f);
    float addX = wobble->WobbleAmountToAddX();
    bool moved = false;
    for (int frame = 0; frame < 80; ++frame) {
        world.Step(kDt);
        // Compared with the value of the frame before instead of a closed formula, so each frame's
        // decay is checked separately and float error does not build up over the 80 frames.
        EXPECT_FLOAT_EQ(wobble->WobbleAmountToAddX(), addX * (1 - kDt)) << "settles by (1 - dt x Recovery)";
        addX = wobble->WobbleAmountToAddX();
        EXPECT_TRUE(Thousandths(wobble->WobbleAmountX())) << wobble->WobbleAmountX();
        // Exact equality holds because the material must receive the rounded amount itself, not
        // the value before rounding.
        EXPECT_EQ(material->GetFloat("_WobbleX"), wobble->WobbleAmountX());
        // Without this flag a feeder that wrote nothing but zeros would pass the checks on
        // rounding and settling.
        if (wobble->WobbleAmountX() != 0.0f) moved = true;
        // The visible amount is rounded to thousandths and is no larger than the amount still to
        // be added, so a remainder of 0.0004 rounds to 0.
        if (std::fabs(addX) < 0.0005f) {
            EXPECT_EQ(wobble->WobbleAmountX(), 0.0f) << "below half a thousandth nothing is left";
            EXPECT_EQ(wobble->WobbleAmountZ(), 0.0f);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(material->GetFloat("_WobbleX"), 0.0f);
}

TEST_F(WobbleFeeder, APausedFrameLeavesTheSloshAsItWas) {
    liquid->transform()->SetPosition(Vector3(0.5f, 0, 0));
    world.Step(kDt);
    // A time scale of 0 gives a frame of zero length, in which a speed taken as distance over time
    // would be infinite or not a number. One such value would stay in the sum for good, so
    // finiteness is checked before the amount.
    Time::SetTimeScale(0);
    world.Step(kDt);
    EXPECT_TRUE(std::isfinite(wobble->WobbleAmountToAddX()));
    EXPECT_FLOAT_EQ(wobble->WobbleAmountToAddX(), -0.03f);
    // Time has to run again before the settling is tested, since the decay is proportional to the
    // frame time.
    Time::SetTimeScale(1);
    world.StepFrames(80, kDt);
    EXPECT_EQ(wobble->WobbleAmountX(), 0.0f) << "it still settles";
    EXPECT_EQ(material->GetFloat("_WobbleX"), 0.0f);
}

TEST_F(WobbleFeeder, TurningCountsInDegreesPerFrameAndTheMaterialGetsItsValuesBack) {
    // Lifts the clamp above the expected 0.2; at the 0.03 seen in the other tests the contribution
    // of the turn would be cut off.
    wobble->MaxWobble = 1;
    // A turn about z feeds the x wobble and leaves z at 0, because the liquid does not change
    // position here.
    liquid->transform()->SetEulerAngles(Vector3(0, 0, 1));
    world.Step(kDt);
    EXPECT_NEAR(wobble->WobbleAmountToAddX(), 0.2f, 1e-4f) << "0.2 x 1 degree, not divided by the frame time";
    EXPECT_NEAR(wobble->WobbleAmountToAddZ(), 0.0f, 1e-4f);
    // The values from SetUp must be back as soon as Destroy returns; no further frame is stepped.
    Object::Destroy(liquid);
    EXPECT_FLOAT_EQ(material->GetFloat("_WobbleX"), 0.7f);
    EXPECT_FLOAT_EQ(material->GetFloat("_WobbleZ"), -0.2f);
}

TEST_F(Feeders, MaterialsFollowThePlanetsSpaceAndGetTheirMatricesBack) {
    Material* a = Material::Create("Planet", "A");
    Material* b = Material::Create("Planet", "B");
    const Matrix4x4 authored = Matrix4x4::TRS(Vector3(7, 0, 0), Quaternion::identity, Vector3(2, 2, 2));
    // Only the first material gets a matrix of its own. The second has none, so restoring it must
    // give the identity it reads by default.
    a->SetMatrix("_worldToPlanet", authored);
    GameObject* go = world.Create("Matrices");
    go->SetActive(false);
    auto* feeder = go->AddComponent<Zephyn::MatMatrix>();
    // The empty slot in the middle checks that a missing material is passed over and the one after
    // it is still fed.
    feeder->materials = {Ref<Material>(a), Ref<Material>(), Ref<Material>(b)};
    feeder->planet = planet->gameObject();
    // Enabled once the list is filled, so that the authored matrices can be remembered before the
    // first frame overwrites them.
    go->SetActive(true);
    planet->transform()->SetEulerAngles(Vector3(0, 40, 10));
    world.Step(kDt);
    EXPECT_EQ(a->GetMatrix("_worldToPlanet"), planet->transform()->worldToLocalMatrix());
    EXPECT_EQ(b->GetMatrix("_planetToWorld"), planet->transform()->localToWorldMatrix());
    Object::Destroy(go);
    EXPECT_EQ(a->GetMatrix("_worldToPlanet"), authored);
    EXPECT_EQ(b->GetMatrix("_planetToWorld"), Matrix4x4::identity);
}

TEST_F(Feeders, ThePlanetsTurnIsFedAsPreviousMinusPresentAngles) {
    Material* m = Material::Create("Trail", "Trail");
    GameObject* go = world.Create("Turn");
    auto* toShader = go->AddComponent<Zephyn::SendPlanetRotationToShader>();
    toShader->planet = planet->gameObject();
    toShader->material = m;
    auto* effect = go->AddComponent<VisualEffect>();
    auto* toEffect = go->AddComponent<Zephyn::SendPlanetRotationToVFX>();
    toEffect->planet = planet->gameObject();
    toEffect->vfx = effect;

    // The planet starts at 0, so previous minus present is 0 - 20 = -20.
    planet->transform()->SetLocalEulerAngles(Vector3(0, 20, 0));
    world.Step(kDt);
    EXPECT_TRUE(Near(m->GetVector("_localRotationDelta"), Vector4(0, -20, 0, 0), 1e-2f));
    // 20 - 350 = -330. The short way round would be 30 degrees, but the difference is passed on
    // without reducing it.
    planet->transform()->SetLocalEulerAngles(Vector3(0, 350, 0));
    world.Step(kDt);
    EXPECT_TRUE(Near(m->GetVector("_localRotationDelta"), Vector4(0, -330, 0, 0), 1e-2f));
    // 350 - 10 = 340, and both the material and the effect must get this same figure.
    planet->transform()->SetLocalEulerAngles(Vector3(0, 10, 0));
    world.Step(kDt);
    EXPECT_TRUE(Near(m->GetVector("_localRotationDelta"), Vector4(0, 340, 0, 0), 1e-2f)) << "raw: the wrap shows";
    EXPECT_TRUE(Near(effect->GetVector3("_localRotationDelta"), Vector3(0, 340, 0), 1e-2f));
}

// The colours go into the style first, because adding a component to an active object enables it
// at once; no frame is stepped before the blocks are read.
TEST_F(Feeders, CoreAndSunTakeTheCurrentPlanetsColoursWhenEnabled) {
    style->planetCoreUnlockedColor = Color(0.2f, 0.4f, 0.6f, 1);
    style->sunColor = Color(1, 0.5f, 0, 1);
    GameObject* coreObject = world.Create("Core glow");
    auto* coreRenderer = coreObject->AddComponent<MeshRenderer>();
    coreObject->AddComponent<Zephyn::GetCoreColorOnEnable>();
    GameObject* sunObject = world.Create("Sun glow");
    auto* sunRenderer = sunObject->AddComponent<MeshRenderer>();
    sunObject->AddComponent<Zephyn::GetSunColorOnEnable>();
    EXPECT_EQ(Block(coreRenderer).GetColor("_BlobColor"), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(Block(sunRenderer).GetColor("_SunColor"), Color(1, 0.5f, 0, 1));
    EXPECT_FALSE(Block(sunRenderer).HasColor("_BlobColor"));

    style->sunColor = Color(0, 0, 1, 1);
    sunObject->SetActive(false);
    sunObject->SetActive(true);
    EXPECT_EQ(Block(sunRenderer).GetColor("_SunColor"), Color(0, 0, 1, 1)) << "taken again on every enable";

    // With no current planet there is no style to read, and the feeder must leave the renderer
    // without a property block rather than write a default colour.
    root->ClearCurrentPlanet();
    GameObject* bare = world.Create("Between planets");
    auto* bareRenderer = bare->AddComponent<MeshRenderer>();
    bare->AddComponent<Zephyn::GetCoreColorOnEnable>();
    EXPECT_FALSE(bareRenderer->HasPropertyBlock());
}

TEST_F(Feeders, IntroFeedersWriteTheirAnimatedFields) {
    auto* pipeline = ScriptableObject::CreateInstance<RenderPipelineAsset>();
    Material* pass = Material::Create("FullScreenPass", "Intro pass");
    pipeline->fullScreenPassMaterial = pass;
    // The rim light feeder is given no material. It reaches the full-screen pass through the
    // pipeline of the current quality level, so the level has to be in place before the frame.
    QualitySettings::SetLevels({{"Main", Ref<RenderPipelineAsset>(pipeline)}});

    GameObject* go = world.Create("Intro");
    auto* rim = go->AddComponent<Zephyn::IntroRimlightShader>();
    rim->rimlightColor = Color(0.5f, 0.25f, 1, 1);
    rim->planetPosition = Vector2(0.3f, 0.6f);
    rim->mainOfset = 0.75f;
    Material* volume = Material::Create("VolumeLight", "Volume");
    auto* light = go->AddComponent<Zephyn::introVolLight>();
    light->volMaterial = volume;
    light->volPosition = Vector2(0.1f, 0.2f);
    light->sunPos2 = Vector2(0.4f, 0.5f);
    light->glowPower = 3;
    world.Step(kDt);
    EXPECT_EQ(pass->GetColor("_RimLightColor"), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(pass->GetVector("_PlanetPosition"), Vector4(0.3f, 0.6f, 0, 0));
    EXPECT_FLOAT_EQ(pass->GetFloat("_MainOfset"), 0.75f);
    EXPECT_EQ(volume->GetVector("_volPosition"), Vector4(0.1f, 0.2f, 0, 0));
    EXPECT_EQ(volume->GetVector("_SunPos2"), Vector4(0.4f, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(volume->GetFloat("_GlowPower"), 3.0f);

    // The light can sit on a tracked object instead, as the intro camera sees it.
    GameObject* target = world.Create("Light target");
    target->transform()->SetPosition(Vector3(2, -1, 10));
    // With the flag off the volPosition field is ignored, and the light's place comes from the
    // tracked transform projected into the camera's viewport.
    light->useAnimatedLightPosition = false;
    light->camera = camera;
    light->lightTrackTransform = target->transform();
    world.Step(kDt);
    const Vector3 v = camera->WorldToViewportPoint(Vector3(2, -1, 10));
    EXPECT_TRUE(Near(volume->GetVector("_volPosition"), Vector4(v.x, v.y, 0, 0)));

    // This component writes to the light's field, not to a material. The field still held (0.1,
    // 0.2), and neither target nor camera has moved since v was computed, so equality with v shows
    // the link at work.
    auto* link = go->AddComponent<Zephyn::LinkVolLightPosition>();
    link->introVolLight = light;
    link->trackTransform = target->transform();
    link->introCamera = camera;
    world.Step(kDt);
    EXPECT_EQ(light->volPosition, Vector2(v.x, v.y));
}

TEST_F(Feeders, TheIntroLensWidensOnlyOnUprightScreens) {
    GameObject* rigObject = world.Create("Intro rig");
    auto* rig = rigObject->AddComponent<VirtualCamera>();
    rig->fieldOfView = 40;
    rigObject->AddComponent<Zephyn::IntroPortraitCameraHack>()->virtualCamera = rig;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 40.0f) << "landscape: nothing";
    // Taller than wide, which is what switches the widening on. One upright frame is stepped, and
    // it adds 30 to the lens: 40 + 30 = 70.
    Screen::SetSize(720, 1280);
    world.Step(kDt);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 70.0f) << "on top of what the animation set";
    // The rig's lens and pose go onto a real camera on request.
    rigObject->transform()->SetPosition(Vector3(1, 2, 3));
    rig->ApplyTo(camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_TRUE(Near(camera->transform()->position(), Vector3(1, 2, 3)));
}

TEST_F(Feeders, SceneFeedersKeepTheirTargetsSupplied) {
    // SetCamForward is handed an effect but no camera, so the camera is tagged as the main one
    // before the feeder runs.
    camera->gameObject()->tag = "MainCamera";
    camera->transform()->SetEulerAngles(Vector3(10, 20, 0));
    GameObject* go = world.Create("Feeders");
    auto* effect = go->AddComponent<VisualEffect>();
    go->AddComponent<Zephyn::SetCamForward>()->vfx = effect;
    go->AddComponent<Zephyn::SynSystemJapanLinkBeamsToSunPosition>();
    auto* timeScale = go->AddComponent<Zephyn::VisualEffectTimeScale>();
    timeScale->SimulationTimeScale = 0.25f;
    world.Step(kDt);
    EXPECT_TRUE(Near(effect->GetVector3("CamForward"), camera->transform()->forward()));
    const Vector3 v = camera->WorldToViewportPoint(sun->transform()->position());
    EXPECT_TRUE(Near(Block(planetLayer).GetVector("_BeamsCenter"), Vector4(v.x, v.y, 0, 0)));
    EXPECT_FLOAT_EQ(effect->playRate, 0.25f) << "the graph on its own object";

    // Pinned in the world whatever its parent does.
    GameObject* parent = world.Create("Moving parent");
    GameObject* pinned = world.Create("Pinned", parent->transform());
    auto* pin = pinned->AddComponent<Zephyn::WorldPos>();
    pin->worldPos = Vector3(1, 2, 3);
    pin->worldRot = Vector3(0, 90, 0);
    // The parent is moved and rolled after the pin is set, so the child would be carried along
    // unless the feeder writes its world pose again in the next frame.
    parent->transform()->SetPosition(Vector3(-5, 0, 0));
    parent->transform()->SetEulerAngles(Vector3(0, 0, 45));
    // Looking along the line from the game camera to the planet.
    GameObject* looker = world.Create("Looker");
    looker->AddComponent<Zephyn::LookatCamera>()->PlanetTransform = planet->transform();
    world.Step(kDt);
    EXPECT_TRUE(Near(pinned->transform()->position(), Vector3(1, 2, 3)));
    // A yaw of 90 degrees turns forward from (0, 0, 1) to (1, 0, 0), untouched by the parent's
    // roll of 45.
    EXPECT_TRUE(Near(pinned->transform()->forward(), Vector3(1, 0, 0)));
    const Vector3 line = (planet->transform()->position() - camera->transform()->position()).normalized();
    EXPECT_TRUE(Near(looker->transform()->forward(), line));
}

TEST_F(Feeders, RenderSetUpsAndCameraTargetsComeFromTheScene) {
    auto* pipeline = ScriptableObject::CreateInstance<RenderPipelineAsset>();
    pipeline->SetName("Outro");
    // The level starts without a pipeline, so the one found below can only have been put there by
    // the component.
    QualitySettings::SetLevels({{"Main", Ref<RenderPipelineAsset>()}});
    world.Create("Pipeline")->AddComponent<Zephyn::ChangeRenderPipelineAsset>()->newRenderPipelineAsset = pipeline;
    world.Step(kDt);
    EXPECT_EQ(GraphicsSettings::defaultRenderPipeline(), pipeline);
    EXPECT_EQ(QualitySettings::renderPipeline(), pipeline);
    EXPECT_EQ(world.logs().Count("Default render pipeline asset is: Outro"), 1);

    // Assets takes ownership of the texture; the pointer kept here is only borrowed.
    auto* texture = static_cast<RenderTexture*>(Assets::Adopt(std::make_unique<RenderTexture>(256, 256, 0)));
    GameObject* go = world.Create("Cleaner");
    go->SetActive(false);
    auto* cleaner = go->AddComponent<Zephyn::CameraCleaner>();
    cleaner->renderTexture = texture;
    cleaner->renderCamera = camera;
    go->SetActive(true);
    EXPECT_EQ(camera->targetTexture.get(), texture);
    // Disabling must release the camera at once, since no frame follows before the target is read.
    go->SetActive(false);
    EXPECT_EQ(camera->targetTexture.get(), nullptr);
    EXPECT_EQ(world.logs().Count("camera cleaner disabled on Cleaner"), 1);
    EXPECT_EQ(world.logs().Count("camera Game camera renders to the screen again"), 1);
}

class Combiner : public Testing::WorldTest {};

TEST_F(Combiner, MergesTheMeshesBeneathIntoOneObjectInPlace) {
    GameObject* scenery = world.Create("Scenery");
    // The parent is both moved and turned, so vertices merged in the wrong space would show up as
    // a misplaced corner further down.
    scenery->transform()->SetPosition(Vector3(10, 0, 0));
    scenery->transform()->SetEulerAngles(Vector3(0, 90, 0));
    auto* combiner = scenery->AddComponent<Zephyn::MeshCombiner>();
    Material* rock = Material::Create("Lit", "Rock");
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, scenery->transform());
    a->transform()->SetLocalPosition(Vector3(0, 1, 0));
    a->GetComponent<MeshRenderer>()->SetSharedMaterial(rock);
    GameObject* b = CreatePrimitive(PrimitiveType::Quad, scenery->transform());
    b->transform()->SetLocalPosition(Vector3(3, 0, 0));
    b->transform()->SetLocalScale(Vector3(2, 2, 2));
    b->SetActive(false);

    GameObject* combined = combiner->Combine();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->name(), "CombinedMesh");
    EXPECT_EQ(combined->transform()->parent(), scenery->transform());
    // The cube comes first among the children, and its material is the one the merged object
    // carries.
    EXPECT_EQ(combined->GetComponent<MeshRenderer>()->sharedMaterial(), rock);
    EXPECT_FALSE(a->activeSelf());
    const Mesh* mesh = combined->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    // A cube has 6 faces with 4 vertices each and 12 triangles with 3 indices each, so 24 and 36;
    // the quad adds 4 and 6.
    EXPECT_EQ(mesh->vertexCount(), 24 + 4) << "the inactive quad is included";
    EXPECT_EQ(mesh->triangles.size(), size_t(36 + 6));
    // Where the cube's first corner was in the world, the merged mesh draws it.
    Mesh cube;
    Mesh::BuildPrimitive(PrimitiveType::Cube, cube);
    const Vector3 cornerWorld = a->transform()->TransformPoint(cube.vertices[0]);
    EXPECT_TRUE(Near(combined->transform()->TransformPoint(mesh->vertices[0]), cornerWorld));

    // Again: the earlier result is replaced, not combined in.
    a->SetActive(true);
    // The results are counted without a frame in between, so the old object must be gone by the
    // time Combine returns. The cube was switched on again because the first run had switched it
    // off.
    combiner->Combine();
    int results = 0;
    for (int i = 0; i < scenery->transform()->childCount(); ++i)
        if (scenery->transform()->GetChild(i)->gameObject()->name() == "CombinedMesh") ++results;
    EXPECT_EQ(results, 1);

    auto* empty = world.Create("Empty")->AddComponent<Zephyn::MeshCombiner>();
    // With nothing to merge there is no result object at all, just a log line naming the
    // combiner's own object.
    EXPECT_EQ(empty->Combine(), nullptr);
    EXPECT_EQ(world.logs().Count("Empty: no meshes beneath to combine"), 1);
}

}  // namespace
