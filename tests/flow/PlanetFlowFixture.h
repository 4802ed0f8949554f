/*
 * Builds the world the planet-flow tests run in and gives them helpers to fill it with planets,
 * puzzles and stored solutions. SetUp makes the camera, the state objects, the root state machine
 * over them, the dot pool and an empty sun system; planets come afterwards through MakeSystem or
 * MakeWorldPlanet, which need that system to exist. A test then drives the flow through the root
 * or through a state's own input methods and reads the outcome from Current. The names the root
 * reports on state changes also collect in a list, so the route can be checked as well as the end.
 */
#pragma once
// A sun system of three planets built in code, with the real planet and puzzle states on a root,
// a camera rig looking down +z from 50 units on a 1280 x 720 screen, and the states the planet
// flow only passes to replaced by quiet ones that record their entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetLocked.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/XPlatInputManager.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateRecordCrate.h"
#include "puzzle/PuzzleFixture.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetOrbitAudio.h"
#include "world/PlanetOrbitDotPool.h"
#include "world/RingedPlanet.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

// The input table's back-end writes, as the device feed makes them.
struct XPlatInputTestAccess {
    static void Down(XPlatButton b) { XPlatInputManager::Instance()->SetButtonDown(b, {}); }
    static void Up(XPlatButton b) { XPlatInputManager::Instance()->SetButtonUp(b, {}); }
    static void ControllerMode(bool on) { XPlatInputManager::Instance()->SetIsInControllerMode(on); }
    // Empties the action table of the shared manager, which belongs to no fixture, so that a press
    // written earlier is not left standing for the next state to read.
    static void Clear() { XPlatInputManager::Instance()->actions.clear(); }
};

namespace FlowTest {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Zephyn::Planet;
using Zephyn::PuzzleController;
namespace GS = Zephyn::GameStates;

// Where the flow passes through without these tests looking inside.
#define FLOW_TEST_QUIET_STATE(Name, Base)                \
    class Name : public Base {                           \
        ZE_OBJECT(Name, "FlowTest." #Name, Base)         \
                                                         \
    public:                                              \
        void OnEnterState() override {}                  \
        void OnExitState() override {}                   \
        void OnStateUpdate(float) override {}            \
    };
// Each class derives from the state it replaces, so a transition that asks for the real type can
// land on it, while the empty enter, exit and update keep the real work from running. Tests see
// the quiet name: a flow that goes to the sun selection reports QuietSunSelect.
FLOW_TEST_QUIET_STATE(QuietSunSelect, Zephyn::StateSunSelect)
FLOW_TEST_QUIET_STATE(QuietAllPlanetsInOrbit, Zephyn::StateAllPlanetsInOrbit)
FLOW_TEST_QUIET_STATE(QuietJamMode, Zephyn::StateJamMode)
FLOW_TEST_QUIET_STATE(QuietSettings, Zephyn::StateSettings)
FLOW_TEST_QUIET_STATE(QuietRecordCrate, Zephyn::StateRecordCrate)
#undef FLOW_TEST_QUIET_STATE

struct WorldPlanet {
    Planet* planet = nullptr;
    Zephyn::OrbitPlanet* ring = nullptr;
    Zephyn::PlanetCore* core = nullptr;
    Zephyn::PlanetDataObject* data = nullptr;
    // Index i is the same i that picks the face, the number at the end of the puzzle ID and the
    // bit of silverMask in MakeWorldPlanet.
    std::vector<PuzzleTest::PuzzleParts> puzzles;
};

// Base for the flow fixtures. A derived SetUp calls this one first and adds its planets after,
// because a new planet is entered into the system created here.
class PlanetFlowWorld : public PuzzleTest::PuzzleWorld {
protected:
    void SetUp() override {
        PuzzleWorld::SetUp();
        // The screen size is static state shared by the whole test program; tap positions and
        // pinch amounts in the tests are worked out from these 1280 pixels of width.
        Engine::Screen::SetSize(1280, 720);
        GameObject* rig = world.Create("CameraRig");
        GameObject* eye = world.Create("Camera", rig->transform());
        camera = eye->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        // The rig is placed before the controller is added, so Init runs with the camera already
        // at its distance.
        rig->transform()->SetPosition(Vector3(0.0f, 0.0f, -50.0f));
        cameraController = rig->AddComponent<Zephyn::CameraController>();
        cameraController->Init();

        GameObject* rootObject = world.Create("GameHandler");
        planetSelect = Add<GS::StatePlanetSelect>(rootObject);
        planetInfo = Add<GS::StatePlanetInfo>(rootObject);
        planetLocked = Add<GS::StatePlanetLocked>(rootObject);
        puzzleSelect = Add<GS::StatePuzzleSelect>(rootObject);
        puzzleSolving = Add<GS::StatePuzzleSolving>(rootObject);
        puzzleComplete = Add<GS::StatePuzzleComplete>(rootObject);
        planetInOrbit = Add<GS::StatePlanetInOrbit>(rootObject);
        planetComplete = Add<GS::StatePlanetComplete>(rootObject);
        Add<QuietSunSelect>(rootObject);
        Add<QuietAllPlanetsInOrbit>(rootObject);
        Add<QuietJamMode>(rootObject);
        Add<QuietSettings>(rootObject);
        Add<QuietRecordCrate>(rootObject);
        // The handler is added last, when all thirteen states already hang below its object as
        // children.
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        // The name recorded is that of the state handed over by the event, which in a nested
        // change is not the one that was asked for.
        root->onStateEnter.Add([this](Heddlow::StateMachine::StateBase* s) { entered.push_back(Name(s)); });

        GameObject* poolObject = world.Create("OrbitDotPool");
        poolObject->AddComponent<Zephyn::PlanetOrbitDotPool>()->DebugCreateDots();

        systemData = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
        systemData->systemID = "System";
        systemData->defaultSunColor = Engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
        GameObject* systemObject = world.Create("SunSystem");
        system = systemObject->AddComponent<Zephyn::SunSystem>();
        system->sunSystemData = systemData;
        system->sunObject = world.Create("Sun", systemObject->transform());
        root->SetCurrentSunSystem(system);
    }

    void TearDown() override {
        // Reset here because the size would otherwise outlive this fixture and reach later tests.
        Engine::Screen::Reset();
        PuzzleWorld::TearDown();
    }

    template <class T>
    T* Add(GameObject* rootObject) {
        // Every state gets a child object of its own, named after its type, so that one state's
        // object can be switched off without touching the root or the other states.
        return world.Create(std::string(T::StaticType().ShortName()), rootObject->transform())->AddComponent<T>();
    }

    static std::string Name(const Heddlow::StateMachine::StateBase* s) {
        if (!s) return "none";
        const std::string full = s->GetTypeName();
        // Keeps what follows the last dot: "Zephyn.GameStates.StatePlanetInfo" becomes
        // "StatePlanetInfo". Without a dot, rfind gives npos, adding 1 wraps to 0, and the whole
        // name is kept.
        return full.substr(full.rfind('.') + 1);
    }
    std::string Current() const { return Name(root->GetCurrentState()); }

    // A planet of the system at its index with six puzzles of one row of two cells, its puzzles
    // facing away from the planet's centre on the six sides of a cube. A puzzle whose bit is set in
    // silverMask also has a sound emitter that no path reaches, so it scores silver when played.
    WorldPlanet MakeWorldPlanet(const std::string& id, int index, unsigned silverMask = 0) {
        WorldPlanet p;
        const PlanetBuild::RingedPlanet built = PlanetBuild::PutOnRing(world, system, systemData, MakePlanet(id), id, index);
        p.planet = built.planet;
        p.ring = built.ring;
        p.core = built.core;
        p.data = built.data;

        // Each entry turns a puzzle's up axis outward. A turn of -90 about x points it along -z,
        // toward the camera rig, so puzzle 0 is the facing one while the planet is unturned;
        // puzzle 1 faces directly away, 4 points up and 5 down.
        static const Vector3 faces[6] = {Vector3(-90, 0, 0), Vector3(90, 0, 0), Vector3(0, 0, 90),
                                         Vector3(0, 0, -90), Vector3(0, 0, 0),  Vector3(180, 0, 0)};
        for (int i = 0; i < 6; ++i) {
            PuzzleTest::PuzzleParts parts = MakePuzzle(p.planet, id + "Puzzle" + std::to_string(i));
            parts.puzzle->puzzleID = id + "Puzzle" + std::to_string(i);
            parts.object()->transform()->SetLocalEulerAngles(faces[i]);
            AddField(parts, 2, 1);
            // With a mask of 32 only i = 5 matches. Cell (3, 3) lies apart from the two-cell row,
            // which is why no path gets to it.
            if (silverMask & (1u << i)) AddCell(parts, 3, 3, {.emitter = true});
            p.puzzles.push_back(parts);
        }
        // This local is a copy of the system's list and hides the fixture member of the same name.
        // The new planet counts only once SetLoadedPlanets hands the list back, and that happens
        // before Init so the planet is already listed when it initialises.
        auto planets = system->LoadedPlanets();
        planets.emplace_back(p.planet);
        system->SetLoadedPlanets(planets);
        p.planet->Init(system);
        // Indices 0, 1 and 2 give distances of 13, 21 and 29, so the orbits never coincide.
        p.planet->SetOrbitDistance(8.0f * float(index + 1) + 5.0f);
        p.planet->SetOrbitSpeed(20.0f);
        return p;
    }

    void MakeSystem() {
        // Pushed in index order, so planets[i] is the planet with ID "Planet" plus i.
        for (int i = 0; i < 3; ++i) planets.push_back(MakeWorldPlanet("Planet" + std::to_string(i), i));
    }

    // Stores a solution for the puzzle: complete with gold or silver, or unfinished.
    void Store(const PuzzleController* puzzle, Zephyn::PuzzleCompletionStates score, bool complete = true) {
        // A single point is enough of a path here, since completeness and score are set by hand on
        // the record below.
        auto points = std::make_shared<Zephyn::PuzzlePathController::PathPointList>();
        points->push_back(std::make_shared<Zephyn::PuzzlePathController::PathPoint>(Engine::Vector2Int(0, 0),
                                                                                   Engine::Vector2Int(0, 0)));
        auto record = std::make_shared<Zephyn::PuzzlePathController::PuzzleSolutionSave>(puzzle->puzzleID);
        record->AddPathSegment(points);
        record->isComplete = complete;
        record->puzzleScore = score;
        // Only the store changes. The puzzle object keeps its old state until CheckIsComplete or
        // SetPuzzleIsComplete is called on it.
        store->RegisterPuzzleComplete(record);
    }
    // Every puzzle of the planet stored complete at that score, and the puzzles told so.
    void CompletePlanetPuzzles(const WorldPlanet& p, Zephyn::PuzzleCompletionStates score, int count = 6) {
        // A count below six leaves the remaining puzzles as they were; it must not exceed the
        // number of puzzles, as the index is unchecked.
        for (int i = 0; i < count; ++i) {
            Store(p.puzzles[i].puzzle, score);
            p.puzzles[i].puzzle->CheckIsComplete();
        }
    }

    Engine::Camera* camera = nullptr;
    Zephyn::CameraController* cameraController = nullptr;
    Zephyn::GameHandler* root = nullptr;
    Zephyn::SunSystemDataObject* systemData = nullptr;
    Zephyn::SunSystem* system = nullptr;
    std::vector<WorldPlanet> planets;
    // Grows from SetUp onward and is not cleared between the steps of a test.
    std::vector<std::string> entered;

    GS::StatePlanetSelect* planetSelect = nullptr;
    GS::StatePlanetInfo* planetInfo = nullptr;
    GS::StatePlanetLocked* planetLocked = nullptr;
    GS::StatePuzzleSelect* puzzleSelect = nullptr;
    GS::StatePuzzleSolving* puzzleSolving = nullptr;
    GS::StatePuzzleComplete* puzzleComplete = nullptr;
    GS::StatePlanetInOrbit* planetInOrbit = nullptr;
    GS::StatePlanetComplete* planetComplete = nullptr;
};

}  // namespace FlowTest
