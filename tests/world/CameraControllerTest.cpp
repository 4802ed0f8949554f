// The camera controller: the size written once a frame, camera modes and their layers, clipping
// presets, and the background fades and transition overlay as traces of override-block writes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CameraWorld.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "world/GalaxyManager.h"
#include "world/SunObject.h"

using namespace Engine;
using namespace CameraTest;
using Zephyn::CameraController;
using Mode = CameraController::CameraMode;

namespace {

const float kPi = 3.14159265358979f;
float SineIn(float t, float d) { return 1.0f - std::cos(t / d * kPi / 2); }
float SineOut(float t, float d) { return std::sin(t / d * kPi / 2); }
float SineInOut(float t, float d) { return -0.5f * (std::cos(kPi * t / d) - 1.0f); }

// Adds nothing to CameraWorld; it gives these tests a suite name of their own, apart from the fade
// tests further down.
class Camera : public CameraWorld {};

TEST_F(Camera, TheSizeIsNormalPlusKickOnceAFrameAndTheKickDecaysLate) {
    controller->SetOrthoSize(8);
    controller->AddOrthoSize(6);
    // The order inside a frame matters: the size is written first as 8 + 6 = 14, then the late
    // decay takes the kick to 6 x 0.8 = 4.8, which the second step shows as 12.8. A decay before
    // the write would show 12.8 already here.
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 14.0f) << "the kick shows in full on the next frame";
    EXPECT_FLOAT_EQ(controller->OrthoAdd(), 6.0f * 0.8f) << "and decays late in it by clamp01(2 x 0.1)";
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.0f + 4.8f);
    // The second step left the kick at 3.84. Despite the method's name the new value takes its
    // place, so the result is 2 and not 5.84.
    controller->AddOrthoSize(2);
    EXPECT_FLOAT_EQ(controller->OrthoAdd(), 2.0f) << "a pinch update replaces the kick";
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
    // A frame of half a second or more clears what is left (the frame-time cap lifted).
    Time::SetMaximumDeltaTime(1.0f);
    // The kick stands at 1.6 here, after one decay from 2. This step's 2 x 0.5 reaches the clamp's
    // limit of 1, so nothing is kept and the kick is exactly 0 instead of nearing it by degrees.
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(controller->OrthoAdd(), 0.0f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.0f);

    // SetOrthographic writes at once; the next frame's size write replaces it.
    controller->SetOrthographic(1200);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1200.0f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.0f);
}

TEST_F(Camera, WithoutACameraNeitherTheSizeNorTheKickMoves) {
    GameObject* bare = world.Create("Rig without camera");
    auto* lone = bare->AddComponent<CameraController>();
    lone->Init();
    lone->AddOrthoSize(6);
    // With a camera, three decays by 0.8 would bring the 6 down to about 3.07. An unchanged 6
    // shows that the late decay is skipped too, not just the size write.
    world.StepFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(lone->OrthoAdd(), 6.0f);
    EXPECT_FALSE(lone->IsLandscape());
    // No expectation follows these two calls. They check that a zoom state can be entered and run
    // on a controller that has no camera to read a size from or write one to.
    lone->ChangeCameraMode(Mode::Orbit);
    world.StepFrames(3, 0.1f);
}

TEST_F(Camera, IsLandscapeFollowsTheCamerasPixels) {
    // The square case fixes the boundary: equal width and height do not count as landscape, so the
    // comparison has to be strict.
    const struct {
        int w, h;
        bool landscape;
    } cases[] = {{1280, 720, true}, {720, 1280, false}, {800, 800, false}};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_EQ(controller->IsLandscape(), c.landscape) << c.w << " x " << c.h;
    }
    // A camera drawing into part of the screen is measured by its own pixels.
    Screen::SetSize(1280, 720);
    camera->rect = Rect(0, 0, 0.5f, 1);
    // Half of 1280 is 640, which is less than the height of 720, so the view is upright although
    // the screen is wide.
    EXPECT_FALSE(controller->IsLandscape());
}

TEST_F(Camera, ChangingTheModeLogsSwitchesTheZoomStateAndTheLayers) {
    Zephyn::FastSM* machine = controller->StateMachine();
    ASSERT_NE(machine, nullptr);
    // One state for each mode used in this test: GalaxySelect and the eight rows of the table
    // below. A new mode with a state of its own changes this number.
    EXPECT_EQ(machine->stateCount(), 9);
    EXPECT_EQ(controller->GetCameraMode(), Mode::None);

    // The controller starts in None without having entered a state, so this call meets the
    // same-mode check and the machine stays empty. The state that belongs to None is reached
    // below, by a change from another mode.
    controller->ChangeCameraMode(Mode::None);
    EXPECT_EQ(machine->GetCurrentState(), nullptr) << "None while None enters no zoom state";
    EXPECT_FALSE(world.logs().Contains("#CameraController#set camera mode"));

    controller->ChangeCameraMode(Mode::GalaxySelect);
    EXPECT_EQ(world.logs().Count("#CameraController#set camera mode GalaxySelect (None)"), 1);
    EXPECT_EQ(machine->GetCurrentState(), &controller->sunSystemSelect);
    EXPECT_FALSE(planetLayer->enabled());
    EXPECT_FALSE(sunSystemLayer->enabled());
    EXPECT_TRUE(galaxyLayer->enabled()) << "the galaxy layer is left as it was";

    world.StepFrames(3, kDt);
    controller->ChangeCameraMode(Mode::GalaxySelect);
    EXPECT_EQ(world.logs().CountContaining("#CameraController#set camera mode"), 1) << "the same mode does nothing";
    // The time has run on through the three frames since entry. Entering the state again would
    // have set it back to 0 and restarted the ease.
    EXPECT_FLOAT_EQ(machine->stateTime, 3 * kDt) << "and does not re-enter";

    // The rows depend on their order. The name in brackets in a log line is the mode of the row
    // before, and the layer columns show the result of the changes so far, so they do not tell
    // whether a mode set a layer or left it alone. Moving or removing a row breaks the one after
    // it.
    const struct {
        Mode mode;
        const char* log;
        bool sunSystemOn, planetOn;
        Zephyn::FastSM::StateBase* state;
    } steps[] = {
        {Mode::PlanetSelect, "#CameraController#set camera mode PlanetSelect (GalaxySelect)", true, false,
         &controller->planetSelect},
        {Mode::Orbit, "#CameraController#set camera mode Orbit (PlanetSelect)", true, true, &controller->planetOrbit},
        {Mode::PuzzleSolving, "#CameraController#set camera mode PuzzleSolving (Orbit)", true, true,
         &controller->puzzleSolving},
        {Mode::None, "#CameraController#set camera mode None (PuzzleSolving)", true, true, &controller->cameraZoomNone},
        {Mode::PlanetIntro, "#CameraController#set camera mode PlanetIntro (None)", false, true,
         &controller->cameraZoomPlanetIntro},
        {Mode::JamMode, "#CameraController#set camera mode JamMode (PlanetIntro)", false, true,
         &controller->jamModeJamming},
        {Mode::PlanetPreview, "#CameraController#set camera mode PlanetPreview (JamMode)", false, true,
         &controller->planetPreview},
        {Mode::Title, "#CameraController#set camera mode Title (PlanetPreview)", false, true, &controller->cameraZoomTitle},
    };
    for (const auto& s : steps) {
        controller->ChangeCameraMode(s.mode);
        EXPECT_EQ(world.logs().Count(s.log), 1) << s.log;
        EXPECT_EQ(controller->GetCameraMode(), s.mode) << s.log;
        EXPECT_EQ(machine->GetCurrentState(), s.state) << s.log;
        EXPECT_EQ(sunSystemLayer->enabled(), s.sunSystemOn) << s.log;
        EXPECT_EQ(planetLayer->enabled(), s.planetOn) << s.log;
    }
}

TEST_F(Camera, UpdateCompositionReEntersTheCurrentZoomState) {
    controller->ChangeCameraMode(Mode::PlanetSelect);
    world.StepFrames(4, kDt);
    // Read before the call, because re-entry takes the size then on the camera as its new start.
    // That keeps the picture from jumping when the ease begins again.
    const float sizeNow = camera->orthographicSize;
    controller->UpdateComposition();
    EXPECT_FLOAT_EQ(controller->StateMachine()->stateTime, 0.0f);
    EXPECT_FLOAT_EQ(controller->planetSelect.StartOrtho, sizeNow) << "the ease starts again from the size shown";
    EXPECT_EQ(controller->GetCameraMode(), Mode::PlanetSelect);
    EXPECT_EQ(world.logs().CountContaining("#CameraController#set camera mode"), 1) << "no mode change";
}

TEST_F(Camera, ValuesOutsideTheEnumerationsAreRefused) {
    // Orbit is set first so that the check after the refusal means something: a controller still
    // in None could not show whether the old mode was kept or reset.
    controller->ChangeCameraMode(Mode::Orbit);
    try {
        controller->ChangeCameraMode(static_cast<Mode>(42));
        // Reached only if the call above did not throw. Without it a controller that accepted the
        // value would pass this block unnoticed.
        ADD_FAILURE() << "no mode 42";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "newMode");
    }
    EXPECT_EQ(controller->GetCameraMode(), Mode::Orbit);

    // Puts known values in place, a far plane of 300 and the planet layer at 290, for the checks
    // after the refused call to compare with.
    controller->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    try {
        controller->SetCameraClipping(static_cast<CameraController::CameraClippingStyles>(7));
        ADD_FAILURE() << "no clipping style 7";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "clippingStyle");
    }
    EXPECT_EQ(world.logs().Count("#CameraController# set clipping 7"), 1) << "the line comes before the error";
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300.0f) << "clip planes and layers stay";
    EXPECT_FLOAT_EQ(planetLayer->transform()->localPosition().z, 290.0f);
}

TEST_F(Camera, ClippingPresetsSetTheRangeAndStackTheLayers) {
    const struct {
        CameraController::CameraClippingStyles style;
        const char* log;
        // The layers stand 30, 20 and 10 units short of the far plane: 500 gives 470, 480 and 490,
        // and 300 gives 270, 280 and 290. The galaxy layer is therefore nearest to the camera and
        // the planet layer deepest. A change to a far plane has to move the three depths with it.
        float nearClip, farClip, galaxy, sunSystem, planet;
    } presets[] = {
        {CameraController::CameraClippingStyles::SunSelect, "#CameraController# set clipping SunSelect", -100, 500, 470, 480, 490},
        {CameraController::CameraClippingStyles::PlanetSelect, "#CameraController# set clipping PlanetSelect", -5, 300, 270, 280,
         290},
    };
    // The tilt separates the camera's forward from the world's z axis. Facing straight along z, a
    // placement made in world space could pass as well.
    camera->transform()->SetEulerAngles(Vector3(30, 0, 0));
    for (const auto& p : presets) {
        controller->SetCameraClipping(p.style);
        EXPECT_EQ(world.logs().Count(p.log), 1);
        EXPECT_FLOAT_EQ(camera->nearClipPlane, p.nearClip);
        EXPECT_FLOAT_EQ(camera->farClipPlane, p.farClip);
        // Along the camera's own forward, whatever way the camera faces.
        EXPECT_TRUE(Near(galaxyLayer->transform()->localPosition(), Vector3(0, 0, p.galaxy))) << p.log;
        EXPECT_TRUE(Near(sunSystemLayer->transform()->localPosition(), Vector3(0, 0, p.sunSystem))) << p.log;
        EXPECT_TRUE(Near(planetLayer->transform()->localPosition(), Vector3(0, 0, p.planet))) << p.log;
    }
}

TEST_F(Camera, AZoomStateEasesFromTheCamerasSizeAtEntryAndLandsOnItsTarget) {
    controller->planetSelect.orthographicSize = 30;
    controller->planetSelect.lerpDuration = 1;
    controller->SetOrthographic(1200);
    // No frame may run between the size write above and this entry. The next frame would put the
    // normal size back, and the ease would start from that instead of 1200.
    controller->ChangeCameraMode(Mode::PlanetSelect);
    EXPECT_FLOAT_EQ(controller->planetSelect.StartOrtho, 1200.0f);
    // Frame k runs the state at time (k - 1) x dt, before the size write of the same frame.
    for (int k = 1; k <= 9; ++k) {
        // With eight steps to the second, frame 1 runs at time 0 and shows 1200, frame 5 at 0.5 s
        // shows 1200 - 1170 x 0.5 = 615, and frame 9 at 1 s shows 30. The loop stops there because
        // the curve turns back beyond its duration.
        world.Step(kDt);
        const float t = (k - 1) * kDt;
        EXPECT_NEAR(camera->orthographicSize, 1200.0f + (30.0f - 1200.0f) * SineInOut(t, 1.0f), 1e-3f) << "frame " << k;
    }
    world.StepFrames(3, kDt);
    EXPECT_EQ(camera->orthographicSize, 30.0f) << "exactly on the target";

    // A kick at entry is part of the start size, and still adds on top while it decays.
    controller->AddOrthoSize(5);
    // This frame carries the kick to the camera, which then shows 30 + 5 = 35. Entry reads the
    // camera's size and not the normal size, so without the frame the start would be 30.
    world.Step(kDt);
    controller->ChangeCameraMode(Mode::Orbit);
    EXPECT_FLOAT_EQ(controller->planetOrbit.StartOrtho, 35.0f);
    world.Step(kDt);
    // The kick counts twice for a while: 5 is already in the start size, and what is left after
    // one decay, 5 x 0.75 = 3.75, is added again, so the camera shows 38.75.
    EXPECT_FLOAT_EQ(controller->OrthoNormal(), 35.0f) << "time 0: the normal size is the start size";
    EXPECT_GT(camera->orthographicSize, 35.0f);
}

TEST_F(Camera, TheEaseCanBeShortenedOrFinishedForThisEntryOnly) {
    controller->planetSelect.orthographicSize = 20;
    controller->planetSelect.lerpDuration = 4;
    controller->ChangeCameraMode(Mode::PlanetSelect);
    world.Step(kDt);
    controller->SetLerpDuration(0.5f);
    // The state has run once at time 0. These five frames run it at 0.125 s to 0.625 s, which
    // passes the shortened 0.5 s but would be early in the authored 4 s, so landing on 20 proves
    // the shorter duration is in force.
    world.StepFrames(5, kDt);
    EXPECT_EQ(controller->OrthoNormal(), 20.0f);

    controller->ChangeCameraMode(Mode::GalaxySelect);
    controller->sunSystemSelect.orthographicSize = 60;
    controller->sunSystemSelect.lerpDuration = 4;
    // The mode was entered before its two fields were written, so the duration copied at that
    // entry is out of date. Entering again takes the new 4.
    controller->UpdateComposition();
    EXPECT_FLOAT_EQ(controller->sunSystemSelect.CurrentLerpDuration(), 4.0f) << "each entry copies the authored duration";
    world.Step(kDt);
    controller->SetTransitionDone();
    EXPECT_EQ(world.logs().Count("#CameraController# lerp done"), 1);
    // The ease is finished by moving both clocks to its duration, not by writing the target size.
    // The state has to run once more to land on 60, hence the step before the size is read.
    EXPECT_FLOAT_EQ(controller->StateMachine()->stateTime, 4.0f);
    EXPECT_FLOAT_EQ(controller->StateMachine()->stateLateTime, 4.0f);
    world.Step(kDt);
    EXPECT_EQ(controller->OrthoNormal(), 60.0f);

    // No zoom state in None's place: nothing to shorten.
    controller->ChangeCameraMode(Mode::None);
    // The change from GalaxySelect entered the state that belongs to None, so the call finds a
    // state to finish and the count goes from 1 to 2.
    controller->SetTransitionDone();
    EXPECT_EQ(world.logs().Count("#CameraController# lerp done"), 2) << "None is a zoom state too";
}

TEST_F(Camera, AnAuthoredDurationOfZeroLandsAtOnce) {
    controller->planetSelect.orthographicSize = 12;
    controller->planetSelect.lerpDuration = 0;
    controller->ChangeCameraMode(Mode::PlanetSelect);
    // The first frame runs the state at time 0, where a longer ease still shows its start size. A
    // duration of 0 must count as finished here; dividing the time by it would give 0 / 0 and no
    // usable size.
    world.Step(kDt);
    EXPECT_EQ(camera->orthographicSize, 12.0f);
}

// One background fade, sampled after each frame from the frame in which the tween first steps.
struct Trace {
    // Entry i holds the values after i + 1 tween steps, at time (i + 1) x kDt: entry 3 is 0.5 s
    // and entry 7 is 1 s. The sky vectors belong to sunSystemLayer. The blocks are stored by
    // value, so later frames do not alter earlier entries.
    std::vector<MaterialPropertyBlock> galaxy, sky, planet;
    std::vector<bool> galaxyOn, skyOn, planetOn;
};

class Fades : public CameraWorld {
protected:
    // Runs the placing frame, then n stepping frames, sampling after each stepping frame.
    Trace Run(int n) {
        // This frame is left out of the trace because the tween makes no progress in it. Start the
        // fade before calling Run; without this step each index would be one frame off.
        world.Step(kDt);
        Trace t;
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
            t.galaxy.push_back(Block(galaxyLayer));
            t.sky.push_back(Block(sunSystemLayer));
            t.planet.push_back(Block(planetLayer));
            t.galaxyOn.push_back(galaxyLayer->enabled());
            t.skyOn.push_back(sunSystemLayer->enabled());
            t.planetOn.push_back(planetLayer->enabled());
        }
        return t;
    }
    Vector4 ViewportOf(const Vector3& world) const {
        // The depth stays in z, as the fades write it for a target they follow. Centres fixed at
        // the call are compared with z = 0 instead. The parameter hides the fixture's world inside
        // this function.
        const Vector3 v = camera->WorldToViewportPoint(world);
        return Vector4(v.x, v.y, v.z, 0);
    }
};

TEST_F(Fades, InitClearsBothFadingLayers) {
    EXPECT_FLOAT_EQ(Block(galaxyLayer).GetFloat("_Fade"), 0.0f);
    // Tells a written 0 from a value that was never set, which the number read above does not
    // prove by itself.
    EXPECT_TRUE(Block(galaxyLayer).HasFloat("_Fade"));
    EXPECT_TRUE(Block(sunSystemLayer).HasFloat("_Fade"));
    EXPECT_FALSE(planetLayer->HasPropertyBlock());
}

TEST_F(Fades, GalaxyFadeInOpensAroundTheSystemsSunAsItMoves) {
    auto* galaxy = world.Create("Galaxy")->AddComponent<Zephyn::GalaxyManager>();
    // This sun comes first in the list and has no system assigned, so a search that took the first
    // entry instead of matching the system would follow the wrong object.
    GameObject* otherSun = world.Create("Other sun");
    auto* other = otherSun->AddComponent<Zephyn::SunObject>();
    GameObject* ourSun = world.Create("Our sun");
    auto* ours = ourSun->AddComponent<Zephyn::SunObject>();
    ours->sunSystem = system;
    GameObject* holder = world.Create("Sun holder", ourSun->transform());
    // The holder is moved away from the sun it hangs under, so the expected centre can only come
    // from sunGFXHolder and not from the sun's own transform.
    holder->transform()->SetPosition(Vector3(3, 2, 0));
    ours->sunGFXHolder = holder;
    galaxy->suns = {Ref<Zephyn::SunObject>(other), Ref<Zephyn::SunObject>(ours)};
    galaxyLayer->SetEnabled(false);

    controller->FadeInGalaxyBackground();
    EXPECT_TRUE(galaxyLayer->enabled());
    Trace t = Run(4);
    // Four steps are half of the 1 s fade, so f is 0.707: the galaxy's fade has dropped to 0.293
    // and the sky's glow has risen to 0.883. The sky's own fade stays at 0 throughout, as it is
    // hidden by being switched off at the end.
    const float f = SineOut(0.5f, 1.0f);
    EXPECT_NEAR(t.galaxy[3].GetFloat("_Fade"), 1.0f - f, 1e-5f);
    EXPECT_NEAR(t.sky[3].GetFloat("_GlowAmount"), 0.6f + 0.4f * f, 1e-5f);
    EXPECT_FLOAT_EQ(t.sky[3].GetFloat("_Fade"), 0.0f);
    EXPECT_TRUE(Near(t.galaxy[3].GetVector("_ScreenPosition"), ViewportOf(Vector3(3, 2, 0))));
    EXPECT_TRUE(Near(t.sky[3].GetVector("_Center"), ViewportOf(Vector3(3, 2, 0))));
    EXPECT_TRUE(Near(t.sky[3].GetVector("_ScreenPositionGlow"), ViewportOf(Vector3(3, 2, 0))));
    EXPECT_TRUE(t.skyOn[3] && t.planetOn[3]);

    holder->transform()->SetPosition(Vector3(-1, 1, 0));
    // These four steps complete the second, so they test the moved sun and the end state together.
    world.StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(Block(galaxyLayer).GetFloat("_Fade"), 0.0f);
    EXPECT_FLOAT_EQ(Block(sunSystemLayer).GetFloat("_GlowAmount"), 1.0f);
    EXPECT_TRUE(Near(Block(galaxyLayer).GetVector("_ScreenPosition"), ViewportOf(Vector3(-1, 1, 0))))
        << "the sun is followed on every step";
    EXPECT_FALSE(sunSystemLayer->enabled());
    EXPECT_FALSE(planetLayer->enabled());
    EXPECT_TRUE(galaxyLayer->enabled());
}

TEST_F(Fades, GalaxyFadeOutTakesTheSystemsColoursAndClosesOnTheCentre) {
    controller->FadeOutGalaxyBackground(2);
    // Before any frame: the sky's colours and centre are applied at once.
    MaterialPropertyBlock sky = Block(sunSystemLayer);
    EXPECT_EQ(sky.GetColor("_ColorMain1"), systemData->defaultBackgroundColor.color1);
    EXPECT_EQ(sky.GetColor("_ColorGlow"), systemData->defaultBackgroundColor.color2);
    EXPECT_TRUE(Near(sky.GetVector("_Center"), Vector4(0.5f, 0.5f, 0, 0)));
    EXPECT_FALSE(Block(galaxyLayer).HasVector("_ScreenPosition")) << "the galaxy's centre waits for the first step";

    // Sixteen steps make exactly the 2 s asked for. Entry 15 is thus the end and entry 14, at
    // 1.875 s, the last one in which the layer must still be on.
    Trace t = Run(16);
    EXPECT_NEAR(t.galaxy[0].GetFloat("_Fade"), SineIn(kDt, 2), 1e-5f) << "start";
    EXPECT_TRUE(Near(t.galaxy[0].GetVector("_ScreenPosition"), Vector4(0.5f, 0.5f, 0, 0)));
    EXPECT_NEAR(t.galaxy[7].GetFloat("_Fade"), SineIn(1, 2), 1e-5f) << "middle";
    EXPECT_NEAR(t.sky[7].GetFloat("_GlowAmount"), 1.0f - 0.4f * SineIn(1, 2), 1e-5f);
    EXPECT_TRUE(Near(t.sky[7].GetVector("_ScreenPositionGlow"), Vector4(0.5f, 0.5f, 0, 0)));
    EXPECT_TRUE(t.galaxyOn[14]);
    EXPECT_FLOAT_EQ(t.galaxy[15].GetFloat("_Fade"), 1.0f) << "end";
    EXPECT_FLOAT_EQ(t.sky[15].GetFloat("_GlowAmount"), 0.6f);
    EXPECT_FALSE(t.galaxyOn[15]) << "the galaxy layer goes off when the fade ends";
}

TEST_F(Fades, SunSystemFadeInFollowsThePlanetAndSurvivesTheRootLettingGoOfIt) {
    sunSystemLayer->SetEnabled(false);
    controller->FadeInSunSystemBackground();
    EXPECT_EQ(world.logs().Count("fade in system background"), 1);
    EXPECT_TRUE(sunSystemLayer->enabled());
    EXPECT_TRUE(Near(Block(sunSystemLayer).GetVector("_Center"), Vector4(0.5f, 0.5f, 0, 0)));

    Trace t = Run(2);
    // The fade lasts 0.85 s, which is not a whole number of steps, so it is sampled on the way at
    // 0.25 s, where the value is about 0.55.
    EXPECT_NEAR(t.sky[1].GetFloat("_Fade"), 1.0f - SineOut(2 * kDt, 0.85f), 1e-5f);
    EXPECT_TRUE(Near(t.sky[1].GetVector("_ScreenPositionFade"), ViewportOf(planet->transform()->position())));
    EXPECT_TRUE(Near(t.sky[1].GetVector("_ScreenPositionGlow"), Vector4(0.5f, 0.5f, 0, 0)));

    Holder(planet)->SetPosition(Vector3(-4, -2, 5));
    world.Step(kDt);
    const Vector4 followed = ViewportOf(Vector3(-4, -2, 5));
    EXPECT_TRUE(Near(Block(sunSystemLayer).GetVector("_ScreenPositionFade"), followed)) << "re-read on every step";

    // The planet-in-orbit state clears the root's planet while the fade may still run.
    root->ClearCurrentPlanet();
    // Three steps have run already, and these six bring the total to 1.125 s, past the 0.85 s the
    // fade needs. The end is therefore reached wholly without a current planet.
    world.StepFrames(6, kDt);
    const MaterialPropertyBlock sky = Block(sunSystemLayer);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Fade"), 0.0f) << "the fade still ends";
    EXPECT_TRUE(Near(sky.GetVector("_ScreenPositionFade"), followed)) << "keeping the last centre";
    EXPECT_FALSE(galaxyLayer->enabled());
    EXPECT_FALSE(planetLayer->enabled());
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 0);
}

TEST_F(Fades, SunSystemFadeOutClosesOnAPointOrOnThePlanetTakenAtTheCall) {
    controller->FadeOutSunSystemBackground(Vector2(0.25f, 0.75f), 1);
    Trace t = Run(8);
    EXPECT_NEAR(t.sky[3].GetFloat("_Fade"), SineIn(0.5f, 1), 1e-5f);
    EXPECT_TRUE(Near(t.sky[3].GetVector("_ScreenPositionFade"), Vector4(0.25f, 0.75f, 0, 0)));
    EXPECT_TRUE(t.skyOn[6]);
    EXPECT_FLOAT_EQ(t.sky[7].GetFloat("_Fade"), 1.0f);
    EXPECT_FALSE(t.skyOn[7]);

    // The fade before this one ended by switching the layer off. It is turned on again so that the
    // switch-off at the end of the next fade can be seen.
    sunSystemLayer->SetEnabled(true);
    // Taken before the call, and the planet is moved straight after it. A fade-out that followed
    // the planet, as the fade-in does, would miss this value.
    const Vector3 atCall = camera->WorldToViewportPoint(planet->transform()->position());
    controller->FadeOutSunSystemBackground();
    Holder(planet)->SetPosition(Vector3(0, -5, 5));
    t = Run(8);
    EXPECT_TRUE(Near(t.sky[2].GetVector("_ScreenPositionFade"), Vector4(atCall.x, atCall.y, 0, 0)));
    EXPECT_FALSE(t.skyOn[7]) << "over 1 s";

    // Without a current planet the fade runs without a centre of its own.
    sunSystemLayer->SetEnabled(true);
    root->ClearCurrentPlanet();
    controller->FadeOutSunSystemBackground();
    t = Run(8);
    // This run writes no centre, so the block still holds the one left by the fade before. The
    // fade value and the final switch-off must work without it.
    EXPECT_TRUE(Near(t.sky[7].GetVector("_ScreenPositionFade"), Vector4(atCall.x, atCall.y, 0, 0)));
    EXPECT_FLOAT_EQ(t.sky[7].GetFloat("_Fade"), 1.0f);
    EXPECT_FALSE(t.skyOn[7]);
}

TEST_F(Fades, ThePlanetLayerTakesTheCurrentStylesMaterialWhenThereIsAPlanet) {
    // A material of its own makes both outcomes visible: it must survive the call without a planet
    // and be gone after the call with one.
    Material* before = Material::Create("Background", "Before");
    planetLayer->SetSharedMaterial(before);
    root->ClearCurrentPlanet();
    controller->SetPlanetBackground();
    EXPECT_EQ(planetLayer->sharedMaterial(), before) << "no planet, no swap";
    root->SetCurrentPlanet(planet);
    controller->SetPlanetBackground();
    EXPECT_EQ(planetLayer->sharedMaterial(), backgroundMaterial);
    EXPECT_FALSE(planetLayer->HasPropertyBlock()) << "a material swap, not an override";
}

TEST_F(Fades, BackgroundColourAndGlowAreWrittenAtOnce) {
    // Switched off as after a zoom into a planet: the sky written is the sky shown.
    sunSystemLayer->SetEnabled(false);
    // No frame is stepped in this test, so the values must be in the block when the call returns.
    // The world point is turned into viewport x and y with z = 0, and the last argument becomes
    // _Fade.
    controller->SetBackgroundColor(Color(1, 0, 0, 1), Color(0, 1, 0, 1), Vector3(4, 2, 5), 0.4f);
    MaterialPropertyBlock sky = Block(sunSystemLayer);
    EXPECT_EQ(sky.GetColor("_ColorMain1"), Color(1, 0, 0, 1));
    EXPECT_EQ(sky.GetColor("_ColorGlow"), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(sky.GetFloat("_Fade"), 0.4f);
    const Vector3 v = camera->WorldToViewportPoint(Vector3(4, 2, 5));
    EXPECT_TRUE(Near(sky.GetVector("_ScreenPositionFade"), Vector4(v.x, v.y, 0, 0)));
    EXPECT_TRUE(sunSystemLayer->enabled());

    controller->SetGlowParameters(3, 0.25f);
    // Read again because sky is a copy made before the call. The colour check below then shows
    // that the glow setter adds to the block already on the layer; starting from an empty one
    // would lose the colours.
    sky = Block(sunSystemLayer);
    EXPECT_FLOAT_EQ(sky.GetFloat("_GlowPower"), 3.0f);
    EXPECT_FLOAT_EQ(sky.GetFloat("_GlowSizeAdjust"), 0.25f);
    EXPECT_EQ(sky.GetColor("_ColorMain1"), Color(1, 0, 0, 1)) << "the other values stay";
}

TEST_F(Fades, TheOverlayStartsWhiteAndFadesOutToTransparentBlack) {
    controller->InitTransition();
    EXPECT_EQ(Block(overlay).GetColor("_BaseColor"), Color(1, 1, 1, 1));
    controller->TransitionOut();
    // The frame in which the tween makes no progress, stepped by hand because Run does not sample
    // the overlay.
    world.Step(kDt);
    std::vector<Color> trace;
    for (int i = 0; i < 12; ++i) {
        world.Step(kDt);
        trace.push_back(Block(overlay).GetColor("_BaseColor"));
    }
    // One step of the 1.5 s fade leaves 1 - 0.125 / 1.5 = 0.917. Only the alpha moves on the way
    // while the colour stays white; black arrives with the twelfth step, when the fade is
    // complete.
    EXPECT_NEAR(trace[0].a, 1 - kDt / 1.5f, 1e-6f);
    EXPECT_EQ(trace[0].r, 1.0f);
    EXPECT_EQ(trace[5], Color(1, 1, 1, 0.5f)) << "linear: half-way at 0.75 s";
    EXPECT_EQ(trace[11], Color(0, 0, 0, 0)) << "and black once it is done";
}

TEST_F(Fades, AFadeOfAControllerThatIsGoneStopsQuietly) {
    controller->FadeInSunSystemBackground();
    controller->TransitionOut();
    world.Step(kDt);
    // One frame in, both fades still have most of their time to run. The sixteen frames after this
    // last 2 s, longer than either of them, so a tween that still reached for the destroyed
    // controller would have its chance to throw.
    Object::Destroy(controller->gameObject());
    world.StepFrames(16, kDt);
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 0);
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

}  // namespace
