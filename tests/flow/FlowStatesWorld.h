/*
 * Builds a playable copy of the game in code before each test of a derived fixture, then lets the
 * test drive it frame by frame. The set-up goes in order of need: ticker, progress and audio
 * first, then the states and the handler above them, then camera, UI and galaxy, and last a single
 * frame that brings the title up. Tests move the game with state changes, button presses injected
 * into a frame's input phase and steps of simulated time, and read the outcome from the pointers
 * kept here or from the log. Audio is observed through log lines, so it depends on the logging
 * switched on during set-up.
 */
#pragma once
// The game flow on a test world: every game state under a root, the progress store, the game
// camera, a UI root with a touch layout for landscape, a plain one for portrait and the controller
// layout, and a galaxy of four authored sun systems (the galaxy tests' sun template). Frames are
// 1/30 s unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
#include "flow/states/StateAllSunsInOrbit.h"
#include "flow/states/StateDebugMenu.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateIntroComplete.h"
#include "flow/QuietPlanetStates.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunLocked.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/XPlatInputManager.h"
#include "jam/states/StateRecordCrate.h"
#include "ui/UIGameTitleController.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIPlanetLockedPrompt.h"
#include "ui/UIZoomButton.h"
#include "ui/ZephynUIButton.h"
#include "world/GalaxyWorld.h"

// The input table's back door, as the input tests use it.
struct XPlatInputTestAccess {
    // Writes straight into the input manager's singleton, so a test needs no device. The state it
    // sets belongs to that singleton and not to the test world.
    static void Down(XPlatButton b) { XPlatInputManager::Instance()->SetButtonDown(b, {}); }
    static void Up(XPlatButton b) { XPlatInputManager::Instance()->SetButtonUp(b, {}); }
    static void ControllerMode(bool on) { XPlatInputManager::Instance()->SetIsInControllerMode(on); }
};

namespace FlowStatesTest {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Zephyn::GameHandler;

class FlowStatesWorld : public GalaxyTest::GalaxyWorld {
protected:
    void SetUp() override {
        // These three calls go to static state that is not part of the world, so values left by an
        // earlier test would otherwise still be there.
        Heddlow::SaveGameHandler::ClearCache();
        Engine::Haptics::ClearPlayed();
        Engine::Screen::SetSize(1920, 1080);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        progress = world.Create("Progress")->AddComponent<Zephyn::ProgressHandler>();
        GameObject* audio = world.Create("AudioManager");
        // The object stays inactive while the component is added and its flag set, so the audio
        // manager first comes alive with logging already on. The play and stop counts are read
        // from those log lines.
        audio->SetActive(false);
        audio->AddComponent<Zephyn::AudioManager>()->LogAudioEvents = true;
        audio->SetActive(true);

        GameObject* rootObject = world.Create("GameHandler");
        title = State<Zephyn::StateGameTitle>(rootObject, "Title");
        intro = State<Zephyn::StateGameIntro>(rootObject, "Intro");
        introComplete = State<Zephyn::StateIntroComplete>(rootObject, "IntroComplete");
        sunSelect = State<Zephyn::StateSunSelect>(rootObject, "SunSelect");
        sunInfo = State<Zephyn::StateSunInfo>(rootObject, "SunInfo");
        sunLocked = State<Zephyn::StateSunLocked>(rootObject, "SunLocked");
        planetSelect = State<QuietPlanetStates::PlanetSelect>(rootObject, "PlanetSelect");
        puzzleSelect = State<QuietPlanetStates::PuzzleSelect>(rootObject, "PuzzleSelect");
        puzzleSolving = State<QuietPlanetStates::PuzzleSolving>(rootObject, "PuzzleSolving");
        allPlanets = State<Zephyn::StateAllPlanetsInOrbit>(rootObject, "AllPlanets");
        allSuns = State<Zephyn::StateAllSunsInOrbit>(rootObject, "AllSuns");
        settings = State<Zephyn::StateSettings>(rootObject, "Settings");
        debugMenu = State<Zephyn::StateDebugMenu>(rootObject, "DebugMenu");
        crate = State<Zephyn::StateRecordCrate>(rootObject, "Crate");
        // Added after its children on purpose: the root collects the states beneath it and
        // switches their objects off, so they have to exist by then. A new state belongs above
        // this line.
        root = rootObject->AddComponent<GameHandler>();

        GameObject* rig = world.Create("CameraRig");
        cameraController = rig->AddComponent<Zephyn::CameraController>();
        // The controller and the camera both get 100, so the two agree on the size from the start.
        cameraController->SetOrthoSize(100.0f);
        GameObject* eye = world.Create("Camera", rig->transform());
        camera = eye->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 100.0f;
        eye->transform()->SetPosition(Vector3(0, 0, -100));

        GameObject* ui = world.Create("UI");
        // Kept off until the three layouts are assigned to the handler below, so it never wakes
        // with an empty slot.
        ui->SetActive(false);
        touch = TouchLayout(ui);
        // One object under two names: touch gives tests the pointer group's own type, landscape is
        // the slot handed to the UI handler.
        landscape = touch;
        portrait = Layout(ui, "Portrait", {1080, 1920}, 0.75f);
        GameObject* padObject = world.Create("Controller", ui->transform());
        pad = padObject->AddComponent<Zephyn::UI::UIGroupSwitch>();
        pad->gameTitleController = world.Create("PadTitle", padObject->transform())->AddComponent<Zephyn::UI::UIGameTitleController>();
        uiRoot = ui->AddComponent<Zephyn::UI::UIHandler>();
        uiRoot->uiLandscape = landscape;
        uiRoot->uiPortrait = portrait;
        uiRoot->uiSwitch = pad;
        ui->SetActive(true);

        WriteSunTemplate();
        GameObject* manager = world.Create("GalaxyManager");
        // Same pattern as the UI: the line renderer and the sun template are in place before the
        // manager is switched on.
        manager->SetActive(false);
        galaxy = manager->AddComponent<Zephyn::GalaxyManager>();
        galaxy->lineRenderer = world.Create("SunConnection", manager->transform())->AddComponent<Engine::LineRenderer>();
        galaxy->sunObjectTemplate = Engine::Assets::Load<Zephyn::SunObject>("world/Sun.prefab.json");
        manager->SetActive(true);

        systems = FourSystems();
        mainGalaxy = MakeGalaxy(systems);
        // Set before the first frame runs. It does not make the galaxy the current one; tests that
        // go as far as the outro call SetCurrentGalaxy and the manager's Init themselves.
        root->galaxyMain = mainGalaxy;
        world.Step();  // the root's start-up (the title) and the camera's set-up
        // Comes after the first frame, so tests begin outside controller mode whatever that frame
        // did.
        XPlatInputTestAccess::ControllerMode(false);
    }

    // A test may have left controller mode on, and the input manager outlives the test, so the
    // mode is reset before the base class takes the world down.
    void TearDown() override {
        XPlatInputTestAccess::ControllerMode(false);
        GalaxyWorld::TearDown();
    }

    // Puts each state on a child object of its own, because the machine turns states on and off
    // through their game objects. The result may be a quiet test variant that is then stored in a
    // field of its base type.
    template <class T>
    T* State(GameObject* rootObject, const std::string& name) {
        return world.Create(name, rootObject->transform())->template AddComponent<T>();
    }

    Zephyn::UI::UIGroupPointer* TouchLayout(GameObject* parent) {
        GameObject* go = world.Create("Landscape", parent->transform());
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        // Equal to the screen size chosen in SetUp, so the width and height ratios are both 1.
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        auto* group = go->AddComponent<Zephyn::UI::UIGroupPointer>();
        GameObject* titleObject = world.Create("Title", go->transform());
        auto* t = titleObject->AddComponent<Zephyn::UI::UIGameTitlePointer>();
        t->startButtonMain = world.Create("Start", titleObject->transform())->AddComponent<Zephyn::UI::ZephynUIButton>();
        t->startButtonPatch = world.Create("Patch", titleObject->transform())->AddComponent<Zephyn::UI::ZephynUIButton>();
        group->gameTitlePointer = t;
        group->uiZoomButton = world.Create("Zoom", go->transform())->AddComponent<Zephyn::UI::UIZoomButton>();
        GameObject* promptObject = world.Create("LockedPrompt", go->transform());
        // The prompt starts hidden, and is switched off before its component is added, so it
        // appears only once something activates it.
        promptObject->SetActive(false);
        group->lockedPrompt = promptObject->AddComponent<Zephyn::UI::UIPlanetLockedPrompt>();
        return group;
    }

    // A cue asset that logs its plays and stops by name.
    Zephyn::AudioSystem::AudioEventTrigger* MakeCue(const std::string& name) {
        auto* cue = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
        cue->SetName(name);
        return cue;
    }
    int Stops(const std::string& cue) { return world.logs().Count("#AudioSystem#AudioTriggerStop: " + cue); }

    // One frame in which the input table reports the button down.
    void Press(XPlatButton button, float dt = 1.0f / 30.0f) {
        // The press is raised from inside the frame, at the point where the game's own input feeds
        // run, so the states see it in that same frame. The hook is removed by its token right
        // after, otherwise later frames would press the button again.
        const int token = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds,
                                                   [button] { XPlatInputTestAccess::Down(button); });
        world.Step(dt);
        Engine::Runtime::RemoveHook(token);
    }

    // Steps until the machine's state time has passed seconds.
    void StepToStateTime(float seconds, float dt = 1.0f / 30.0f) {
        // Stops on the first frame at or past the given time. The cap on the count keeps a state
        // clock that stands still from hanging the run; at 1/30 s it allows about 3333 s.
        for (int i = 0; i < 100000 && root->StateTime() < seconds; ++i) world.Step(dt);
    }

    Heddlow::StateMachine::StateBase* Current() const { return root->GetCurrentState(); }

    // Plain pointers to components that live in the test world, valid until it is torn down. The
    // names used in SetUp but not declared here, such as root, camera and progress, are inherited.
    Zephyn::StateGameTitle* title = nullptr;
    Zephyn::StateGameIntro* intro = nullptr;
    Zephyn::StateIntroComplete* introComplete = nullptr;
    Zephyn::StateSunSelect* sunSelect = nullptr;
    Zephyn::StateSunInfo* sunInfo = nullptr;
    Zephyn::StateSunLocked* sunLocked = nullptr;
    Zephyn::GameStates::StatePlanetSelect* planetSelect = nullptr;
    Zephyn::GameStates::StatePuzzleSelect* puzzleSelect = nullptr;
    Zephyn::GameStates::StatePuzzleSolving* puzzleSolving = nullptr;
    Zephyn::StateAllPlanetsInOrbit* allPlanets = nullptr;
    Zephyn::StateAllSunsInOrbit* allSuns = nullptr;
    Zephyn::StateSettings* settings = nullptr;
    Zephyn::StateDebugMenu* debugMenu = nullptr;
    Zephyn::StateRecordCrate* crate = nullptr;
    Zephyn::CameraController* cameraController = nullptr;
    Zephyn::UI::UIGroupPointer* touch = nullptr;
    Zephyn::UI::UIGroupSwitch* pad = nullptr;
    Zephyn::UI::UIHandler* uiRoot = nullptr;
    // The order matters to the tests: the completion tests play index 0 and mark the others as
    // completed.
    std::vector<System> systems;
    Zephyn::GalaxyObject* mainGalaxy = nullptr;
};

}  // namespace FlowStatesTest
