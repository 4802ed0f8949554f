// The zoom-mode machine and the zoom modes' compositions: which objects each mode frames, how they
// ease, when they stop, and the jam view's core size written into its record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CameraWorld.h"
#include "engine/input/PlatformProfile.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/FaceCamera.h"

using namespace Engine;
using namespace CameraTest;
using Zephyn::CameraController;
using Zephyn::CompositionSettings;
using Zephyn::FastSM;
using Mode = CameraController::CameraMode;

namespace {

const float kPi = 3.14159265358979f;
// Runs from 0 at t = 0 through 0.5 at half of d to 1 at t = d. With d = 1, t = 0.25 gives about
// 0.146, well below the linear 0.25.
float SineInOut(float t, float d) { return -0.5f * (std::cos(kPi * t / d) - 1.0f); }

// A state that writes down what the machine asks of it.
class Recorder : public FastSM::StateBase {
public:
    // The log is held by reference, so two recorders given the same vector write one sequence and
    // their relative order can be checked. The vector must outlive them.
    explicit Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnAdd() override { _log.push_back(_name + " add"); }
    void OnEnterState() override { _log.push_back(_name + " enter"); }
    // std::to_string prints six decimals, which is why the expected entries read 0.250000.
    void OnStateUpdate(float t) override { _log.push_back(_name + " update " + std::to_string(t)); }
    void OnStateLateUpdate(float t) override { _log.push_back(_name + " late " + std::to_string(t)); }
    void OnExitState() override { _log.push_back(_name + " exit"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};
// A separate type is needed because ChangeState picks the state by its type; a second plain
// Recorder could not be told from the first.
class Other : public Recorder {
    using Recorder::Recorder;
};
// Stands for a type the machine holds no state for; no object of it is made.
class NeverAdded : public FastSM::StateBase {
public:
    void OnEnterState() override {}
    void OnStateUpdate(float) override {}
};

// The machine needs no camera scene, so this fixture stays on the bare test world.
class Machine : public Testing::WorldTest {};

TEST_F(Machine, StatesStepWithTheTimeBeforeThisFramesIncrementAndReEnterOnRequest) {
    std::vector<std::string> log;
    GameObject* owner = world.Create("Owner");
    auto* behaviour = owner->AddComponent<Behaviour>();
    FastSM* machine = FastSM::Add(behaviour);
    Recorder first(log, "first");
    Other second(log, "second");
    // The machine works with the addresses of these two local objects, and GetCurrentState later
    // hands one of them back.
    machine->AddStates({&first, &second}, behaviour);
    EXPECT_EQ(first.GetController<Behaviour>(), behaviour);
    // GetController yields null when the owner is not of the requested type, so callers can probe
    // for it.
    EXPECT_EQ(first.GetController<FastSM>(), nullptr) << "not a machine";
    world.Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first add", "second add"})) << "nothing runs before the first change";

    machine->ChangeState<Other>();
    world.Step(0.25f);
    world.Step(0.25f);
    // Asking for the state that is already current is not ignored: it exits, enters again and its
    // time restarts at 0.
    machine->ChangeState(machine->GetCurrentState());
    world.Step(0.25f);
    // The first step after a change reports 0 and the second 0.25, so a state sees the time before
    // the frame's step is added. Update and late update of one frame get the same value.
    EXPECT_EQ(log, (std::vector<std::string>{"first add", "second add", "second enter", "second update 0.000000",
                                             "second late 0.000000", "second update 0.250000", "second late 0.250000",
                                             "second exit", "second enter", "second update 0.000000",
                                             "second late 0.000000"}));

    // An unknown type is reported in the log and leaves the machine as it was, without an exit
    // call.
    machine->ChangeState<NeverAdded>();
    EXPECT_EQ(world.logs().Count("Trying to switch a state that has not been added"), 1);
    EXPECT_EQ(machine->GetCurrentState(), &second) << "the current state stays";

    // States belong to their owner; once it is gone the machine no longer touches them.
    Object::Destroy(behaviour);
    world.Step(0.25f);
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    // Another update would have appended an entry with time 0.25, and an exit its own line. The
    // unchanged last entry shows that neither was called.
    EXPECT_EQ(log.back(), "second late 0.000000");
}

class Zoom : public CameraWorld {
protected:
    // The planet holder's expected place: from where it stood toward the composition as the
    // camera shows it now.
    Vector3 Toward(const Vector3& from, const CompositionSettings& c, float t) const {
        // The target is recomputed from the camera on every call. While the zoom changes the
        // camera's size, the same screen position means another world point, so a target stored at
        // entry would drift away from the view's.
        return Vector3::Lerp(from, c.GetScreenPosition(camera), t);
    }
};

TEST_F(Zoom, OrbitEasesSunPlanetAndHeaderToTheWideGroupFollowingTheCamera) {
    const auto& group = style->compositionSettingsWide.compositionGroupOrbit;
    controller->planetOrbit.orthographicSize = 20;
    controller->planetOrbit.lerpDuration = 1;
    // The starting points are taken before the mode change, since entering the mode captures these
    // same positions.
    const Vector3 planetFrom = Holder(planet)->position();
    const Vector3 sunFrom = sun->transform()->position();
    const Vector3 headerFrom = planet->Header->transform()->position();
    controller->ChangeCameraMode(Mode::Orbit);
    for (int k = 1; k <= 8; ++k) {
        world.Step(kDt);
        // Frame k sees the time of the k - 1 steps before it. Frame 1 gives 0 and leaves
        // everything in place; frame 5 gives t = 0.5 and e = 0.5, so the planet's scale is halfway
        // from 1 to 3, which is 2.
        const float e = SineInOut((k - 1) * kDt, 1);
        // The composition's world point is taken from the camera as it is in this frame.
        EXPECT_TRUE(Near(Holder(planet)->position(), Toward(planetFrom, group.compositionSettingsPlanet, e))) << k;
        EXPECT_TRUE(Near(Holder(planet)->localScale(), Vector3::Lerp(Vector3::one, Vector3(3, 3, 3), e))) << k;
        EXPECT_TRUE(Near(sun->transform()->position(), Toward(sunFrom, group.compositionSettingsSun, e))) << k;
        EXPECT_TRUE(Near(planet->Header->transform()->position(), Toward(headerFrom, group.compositionSettingsHeader, e)))
            << k;
    }
    // The ninth frame is the first to see time 1, so the end is reached here and not after eight
    // frames.
    world.Step(kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), group.compositionSettingsPlanet.GetScreenPosition(camera)));
    EXPECT_EQ(camera->orthographicSize, 20.0f);

    // Past the ease the view lets go: orbit motion may move the planet freely.
    Holder(planet)->SetPosition(Vector3(9, 9, 9));
    // These frames see times beyond 1, so a view that still wrote its target would pull the holder
    // back.
    world.StepFrames(3, kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), Vector3(9, 9, 9)));

    // A new entry captures anew from where the objects stand.
    controller->UpdateComposition();
    world.Step(kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), Vector3(9, 9, 9))) << "time 0 keeps the start";
    // Together with the frame above, the late times run from 0 to 1.125 and include exactly 1.
    world.StepFrames(9, kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), group.compositionSettingsPlanet.GetScreenPosition(camera)));
}

TEST_F(Zoom, FramesThatStepOverTheEndLeaveTheObjectsShortButTheSizeOnTarget) {
    controller->planetOrbit.orthographicSize = 20;
    controller->planetOrbit.lerpDuration = 1;
    const Vector3 from = Holder(planet)->position();
    controller->ChangeCameraMode(Mode::Orbit);
    // No frame lands on time 1. The last eased one, at 0.9, gives a factor of about 0.976, so
    // roughly a fortieth of the way is left, while the camera's size still arrives exactly.
    world.StepFrames(6, 0.3f);
    // Late times 0, 0.3, 0.6, 0.9 eased; 1.2 is past the end.
    const auto& c = style->compositionSettingsWide.compositionGroupOrbit.compositionSettingsPlanet;
    const Vector3 at09 = Holder(planet)->position();
    EXPECT_LT(SineInOut(0.9f, 1), 1.0f);
    EXPECT_GT((at09 - c.GetScreenPosition(camera)).magnitude(), 1e-3f) << "a little short";
    EXPECT_GT((at09 - from).magnitude(), 1.0f);
    EXPECT_EQ(camera->orthographicSize, 20.0f);

    // SetTransitionDone makes the next frame apply exactly the end.
    controller->UpdateComposition();
    world.Step(0.3f);
    // Only one frame has run since the re-entry, so without this call the next one would apply
    // time 0.3 and stop far from the target.
    controller->SetTransitionDone();
    world.Step(0.3f);
    EXPECT_TRUE(Near(Holder(planet)->position(), c.GetScreenPosition(camera), 1e-4f));
}

TEST_F(Zoom, ThePuzzleViewUsesThePuzzleGroupAndAPortraitCameraThePortraitGroup) {
    controller->puzzleSolving.lerpDuration = 0.5f;
    controller->ChangeCameraMode(Mode::PuzzleSolving);
    // With a duration of 0.5 the late times are 0, 0.125, 0.25, 0.375 and 0.5: the fifth frame
    // lands on the end and the sixth lies past it.
    world.StepFrames(6, kDt);
    const auto& wide = style->compositionSettingsWide.compositionGroupPuzzle;
    EXPECT_TRUE(Near(Holder(planet)->position(), wide.compositionSettingsPlanet.GetScreenPosition(camera)));
    // The sun is the third entry of the puzzle group and the header the first, hence 2.5 and 1.5.
    EXPECT_TRUE(Near(sun->transform()->localScale(), Vector3(2.5f, 2.5f, 2.5f)));
    EXPECT_TRUE(Near(planet->Header->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f)));

    // The size changes before the new mode is entered. The planet's scale of 2 then proves the
    // portrait group, as the wide orbit group would give 3.
    Screen::SetSize(720, 1280);
    controller->ChangeCameraMode(Mode::Orbit);
    // The orbit duration keeps its default in this test; twelve frames reach late time 1.375 and
    // have to cover it.
    world.StepFrames(12, kDt);
    const auto& portrait = style->compositionSettingsPortrait.compositionGroupOrbit;
    EXPECT_TRUE(Near(Holder(planet)->position(), portrait.compositionSettingsPlanet.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(Holder(planet)->localScale(), Vector3(2, 2, 2)));
}

TEST_F(Zoom, TheIntroPlacesEverythingAtOnceWithThePlanetHalfAUnitSmaller) {
    // No frame is stepped before the checks, so the placement must happen inside this call.
    controller->ChangeCameraMode(Mode::PlanetIntro);
    const auto& group = style->compositionSettingsWide.compositionGroupPuzzle;
    EXPECT_TRUE(Near(Holder(planet)->position(), group.compositionSettingsPlanet.GetScreenPosition(camera)));
    // The puzzle group gives the planet size 5, and the intro takes 0.5 off: 4.5.
    EXPECT_TRUE(Near(Holder(planet)->localScale(), Vector3(4.5f, 4.5f, 4.5f)));
    EXPECT_TRUE(Near(sun->transform()->position(), group.compositionSettingsSun.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(planet->Header->transform()->position(), group.compositionSettingsHeader.GetScreenPosition(camera)));
    // The reduction must not be written back to the style, or each further intro would shrink the
    // planet by another half unit.
    EXPECT_FLOAT_EQ(group.compositionSettingsPlanet.size, 5.0f) << "the style's record is left alone";
    // A move to an arbitrary place reveals a later write: any frame that still framed the planet
    // would undo it.
    Holder(planet)->SetPosition(Vector3(1, 1, 1));
    world.StepFrames(3, kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), Vector3(1, 1, 1))) << "nothing late in the frame";
}

TEST_F(Zoom, PlanetSelectionMovesTheSunAndOnlyScalesThePlanets) {
    Zephyn::Planet* second = MakePlanet("Second", Vector3(-8, 0, 5));
    system->SetLoadedPlanets({Ref<Zephyn::Planet>(planet), Ref<Zephyn::Planet>(second)});
    controller->planetSelect.compositionSettingsSun = Composition(0.5f, 0.5f, 80, 6);
    // The position (0.1, 0.1) is there to be ignored; from this record the planets take just the
    // size 0.75.
    controller->planetSelect.compositionSettingsPlanets = Composition(0.1f, 0.1f, 20, 0.75f);
    controller->planetSelect.lerpDuration = 1;
    const Vector3 firstAt = Holder(planet)->position(), secondAt = Holder(second)->position();
    controller->ChangeCameraMode(Mode::PlanetSelect);
    // Ten frames give late times from 0 to 1.125, so the end at 1 is among them.
    world.StepFrames(10, kDt);
    EXPECT_TRUE(Near(sun->transform()->position(), controller->planetSelect.compositionSettingsSun.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(Holder(planet)->position(), firstAt)) << "planets keep their orbit positions";
    EXPECT_TRUE(Near(Holder(second)->position(), secondAt));
    EXPECT_TRUE(Near(Holder(planet)->localScale(), Vector3(0.75f, 0.75f, 0.75f)));
    EXPECT_TRUE(Near(Holder(second)->localScale(), Vector3(0.75f, 0.75f, 0.75f)));

    // A later entry with fewer planets loaded frames only those.
    Holder(second)->SetLocalScale(Vector3(2, 2, 2));
    system->SetLoadedPlanets({Ref<Zephyn::Planet>(planet)});
    controller->UpdateComposition();
    world.StepFrames(10, kDt);
    EXPECT_TRUE(Near(Holder(second)->localScale(), Vector3(2, 2, 2)));
}

TEST_F(Zoom, ThePreviewFramesOnlyThePlanetTheInformationStateFocuses) {
    controller->planetPreview.compositionSettingsPlanet = Composition(0.7f, 0.5f, 25, 4);
    controller->planetPreview.compositionSettingsSun = Composition(0.1f, 0.9f, 90, 1);
    controller->planetPreview.lerpDuration = 0.5f;
    const Vector3 at = Holder(planet)->position();
    // The root is not in the planet information state yet, so the preview finds no focused planet
    // and leaves the holder where it is.
    controller->ChangeCameraMode(Mode::PlanetPreview);
    world.StepFrames(6, kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), at)) << "no planet information state: nothing captured";

    root->ChangeState<Zephyn::GameStates::StatePlanetInfo>();
    planetInfo->SetFocusedPlanet(planet);
    // Objects are captured on entry, so the preview has to be entered again after the focused
    // planet is set; the earlier entry would not pick it up.
    controller->UpdateComposition();
    world.StepFrames(6, kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), controller->planetPreview.compositionSettingsPlanet.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(sun->transform()->position(), controller->planetPreview.compositionSettingsSun.GetScreenPosition(camera)));
}

TEST_F(Zoom, ViewsWithoutACurrentPlanetFrameNothingOfItAndStillZoom) {
    // The planet object stays in the scene and the variable stays valid; the root merely no longer
    // names it as current.
    root->ClearCurrentPlanet();
    controller->puzzleSolving.orthographicSize = 15;
    // Without a UI root the layout does not count as landscape.
    controller->jamModeJamming.jamCompositionGroupTall.compositionSettingsSun = Composition(0.5f, 0.5f, 50, 7);
    const Vector3 at = Holder(planet)->position();
    // Jam mode comes last because the check after the loop reads the scale it leaves on the sun.
    for (Mode mode : {Mode::Orbit, Mode::PuzzleSolving, Mode::PlanetIntro, Mode::JamMode}) {
        controller->ChangeCameraMode(mode);
        world.StepFrames(10, kDt);
        EXPECT_TRUE(Near(Holder(planet)->position(), at)) << Zephyn::ToString(mode);
    }
    EXPECT_TRUE(Near(sun->transform()->localScale(), Vector3(7, 7, 7))) << "jam mode's sun comes from the rig";
    // Exceptions are counted from the world's log, so a view that trips over the absent planet
    // would show up here.
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 0);
}

class JamZoom : public CameraWorld {
protected:
    void TearDown() override {
        // The profile is static like the screen size, so it is put back before the base class
        // resets the screen.
        Platform::SetProfile(PlatformProfile::Desktop);
        CameraWorld::TearDown();
    }
    // The UI root with a touch group for each orientation; the portrait one has a canvas scaler.
    void MakeUI(float match) {
        GameObject* go = world.Create("UI");
        // The object stays inactive until its three groups are assigned, so activation finds the
        // handler completely filled.
        go->SetActive(false);
        auto* ui = go->AddComponent<Zephyn::UI::UIHandler>();
        ui->uiLandscape = world.Create("Landscape", go->transform())->AddComponent<Zephyn::UI::UIGroupBase>();
        GameObject* portraitObject = world.Create("Portrait", go->transform());
        auto* scaler = portraitObject->AddComponent<CanvasScaler>();
        // The reference size gives two different ratios: 600 / 800 = 0.75 when matching by width
        // and 600 / 600 = 1 when matching by height.
        scaler->referenceResolution = Vector2(800, 600);
        scaler->matchWidthOrHeight = match;
        ui->uiPortrait = portraitObject->AddComponent<Zephyn::UI::UIGroupBase>();
        ui->uiSwitch = world.Create("Controller", go->transform())->AddComponent<Zephyn::UI::UIGroupBase>();
        go->SetActive(true);
    }
};

TEST_F(JamZoom, TheCoreSizeFollowsTheScreenAndIsWrittenIntoTheRecord) {
    const struct {
        int w, h;
        float match;
        bool wide;
        float size;
        // The text is a part of the expected log message; a null pointer means that the case
        // expects none of its own.
        const char* log;
    } cases[] = {
        {1024, 768, 0, true, 2.5f, "4:3 aspect"},
        {1920, 1080, 0, true, 2.3f, nullptr},
        // frameWidth 5.625: 600 / 800 x 5.625 = 4.21875, half of it.
        {1080, 1920, 0, false, 2.109375f, "scale 4.21875"},
        // Match 1: 600 / 600 x frameHeight 10.
        {1080, 1920, 1, false, 5.0f, "scale 10"},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
        Screen::SetSize(c.w, c.h);
        MakeUI(c.match);
        // Messages from the previous case would otherwise be counted again.
        world.logs().Clear();
        // The size and the log are checked without a step in between, so both must be produced
        // while the mode is entered.
        controller->ChangeCameraMode(Mode::JamMode);
        auto& group = c.wide ? controller->jamModeJamming.jamCompositionGroupWide
                             : controller->jamModeJamming.jamCompositionGroupTall;
        // Comparing addresses shows that CurrentGroup returns the controller's own record, into
        // which the size is written, and not a copy.
        EXPECT_EQ(&controller->jamModeJamming.CurrentGroup(), &group) << what;
        EXPECT_FLOAT_EQ(group.compositionSettingsCore.size, c.size) << what;
        if (c.log) {
            EXPECT_EQ(world.logs().Count(c.log), 1) << what;
        }
        if (c.w == 1080) {
            // A frame 10 units high on 1080 x 1920 pixels is 10 x 1080 / 1920 = 5.625 wide.
            EXPECT_EQ(world.logs().Count("5.625 x 10"), 1) << what;
        }
        EXPECT_EQ(world.logs().Count("4:3 aspect"), c.size == 2.5f ? 1 : 0) << what;
        // The planet views follow the camera's pixels, not the layout.
        EXPECT_EQ(&style->GetCompositionOrbitAspectGroup(),
                  c.w > c.h ? &style->compositionSettingsWide : &style->compositionSettingsPortrait)
            << what;
        // Leaving jam mode makes the next case a real entry, which computes the size anew.
        controller->ChangeCameraMode(Mode::None);
        // Each case builds its own UI root, so the present one is destroyed and a frame runs
        // before MakeUI is called again.
        Object::Destroy(Zephyn::UI::UIHandler::Instance()->gameObject());
        world.Step(kDt);
    }
}

TEST_F(JamZoom, TheControllerLayoutOnAnUprightScreenTakesTheWideGroupWhileThePlanetViewsStayPortrait) {
    Platform::SetProfile(PlatformProfile::Console);
    Screen::SetSize(720, 1280);
    MakeUI(0);
    // Everything below rests on the console profile counting as landscape despite the 720 x 1280
    // screen, so the test stops here if it does not.
    ASSERT_TRUE(Zephyn::UI::UIHandler::IsLandScape());
    controller->ChangeCameraMode(Mode::JamMode);
    EXPECT_EQ(&controller->jamModeJamming.CurrentGroup(), &controller->jamModeJamming.jamCompositionGroupWide);
    // The size is the wide 2.3 and not one derived from the portrait scaler, so the layout decides
    // here and not the pixels.
    EXPECT_FLOAT_EQ(controller->jamModeJamming.jamCompositionGroupWide.compositionSettingsCore.size, 2.3f);
    EXPECT_EQ(&style->GetCompositionOrbitAspectGroup(), &style->compositionSettingsPortrait);
}

TEST_F(JamZoom, SunPlanetAndCoreArePinnedForAsLongAsJamModeLasts) {
    MakeUI(0);
    auto& group = controller->jamModeJamming.jamCompositionGroupWide;
    group.compositionSettingsPlanet = Composition(0.3f, 0.5f, 30, 3);
    group.compositionSettingsSun = Composition(0.8f, 0.8f, 80, 5);
    // The size 1 is a placeholder that entering jam mode overwrites with 2.3, as the scale check
    // below shows.
    group.compositionSettingsCore = Composition(0.3f, 0.5f, 28, 1);
    controller->jamModeJamming.lerpDuration = 0.5f;
    controller->ChangeCameraMode(Mode::JamMode);
    world.StepFrames(6, kDt);
    Zephyn::PlanetCore* core = planet->planetCore.get();
    EXPECT_TRUE(Near(core->transform()->position(), group.compositionSettingsCore.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(core->transform()->localScale(), Vector3(2.3f, 2.3f, 2.3f)));
    EXPECT_TRUE(Near(Holder(planet)->position(), group.compositionSettingsPlanet.GetScreenPosition(camera)));

    // The ease of 0.5 s is over by now, and the orbit view would let such a move stand. The holder
    // goes first because it carries the core along.
    Holder(planet)->SetPosition(Vector3(5, 5, 5));
    core->transform()->SetPosition(Vector3(-5, 5, 5));
    // A single frame has to bring both back. Since the core hangs below the holder, its world
    // position comes out right only if it is placed after the planet.
    world.Step(kDt);
    EXPECT_TRUE(Near(Holder(planet)->position(), group.compositionSettingsPlanet.GetScreenPosition(camera)));
    EXPECT_TRUE(Near(core->transform()->position(), group.compositionSettingsCore.GetScreenPosition(camera)));
}

TEST_F(Zoom, ABillboardShowsItsFrontToTheCamera) {
    GameObject* board = world.Create("Billboard");
    board->AddComponent<Zephyn::FaceCamera>();
    // Pitch and yaw are both set, so the board has to tilt as well as turn, and any roll would
    // show in its right vector.
    camera->transform()->SetEulerAngles(Vector3(20, 30, 0));
    world.Step(kDt);
    EXPECT_TRUE(Near(board->transform()->forward(), -camera->transform()->forward()));
    EXPECT_NEAR(board->transform()->right().y, 0.0f, 1e-5f) << "upright to the world";

    GameObject* other = world.Create("Other camera");
    auto* tracked = other->AddComponent<Engine::Camera>();
    // A yaw of 90 degrees makes this camera look along +x, so a board facing it points along -x.
    other->transform()->SetEulerAngles(Vector3(0, 90, 0));
    // The board followed the game camera while trackCamera was unset; an assigned camera takes
    // precedence from the next frame.
    board->GetComponent<Zephyn::FaceCamera>()->trackCamera = tracked;
    world.Step(kDt);
    EXPECT_TRUE(Near(board->transform()->forward(), Vector3(-1, 0, 0)));
}

}  // namespace
