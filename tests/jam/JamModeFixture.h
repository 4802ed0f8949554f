/*
 * Builds a playable jam scene out of engine objects and moves it frame by frame, so that tests go
 * through the game's own states, handler and input path. Set-up runs the base world first, builds
 * the scene on top of it, then steps one frame and clears the log. Creation order carries meaning:
 * states stand under the root object before the root component is added, and the jam screens are
 * wired while their handler is still switched off. The helpers then drive the scene, feeding a
 * button into a frame's input phase or stepping on the root's state time, and tests look at the
 * results through the pointers kept in the fixture.
 */
#pragma once
// Jam mode in a game scene built in code: the root state machine with the states around jam mode,
// the jam handler with a tall and a wide jam screen (every interface kind, both navigations, the
// playback ring, the recorder watch), a planet with a core and an instrument model, the save
// sequence's record and crate, the camera, the progress store and the tutorial handler.
#include "flow/QuietPlanetStates.h"
#include "JamFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/JamModeObjectInfo.h"
#include "jam/crate/PlanetRecord.h"
#include "jam/crate/RecordBox.h"
#include "jam/crate/UIRecordBackDrawer.h"
#include "jam/interfaces/JamModeInputInterfaceChromatic.h"
#include "jam/interfaces/JamModeInputInterfaceController.h"
#include "jam/interfaces/JamModeInputInterfaceEffect.h"
#include "jam/interfaces/JamModeInputInterfacePercussion.h"
#include "jam/interfaces/JamModeInputInterfaceStrings.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "jam/navigation/JamModeNavigationSwitch.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateJamModeComplete.h"
#include "jam/states/StateRecordCrate.h"
#include "jam/track/JamModePlayHead.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "jam/track/JamModeRecorderInterface.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/PlanetCore.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"

// The input table's back door, as the input tests use it.
struct XPlatInputTestAccess {
    // Works on the shared input table directly, so it has to be called inside a frame's input
    // phase to count as that frame's press; Press does this through a hook.
    static void Down(XPlatButton b) { XPlatInputManager::Instance()->SetButtonDown(b, {}); }
    static void ControllerMode(bool on) { XPlatInputManager::Instance()->SetIsInControllerMode(on); }
    static void Stick(Engine::Vector2 direction) { XPlatInputManager::Instance()->SetCursorDirection(direction); }
};

namespace JamTest {

using namespace Zephyn::JamMode;
using Zephyn::GameHandler;
using Zephyn::StateJamMode;
using Zephyn::StateJamModeComplete;
using Sub = Zephyn::StateJamModeComplete::States;

// The parts of one jam screen.
struct Screen {
    // MakeScreen fills every pointer in this struct. They only point into the scene, so copying a
    // Screen copies no objects.
    JamModeInterfaceGroup* group = nullptr;
    JamModeInputInterfaceChromatic* chromatic = nullptr;
    JamModeInputInterfacePercussion* percussion = nullptr;
    JamModeInputInterfaceEffect* effect = nullptr;
    JamModeInputInterfaceStrings* strings = nullptr;
    JamModeInputInterfaceController* controller = nullptr;
    JamModePlaybackTrack* track = nullptr;
    JamModePlayHead* head = nullptr;
    JamModeRecorderInterface* watch = nullptr;
    JamModeObjectInfo* info = nullptr;
    JamModeNavigationNormal* normal = nullptr;
    // The gamepad's navigation, while normal above is the one with the touch buttons.
    JamModeNavigationSwitch* pad = nullptr;
    Engine::GameObject* frame = nullptr;
    Engine::GameObject* canvas = nullptr;
};

// World, planet, planetData and keys are used below without being declared here: they come from
// JamWorld, so its set-up must have run before BuildScene touches them.
class JamModeWorld : public JamWorld {
protected:
    void SetUp() override {
        // Taller than wide, so the tall screen and the portrait framing apply. It is set before
        // the base set-up so that nothing gets built against another size.
        Engine::Screen::SetSize(720, 1280);
        JamWorld::SetUp();
        BuildScene();
        // One frame lets the components do their first-frame work. The log is cleared after it, so
        // that Contains and Count in a test see only what the test itself caused.
        world.Step(kDt);
        world.logs().Clear();
    }
    void TearDown() override {
        // The screen size is global and outlives the world; without the reset the next test would
        // inherit this portrait size.
        Engine::Screen::Reset();
        JamWorld::TearDown();
    }

    void BuildScene() {
        Engine::GameObject* progressObject = world.Create("Progress");
        // Switched off while the component is added, so the handler wakes at SetActive(true)
        // below, when progress already points to it.
        progressObject->SetActive(false);
        progress = progressObject->AddComponent<Zephyn::ProgressHandler>();
        progressObject->SetActive(true);
        tutorials = world.Create("Tutorials")->AddComponent<Zephyn::TutorialHandler>();

        Engine::GameObject* rig = world.Create("Camera Rig");
        camera = rig->AddComponent<Zephyn::CameraController>();
        world.Create("Camera", rig->transform())->AddComponent<Engine::Camera>();
        // Init comes once the rig has its Camera child; tests read that camera back through
        // camera->Camera().
        camera->Init();
        // The vector is a viewport point: in portrait the core is expected half-way across and a
        // quarter of the way up. The wide group gets different numbers, so a test can tell which
        // group was used.
        camera->jamModeJamming.jamCompositionGroupTall.compositionSettingsCore = {Engine::Vector2(0.5f, 0.25f), 10.0f, 2.0f};
        camera->jamModeJamming.jamCompositionGroupWide.compositionSettingsCore = {Engine::Vector2(0.75f, 0.5f), 10.0f, 2.5f};

        Engine::GameObject* rootObject = world.Create("GameHandler");
        // The quiet states are reached by their base types, as in
        // ChangeState<StatePlanetComplete>, which is also why the fixture keeps them in base-class
        // pointers.
        planetComplete = world.Create("StatePlanetComplete", rootObject->transform())->AddComponent<QuietPlanetStates::PlanetComplete>();
        planetSelect = world.Create("StatePlanetSelect", rootObject->transform())->AddComponent<QuietPlanetStates::PlanetSelect>();
        sunSelect = world.Create("StateSunSelect", rootObject->transform())->AddComponent<Zephyn::StateSunSelect>();
        jamState = world.Create("StateJamMode", rootObject->transform())->AddComponent<StateJamMode>();
        saveState = world.Create("StateJamModeComplete", rootObject->transform())->AddComponent<StateJamModeComplete>();
        crateState = world.Create("StateRecordCrate", rootObject->transform())->AddComponent<Zephyn::StateRecordCrate>();
        // Nothing here registers a state with the root by hand. The root component goes on last,
        // when the states already stand under its object.
        root = rootObject->AddComponent<GameHandler>();
        // After the root, as in the game scene: the layouts' handler subscribes to the root's states.
        uiRoot = world.Create("UI")->AddComponent<Zephyn::UI::UIHandler>();

        // The jam screens, then their handler, which hides them as it wakes.
        Engine::GameObject* handlerObject = world.Create("JamModeHandler");
        // Stays off until both interface pointers are set, because the handler reaches for the two
        // screens when it wakes at SetActive(true).
        handlerObject->SetActive(false);
        handler = handlerObject->AddComponent<JamModeHandler>();
        tall = MakeScreen("Tall", handlerObject->transform());
        wide = MakeScreen("Wide", handlerObject->transform());
        handler->interfaceTall = tall.group;
        handler->interfaceWide = wide.group;
        handlerObject->SetActive(true);

        // The planet: core with sphere, blob and model holder; a style; an orbit ring.
        style = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetStyleObject>();
        // A colour unlike white or black, so tests can recognise it on the core and in the centre
        // of the saved record.
        style->planetCoreUnlockedColor = Engine::Color(0.2f, 0.6f, 1.0f, 1.0f);
        planet->gameObject()->AddComponent<Zephyn::PlanetStyle>()->currentStyle = style;
        planet->planetStyle = planet->GetComponent<Zephyn::PlanetStyle>();
        Engine::GameObject* coreObject = world.Create("Core", planet->transform());
        core = coreObject->AddComponent<Zephyn::PlanetCore>();
        Engine::GameObject* sphere = world.Create("Sphere", coreObject->transform());
        sphere->AddComponent<Engine::MeshRenderer>();
        core->coreGFXObject = sphere;
        blob = world.Create("Blob", coreObject->transform());
        core->planetCoreBlob = blob;
        core->modelHolder = world.Create("Model Holder", coreObject->transform())->transform();
        // Init follows the sphere, blob and model holder, so that the core has its parts when it
        // sets itself up.
        core->Init(planet);
        planet->planetCore = core;
        Engine::GameObject* ring = world.Create("Ring");
        auto* orbit = ring->AddComponent<Zephyn::OrbitPlanet>();
        orbit->planetHolder = world.Create("Planet Holder", ring->transform());
        // Passing true keeps the planet's world position while it moves under the orbit's holder.
        planet->transform()->SetParent(orbit->planetHolder->transform(), true);
        planet->SetPlanetOrbit(orbit);

        // The model has to be on keys, and keys on the planet's data, before a test enters jam
        // mode. A test that wants a planet without an instrument resets
        // planetData->jamModeInstrument.
        modelTemplate = MakeModel("Keys Model");
        keys->instrumentModel = modelTemplate;
        // Ties the jam object to the planet by its ID, so that completing kPlanetId counts for
        // this instrument's record in the crate.
        keys->unlockPlanetID = kPlanetId;
        planetData->jamModeInstrument = keys;

        Engine::GameObject* systemObject = world.Create("System");
        sunSystem = systemObject->AddComponent<Zephyn::SunSystem>();
        sunSystem->sunObject = world.Create("Sun");
        // The jam state takes its planet from the root, so without these two calls it would find
        // none and do nothing.
        root->SetCurrentSunSystem(sunSystem);
        root->SetCurrentPlanet(planet);

        // The save sequence's record and crate.
        Engine::GameObject* canvas = world.Create("Save Canvas");
        saveState->canvasObject = canvas;
        Engine::GameObject* panelObject = world.Create("Record Panel", canvas->transform());
        saveState->saveJamPanel = panelObject->AddComponent<Engine::RectTransform>();
        // The save sequence changes this size to 300 by 300 on the way to the crate; a later
        // sequence has to start from 200 by 200 again.
        saveState->saveJamPanel->SetSizeDelta(Engine::Vector2(200.0f, 200.0f));
        recordRenderer = world.Create("Record", panelObject->transform())->AddComponent<Engine::MeshRenderer>();
        saveState->recordRenderer = recordRenderer;
        Engine::GameObject* backObject = world.Create("Back", panelObject->transform());
        back = backObject->AddComponent<UIRecordBackDrawer>();
        back->centerCircle = world.Create("Centre", backObject->transform())->AddComponent<Engine::Image>();
        // Dot i belongs to step i of a recording of sixteen steps: an event on step 3 shows in
        // recordingDots[3].
        for (int i = 0; i < 16; ++i) {
            Engine::GameObject* dot = world.Create("Dot " + std::to_string(i), backObject->transform());
            dot->AddComponent<Engine::RectTransform>();
            back->recordingDots.emplace_back(dot->AddComponent<Engine::Image>());
        }
        saveState->recordBackDrawer = back;
        crate = world.Create("Crate");
        // Away from the origin so that movements show. When the crate animates out it drops by
        // 100, from y 1 to y -99, while x stays 3.
        crate->transform()->SetLocalPosition(Engine::Vector3(3.0f, 1.0f, 0.0f));
        saveState->recordCrateObject = crate;
        box = world.Create("Box", crate->transform())->AddComponent<RecordBox>();
        box->jamModeObjects.emplace_back(keys);
        saveState->recordBox = box;
        // Each curve is a straight line from 0 at time 0 to 1 at time 1, so half the time gives
        // 0.5 and a movement ends on its target, which lets tests compare end positions.
        for (auto* curve : {&saveState->showCoverSettings.animationCurve, &saveState->coverInCrateSettings.animationCurve,
                            &saveState->rotateRecordCurve, &saveState->coverToCrateCurve, &saveState->recordCrateImpactCurve,
                            &saveState->recordCrateAnimateOutCurve})
            *curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        saveState->showCoverSettings.animationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // Centre of the view at a depth of 20; the save sequence test looks for the core at just
        // that viewport point.
        saveState->showCoverSettings.coreComposition = {Engine::Vector2(0.5f, 0.5f), 20.0f, 3.0f};
    }

    // Expects a switched-off parent, as BuildScene passes it, so that no component wakes before
    // the group has all its parts. The caller still has to hand the group to the handler.
    Screen MakeScreen(const std::string& name, Engine::Transform* parent) {
        Screen s;
        Engine::GameObject* go = world.Create(name, parent);
        s.group = go->AddComponent<JamModeInterfaceGroup>();
        auto child = [&](const std::string& n) { return world.Create(name + " " + n, go->transform()); };
        s.chromatic = child("Chromatic")->AddComponent<JamModeInputInterfaceChromatic>();
        s.percussion = child("Percussion")->AddComponent<JamModeInputInterfacePercussion>();
        s.effect = child("Effect")->AddComponent<JamModeInputInterfaceEffect>();
        s.strings = child("Strings")->AddComponent<JamModeInputInterfaceStrings>();
        s.controller = child("Controller")->AddComponent<JamModeInputInterfaceController>();
        // The list's type is spelled out because the five pointers have different types, from
        // which a plain braced list could not deduce a common base.
        for (JamModeInputInterfaceBase* i : std::initializer_list<JamModeInputInterfaceBase*>{s.chromatic, s.percussion, s.effect, s.strings, s.controller})
            s.group->jamModeInputInterfaces.emplace_back(i);
        Engine::GameObject* track = child("Track");
        s.track = track->AddComponent<JamModePlaybackTrack>();
        // Made without the child helper, since the play head belongs under the track and not
        // directly under the screen.
        Engine::GameObject* head = world.Create(name + " Head", track->transform());
        s.head = head->AddComponent<JamModePlayHead>();
        s.head->image = head->AddComponent<Engine::Image>();
        s.track->playHeadCursor = s.head;
        s.watch = child("Watch")->AddComponent<JamModeRecorderInterface>();
        s.info = child("Info")->AddComponent<JamModeObjectInfo>();
        s.info->nameText = child("Name")->AddComponent<Engine::Text>();
        s.normal = child("Navigation")->AddComponent<JamModeNavigationNormal>();
        s.pad = child("Pad Navigation")->AddComponent<JamModeNavigationSwitch>();
        s.frame = child("Recording Frame");
        s.canvas = child("Canvas");
        s.group->jamModePlaybackTrack = s.track;
        s.group->jamModeRecorderInterface = s.watch;
        s.group->jamModeObjectInfo = s.info;
        s.group->jamModeNavigationNormal = s.normal;
        s.group->jamModeNavigationSwitch = s.pad;
        s.group->recordingFrame = s.frame;
        s.group->canvas = s.canvas;
        return s;
    }

    // The template is left switched off, so it does not show in the scene itself. Its active look
    // keeps its own flag on, because switching off a parent leaves a child's activeSelf alone.
    JamModeInstrumentFeedback* MakeModel(const std::string& name) {
        Engine::GameObject* go = world.Create(name);
        auto* model = go->AddComponent<JamModeInstrumentFeedback>();
        model->instrumentActive = world.Create(name + " Active", go->transform());
        go->SetActive(false);
        return model;
    }

    // One frame in which the input table reports the button down.
    void Press(XPlatButton button) {
        // The hook sets the button in the input phase, at the place of the game's own feeds, so
        // code that runs later in the same frame sees it as a real press.
        const int token = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds, [button] { XPlatInputTestAccess::Down(button); });
        world.Step(kDt);
        // Without the removal the button would go down again in every later frame, and one press
        // would become many.
        Engine::Runtime::RemoveHook(token);
    }

    // Seconds of frames since jam mode was entered, counted on the state time.
    void StepToStateTime(float seconds) {
        while (root->StateTime() + kDt <= seconds + 1e-4f) world.Step(kDt);
    }

    // Enters jam mode as the record crate does: from its own state, telling the way back after.
    void EnterFromCrate() {
        // Changes state directly and steps no frame, so a test can look at what entering alone has
        // done.
        root->ChangeState<Zephyn::StateRecordCrate>();
        root->ChangeState<StateJamMode>();
        // Comes after the change to jam mode. A later call to SetCameFromSunSelect replaces this
        // way back.
        jamState->SetCameFromPlanetSelect();
    }

    // BuildScene fills the pointers from here on. They refer to objects of the world and are of no
    // use after TearDown.
    Zephyn::ProgressHandler* progress = nullptr;
    Zephyn::TutorialHandler* tutorials = nullptr;
    Zephyn::UI::UIHandler* uiRoot = nullptr;
    Zephyn::CameraController* camera = nullptr;
    GameHandler* root = nullptr;
    Zephyn::GameStates::StatePlanetComplete* planetComplete = nullptr;
    Zephyn::GameStates::StatePlanetSelect* planetSelect = nullptr;
    Zephyn::StateSunSelect* sunSelect = nullptr;
    StateJamMode* jamState = nullptr;
    StateJamModeComplete* saveState = nullptr;
    Zephyn::StateRecordCrate* crateState = nullptr;
    JamModeHandler* handler = nullptr;
    // On this portrait screen the touch navigation is the one in tall; with debugForceController
    // set, the handler uses the gamepad navigation in wide instead.
    Screen tall, wide;
    Zephyn::PlanetStyleObject* style = nullptr;
    Zephyn::PlanetCore* core = nullptr;
    Engine::GameObject* blob = nullptr;
    // The template given to keys. The model on the core is read through core->SpawnedInstrument().
    JamModeInstrumentFeedback* modelTemplate = nullptr;
    Zephyn::SunSystem* sunSystem = nullptr;
    Engine::MeshRenderer* recordRenderer = nullptr;
    UIRecordBackDrawer* back = nullptr;
    Engine::GameObject* crate = nullptr;
    RecordBox* box = nullptr;
};

}  // namespace JamTest
