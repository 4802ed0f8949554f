// The title's start (buttons, controller, console, progress, the settings menu) and the intro: its
// scene loaded on demand, its end by the intro music and the drop into the first puzzle.
#include <gtest/gtest.h>

#include <cmath>

#include "FlowStatesWorld.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/CrossSceneRef.h"
#include "engine/content/SceneManager.h"
#include "engine/render/Mesh.h"
#include "engine/input/PlatformProfile.h"
#include "flow/IntroHandler.h"
#include "foundation/UniqueId.h"
#include "foundation/input/GameManager.h"
#include "puzzle/PuzzleController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"
#include "world/VisualsManager.h"

using namespace Engine;
using namespace FlowStatesTest;

namespace {

// A power of two, so repeated steps add up without rounding: the 2 s sound is 64 steps and the
// 0.125 s by which the intro ends early is 4.
constexpr float kDt = 1.0f / 32.0f;

// The ways to start the game that Start can act out: two taps on the title's buttons, a press in
// controller mode and a release on a console.
enum class Trigger { MainButton, PatchButton, ControllerPrimary, ConsoleRelease };

struct StartCase {
    const char* name;
    bool introCompleted;
    Trigger trigger;
    bool expectIntro;
};

class TitleStart : public FlowStatesWorld, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        // A second galaxy, distinct from the main one, so that the test can tell which of the two
        // a start has chosen.
        patchGalaxy = MakeGalaxy(systems, "Patch");
        root->galaxyPatch = patchGalaxy;
        title->audioOnStartGame = MakeCue("StartSound");
        // The intro's own scene, known to the loader but not loaded (as after a deleted save).
        world.WriteContent("scenes/IntroScene.scene.json", R"({"objects": [{"id": 1, "name": "Intro", "components": []}]})");
        // Being in the build list is what lets the scene be loaded by name; nothing loads it here,
        // so an intro start has to do so itself.
        world.SetBuildList({"scenes/IntroScene.scene.json"});
        ASSERT_EQ(Current(), title);
        world.Step();  // the controller receiver attaches
    }
    void Start(Trigger trigger) {
        auto* t = touch->gameTitlePointer.get();
        switch (trigger) {
            case Trigger::MainButton: t->startButtonMain->onTapUp(); break;
            case Trigger::PatchButton: t->startButtonPatch->onTapUp(); break;
            case Trigger::ControllerPrimary:
                // Controller mode gets a frame to take effect before the button is pressed.
                XPlatInputTestAccess::ControllerMode(true);
                world.Step();
                Press(XPlatButton::Primary);
                break;
            case Trigger::ConsoleRelease: {
                // A console's manager, made anew for the profile.
                Object::DestroyImmediate(GameManager::Instance()->gameObject());
                Platform::SetProfile(PlatformProfile::Console);
                ASSERT_TRUE(GameManager::IsConsolePlatform());
                // The release is fed from inside the frame, in the input phase, and without a
                // press before it: on a console the release alone starts the game. The hook is
                // removed after one frame so that the release does not repeat.
                const int token = Runtime::AddHook(FramePhase::Input, FrameOrder::GameFeeds, [] {
                    XPlatInputTestAccess::Up(XPlatButton::Primary);
                });
                world.Step();
                Runtime::RemoveHook(token);
                break;
            }
        }
    }
    void TearDown() override {
        // The profile is global and outlives the fixture, so it is put back here; otherwise the
        // tests after the console case would run as on a console.
        Platform::SetProfile(Platform::kDefaultProfile);
        FlowStatesWorld::TearDown();
    }
    Zephyn::GalaxyObject* patchGalaxy = nullptr;
};

TEST_P(TitleStart, GoesToTheIntroOnceAndElseStraightIntoTheGalaxy) {
    const StartCase& c = GetParam();
    if (c.introCompleted) progress->RegisterCompletedIntro();
    // The main galaxy is current before the start, so the patch case has to change it while the
    // other triggers have to leave it alone.
    root->SetCurrentGalaxy(mainGalaxy);
    Start(c.trigger);
    // Checked ahead of the branch because the sound belongs to both roads.
    EXPECT_EQ(Plays("StartSound"), 1);
    if (c.expectIntro) {
        // The intro's scene was unloaded: it is loaded again, and the intro follows once it is in.
        EXPECT_TRUE(title->LoadingIntro());
        // Loading takes some frames, so the loop steps until the title is left, with 30 frames as
        // the limit for a load that does not arrive.
        for (int i = 0; i < 30 && Current() == title; ++i) world.Step();
        EXPECT_EQ(Current(), intro);
        EXPECT_TRUE(SceneManager::GetSceneByName("IntroScene").isLoaded());
        return;
    }
    ASSERT_EQ(Current(), sunSelect);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1200.0f) << "written to the camera, so the galaxy view eases in from it";
    EXPECT_TRUE(galaxy->IsInit());
    const Zephyn::GalaxyObject* expected = c.trigger == Trigger::PatchButton ? patchGalaxy : mainGalaxy;
    EXPECT_EQ(root->CurrentGalaxy(), expected);
    // Leaving the title clears the main button's binding only.
    EXPECT_FALSE(bool(touch->gameTitlePointer->startButtonMain->onTapUp));
    EXPECT_TRUE(bool(touch->gameTitlePointer->startButtonPatch->onTapUp));
}

// The patch button and the console release are tried with the intro completed, the main button and
// the pad both ways. The row's name becomes part of the test's name, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleStart,
    ::testing::Values(StartCase{"MainDone", true, Trigger::MainButton, false},
                      StartCase{"PatchDone", true, Trigger::PatchButton, false},
                      StartCase{"PadDone", true, Trigger::ControllerPrimary, false},
                      StartCase{"ConsoleDone", true, Trigger::ConsoleRelease, false},
                      StartCase{"MainFirst", false, Trigger::MainButton, true},
                      StartCase{"PadFirst", false, Trigger::ControllerPrimary, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

class TitleStartRules : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        title->audioOnStartGame = MakeCue("StartSound");
        // With the intro completed StartGame reaches the galaxy within the call, so these tests
        // can check the state without stepping.
        progress->RegisterCompletedIntro();
        world.Step();
    }
};

TEST_F(TitleStartRules, NothingStartsAndNothingSoundsWhileTheSettingsMenuIsOpen) {
    touch->ShowSettingsMenu();
    // Both ways in are tried, the button's binding and the direct call, and both must be refused
    // without a sound.
    touch->gameTitlePointer->startButtonMain->onTapUp();
    title->StartGame();
    EXPECT_EQ(Current(), title);
    EXPECT_EQ(Plays("StartSound"), 0);
    touch->HideSettingsMenu();
    title->StartGame();
    EXPECT_EQ(Current(), sunSelect);
}

TEST_F(TitleStartRules, SettingsOpenFromThePadOnlyInControllerMode) {
    Press(XPlatButton::Settings);
    EXPECT_EQ(Current(), title);
    XPlatInputTestAccess::ControllerMode(true);
    world.Step();
    Press(XPlatButton::Settings);
    EXPECT_EQ(Current(), settings);
}

TEST_F(TitleStartRules, AFirstStartWithoutAnIntroSceneToLoadTakesTheGalaxyRoadAndSaysSo) {
    // Undoes what the fixture registered, so the title wants the intro. This fixture writes no
    // IntroScene and sets no build list, so the load cannot succeed and the title falls back to
    // the galaxy.
    progress->DeleteSaveGameData();
    ASSERT_FALSE(progress->DidCompleteIntro());
    title->StartGame();
    EXPECT_EQ(Current(), sunSelect);
    EXPECT_TRUE(world.logs().Contains("the intro scene \"IntroScene\" cannot be loaded"));
}

// The intro on its own scene: a 2 s intro sound under a 10 s timeline, the first system (no planets
// of its own) given two hand-made planets once it is current, the second matching the first planet.
class IntroSequence : public FlowStatesWorld {
protected:
    void SetUp() override {
        FlowStatesWorld::SetUp();
        GameObject* visuals = world.Create("Visuals");
        // Kept inactive until the fog renderer is assigned, so that the manager has it when it is
        // activated.
        visuals->SetActive(false);
        visualsManager = visuals->AddComponent<Zephyn::VisualsManager>();
        fog = world.Create("Fog", visuals->transform())->AddComponent<MeshRenderer>();
        // Off at the start, so that finding it on at the end proves that leaving the intro
        // switched it on.
        fog->SetEnabled(false);
        visualsManager->fogRenderer = fog;
        visuals->SetActive(true);
        light = world.Create("Sun light");
        intro->normalLight = light;

        // The handler's list refers to object 3, the child "Pictures". Neither the sound nor the
        // timeline plays on awake, so nothing runs until the intro starts them.
        world.WriteContent("scenes/IntroScene.scene.json", R"({"objects": [{"id": 1, "name": "IntroHandler",
            "components": [{"type": "Zephyn.IntroHandler", "id": 2, "gameObjects": [{"ref": 3}]},
                           {"type": "Engine.AudioSource", "id": 4, "playOnAwake": false},
                           {"type": "Engine.PlayableDirector", "id": 5, "playOnAwake": false, "timeUpdateMode": 3}],
            "children": [{"id": 3, "name": "Pictures", "components": []}]}]})");
        world.SetBuildList({"scenes/IntroScene.scene.json"});
        // Loaded additively, so the game's scene with its camera and states stays in place beside
        // it.
        SceneManager::LoadScene("IntroScene", LoadSceneMode::Additive);
        // The game's scene stays the active one until the intro plays, as at start-up.
        SceneManager::SetActiveScene(camera->gameObject()->scene());
        world.Step();
        // The number is the id from the scene file: 2 is the handler component here, and 1, used
        // for introHandlerRef below, is the object that carries it.
        handler = CrossSceneRef<Zephyn::IntroHandler>("IntroScene", 2).get();
        ASSERT_NE(handler, nullptr);
        pictures = handler->gameObjects.at(0).get();
        handler->introSoundSource = handler->GetComponent<AudioSource>();
        // 96000 frames at 48000 a second make the 2 s sound whose clock ends the intro.
        handler->introSoundSource->clip = AudioClip::Create("intro", 2 * 48000, 1, 48000);
        handler->timeline = handler->GetComponent<PlayableDirector>();
        auto* timeline = ScriptableObject::CreateInstance<TimelineAsset>();
        TrackAsset track;
        track.name = "Pictures";
        track.type = TrackType::Activation;
        TimelineClip clip;
        // Five times as long as the sound, so the end of the timeline cannot be mistaken for what
        // ends the intro.
        clip.duration = 10.0;
        track.clips.push_back(clip);
        timeline->tracks.push_back(track);
        handler->timeline->SetPlayableAsset(timeline);
        intro->introHandlerRef = CrossSceneRef<GameObject>("IntroScene", 1);

        style = ScriptableObject::CreateInstance<Zephyn::PlanetStyleObject>();
        style->fogSettings.colorWide = Color(0.1f, 0.2f, 0.3f, 1);
        intro->initialSunSystem = systems[0].templ;
        world.WriteContent("world/First.prefab.json", R"({"objects": [{"id": 1, "name": "First", "components": [
            {"type": "UniqueId", "id": 2, "uniqueId": "PlanetFirst_1"}, {"type": "Zephyn.Planet", "id": 3}]}]})");
        // Carries the id "PlanetFirst_1", which the planet named "First" in EnterIntro repeats;
        // the intro finds its planet in the running system by that match.
        intro->initialPlanet = Assets::Load<Zephyn::Planet>("world/First.prefab.json");
        ASSERT_NE(intro->initialPlanet.get(), nullptr);
    }

    Zephyn::Planet* MakePlanet(const std::string& name, const std::string& id, int puzzles) {
        // Builds the chain ring, holder, planet, with the core and the puzzles below the planet,
        // and links planet, orbit, data and style by hand because no prefab does it here.
        GameObject* ring = world.Create(name + " ring");
        auto* orbit = ring->AddComponent<Zephyn::OrbitPlanet>();
        GameObject* holder = world.Create(name + " holder", ring->transform());
        orbit->planetHolder = holder;
        GameObject* planetObject = world.Create(name, holder->transform());
        auto* p = planetObject->AddComponent<Zephyn::Planet>();
        auto* data = ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
        data->planetID = id;
        p->planetDataObject = data;
        auto* styleHolder = planetObject->AddComponent<Zephyn::PlanetStyle>();
        styleHolder->currentStyle = style;
        p->planetStyle = styleHolder;
        p->SetPlanetOrbit(orbit);
        p->planetCore = world.Create(name + " core", planetObject->transform())->AddComponent<Zephyn::PlanetCore>();
        std::vector<Ref<Zephyn::PuzzleController>> list;
        for (int i = 0; i < puzzles; ++i) {
            auto* puzzle = world.Create(name + " Puzzle" + std::to_string(i), planetObject->transform())
                               ->AddComponent<Zephyn::PuzzleController>();
            // Every puzzle starts locked, so the one that the intro opens stands out from those it
            // must leave alone.
            puzzle->SetIsLocked(true);
            list.emplace_back(puzzle);
        }
        p->SetPuzzles(list);
        return p;
    }

    // Enters the intro and hands the first system its planets when it becomes current.
    void EnterIntro() {
        progress->DeleteSaveGameData();
        title->StartGame();
        // The intro scene is already loaded in this fixture, so the state changes within
        // StartGame, unlike in TitleStart, where it has to be loaded first.
        ASSERT_EQ(Current(), intro);
        // The planets join once the system is ready and the intro plays.
        for (int i = 0; i < 100 && !handler->IsPlaying(); ++i) world.Step(kDt);
        ASSERT_TRUE(handler->IsPlaying());
        ASSERT_NE(root->CurrentSunSystem(), nullptr);
        // Made in the game's scene, as the system's own planets are: the intro's goes when it ends.
        const Scene introScene = SceneManager::GetActiveScene();
        SceneManager::SetActiveScene(camera->gameObject()->scene());
        other = MakePlanet("Other", "PlanetOther_2", 1);
        first = MakePlanet("First", "PlanetFirst_1", 2);
        // The matching planet is second in the list, so simply taking the first entry would pick
        // the wrong one.
        root->CurrentSunSystem()->SetLoadedPlanets({Ref<Zephyn::Planet>(other), Ref<Zephyn::Planet>(first)});
        root->CurrentSunSystem()->sunObject = world.Create("System sun");
        // Off for the moment, so that the end of the intro has to switch it on to pass the test.
        root->CurrentSunSystem()->sunObject->SetActive(false);
        SceneManager::SetActiveScene(introScene);
    }

    Zephyn::VisualsManager* visualsManager = nullptr;
    MeshRenderer* fog = nullptr;
    GameObject* light = nullptr;
    Zephyn::IntroHandler* handler = nullptr;
    GameObject* pictures = nullptr;
    Zephyn::PlanetStyleObject* style = nullptr;
    Zephyn::Planet* first = nullptr;
    Zephyn::Planet* other = nullptr;
};

TEST_F(IntroSequence, EndsWithTheMusicAndDropsThePlayerIntoTheFirstPuzzle) {
    EnterIntro();
    EXPECT_TRUE(pictures->activeSelf());
    EXPECT_FALSE(camera->gameObject()->activeSelf()) << "the intro's own camera shows it";
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "IntroScene");

    // The music's clock, not the longer timeline, ends the intro 0.125 s early.
    // The intro's objects go with its scene once it is left.
    const Ref<GameObject> picturesRef(pictures);
    float soundAtEnd = -1.0f;
    double timelineAtEnd = -1.0;
    // At most 200 steps, or 6.25 s, well beyond the 2 s of sound, so an intro that does not end
    // fails the assertion after the loop.
    for (int i = 0; i < 200 && Current() == intro; ++i) {
        // Both clocks are read before the step, because the step that ends the intro may take
        // their objects with it.
        const float before = handler->introSoundSource->time();
        timelineAtEnd = handler->timeline->time();
        EXPECT_NEAR(timelineAtEnd, before, kDt + 1e-4) << "the pictures follow the music, a frame behind its mixing";
        world.Step(kDt);
        // The sound's time at the end is worked out from the last reading plus one step, as its
        // source may no longer be there to ask.
        if (Current() != intro) soundAtEnd = before + kDt;
    }
    ASSERT_EQ(Current(), puzzleSolving);
    // The expected end is 1.875 s, or 60 steps; one step of slack covers the frame in which the
    // end is noticed.
    EXPECT_NEAR(soundAtEnd, 2.0f - 0.125f, kDt + 1e-3f);
    EXPECT_EQ(world.logs().Count("intro done"), 1);
    EXPECT_LT(timelineAtEnd, 2.0);

    // The intro-done trace.
    EXPECT_EQ(root->CurrentPlanet(), first);
    EXPECT_TRUE(other->IsHidden());
    EXPECT_FALSE(first->IsHidden());
    const Vector3 euler = first->transform()->localEulerAngles();
    // Compared as an angle between rotations because one rotation has several Euler forms: (160,
    // 10, 0) can also be read back as (20, 190, 180).
    EXPECT_NEAR(Quaternion::Angle(first->transform()->localRotation(), Quaternion::Euler(160, 10, 0)), 0.0f, 0.01f)
        << euler.ToString();
    EXPECT_EQ(root->CurrentPuzzle(), first->Puzzles()[0].get());
    EXPECT_FALSE(first->Puzzles()[0]->IsLocked());
    EXPECT_TRUE(first->Puzzles()[1]->IsLocked());
    EXPECT_TRUE(fog->enabled());
    EXPECT_TRUE(root->CurrentSunSystem()->sunObject->activeSelf());
    EXPECT_EQ(cameraController->GetCameraMode(), Zephyn::CameraController::CameraMode::PlanetIntro);
    EXPECT_FLOAT_EQ(cameraController->cameraZoomPlanetIntro.CurrentLerpDuration(), 2.0f);
    EXPECT_EQ(camera->renderRequests(), 1) << "one render of the first view before play";
    // The scene may still be unloading at this point, so the pictures may be either gone or merely
    // inactive; ten steps later they must be gone.
    EXPECT_TRUE(!picturesRef.get() || !picturesRef->activeSelf());
    EXPECT_NE(SceneManager::GetActiveScene().name(), "IntroScene");

    // Leaving the intro: registered, the game's camera and light back, the scene unloaded.
    EXPECT_TRUE(progress->DidCompleteIntro());
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    EXPECT_TRUE(light->activeSelf());
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    EXPECT_FALSE(SceneManager::GetSceneByName("IntroScene").isLoaded());
    EXPECT_EQ(picturesRef.get(), nullptr);

    // The next start from the title flies straight into the galaxy.
    root->ChangeState<Zephyn::StateGameTitle>();
    // The completed intro was registered on leaving it, so the same call that led into the intro
    // at first now reaches the galaxy at once.
    title->StartGame();
    EXPECT_EQ(Current(), sunSelect);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1200.0f);
}

}  // namespace
