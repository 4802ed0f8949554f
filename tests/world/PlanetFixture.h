#pragma once
// Planets built in code as the sun system loads them: a ring with its planet holder and dot holder,
// the planet beneath it with its id, style, core (sphere and halo), header logo and orbit rhythm,
// puzzles from the puzzle fixture, a camera rig looking down +z from 50 units, a root object with
// the states the planet asks about, the scene's dot pool and a sun system holding the planets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/PuzzleFixture.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/RingedPlanet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetOrbitAudio.h"
#include "world/PlanetOrbitDotPool.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace WorldTest {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Zephyn::OrbitPlanet;
using Zephyn::Planet;
using Zephyn::PlanetCore;
using Lines = std::vector<std::string>;

// The states the planet asks about, entered without what their game-flow entries do, so a test
// can put the root in a state and watch only the planet.
#define WORLD_TEST_QUIET_STATE(Name, Base)                                   \
    class Name : public Base {                                               \
        ZE_OBJECT(Name, "WorldTest." #Name, Base)                            \
                                                                             \
    public:                                                                  \
        void OnEnterState() override {}                                      \
        void OnExitState() override {}                                       \
        void OnStateUpdate(float) override {}                                \
    };
WORLD_TEST_QUIET_STATE(QuietPlanetSelect, Zephyn::GameStates::StatePlanetSelect)
WORLD_TEST_QUIET_STATE(QuietPlanetInOrbit, Zephyn::GameStates::StatePlanetInOrbit)
WORLD_TEST_QUIET_STATE(QuietAllPlanetsInOrbit, Zephyn::StateAllPlanetsInOrbit)
WORLD_TEST_QUIET_STATE(QuietPuzzleSolving, Zephyn::GameStates::StatePuzzleSolving)
WORLD_TEST_QUIET_STATE(QuietPuzzleSelect, Zephyn::GameStates::StatePuzzleSelect)
#undef WORLD_TEST_QUIET_STATE

// A sound event that counts how often it is played.
class CountingSound : public Zephyn::AudioSystem::AudioBaseEvent {
    ZE_OBJECT(CountingSound, "WorldTest.CountingSound", Zephyn::AudioSystem::AudioBaseEvent)

public:
    int plays = 0;
    Holder* OnPlay(Zephyn::AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++plays;
        return nullptr;
    }
};

struct PlanetParts : PlanetBuild::RingedPlanet {
    Engine::Transform* holder() const { return ring->planetHolder->transform(); }
};

class PlanetWorld : public PuzzleTest::PuzzleWorld {
protected:
    void SetUp() override {
        PuzzleWorld::SetUp();
        GameObject* rig = world.Create("CameraRig");
        GameObject* eye = world.Create("Camera", rig->transform());
        camera = eye->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        rig->transform()->SetPosition(Vector3(0.0f, 0.0f, -50.0f));
        cameraController = rig->AddComponent<Zephyn::CameraController>();
        cameraController->Init();

        GameObject* rootObject = world.Create("GameHandler");
        for (auto add : {&PlanetWorld::AddState<QuietPlanetSelect>, &PlanetWorld::AddState<QuietPlanetInOrbit>,
                         &PlanetWorld::AddState<QuietAllPlanetsInOrbit>, &PlanetWorld::AddState<QuietPuzzleSolving>,
                         &PlanetWorld::AddState<QuietPuzzleSelect>})
            (this->*add)(rootObject);
        root = rootObject->AddComponent<Zephyn::GameHandler>();

        GameObject* poolObject = world.Create("OrbitDotPool");
        pool = poolObject->AddComponent<Zephyn::PlanetOrbitDotPool>();
        pool->DebugCreateDots();

        systemData = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
        systemData->systemID = "System";
        systemData->defaultSunColor = Engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
        GameObject* systemObject = world.Create("SunSystem");
        system = systemObject->AddComponent<Zephyn::SunSystem>();
        system->sunSystemData = systemData;
        world.logs().Clear();
    }

    template <class T>
    void AddState(GameObject* rootObject) {
        world.Create(std::string(T::StaticType().ShortName()), rootObject->transform())->AddComponent<T>();
    }

    // A planet of the system at its index, with id and data id equal, on its own ring beneath the
    // system. Its puzzles are added with MakePuzzle before Init.
    PlanetParts MakeWorldPlanet(const std::string& id, int index = 0) {
        PlanetParts p;
        static_cast<PlanetBuild::RingedPlanet&>(p) = PlanetBuild::PutOnRing(world, system, systemData, MakePlanet(id), id, index);
        p.sprite->transform()->SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));

        auto planets = system->LoadedPlanets();
        planets.emplace_back(p.planet);
        system->SetLoadedPlanets(planets);
        return p;
    }

    // A planet with six plain puzzles, set up as the sun system does.
    PlanetParts MakeReadyPlanet(const std::string& id, int index = 0, int puzzles = 6) {
        PlanetParts p = MakeWorldPlanet(id, index);
        for (int i = 0; i < puzzles; ++i) AddField(MakePuzzle(p.planet, "Puzzle" + std::to_string(i)), 2, 1);
        p.planet->Init(system);
        p.planet->SetOrbitDistance(8.0f * float(index + 1) + 5.0f);
        p.planet->SetOrbitSpeed(20.0f);
        return p;
    }

    // A stored solution for the puzzle id: one slide over cells.
    void Store(const std::string& id, const std::vector<Engine::Vector2Int>& cells, bool complete) {
        auto points = std::make_shared<Zephyn::PuzzlePathController::PathPointList>();
        for (const auto& c : cells)
            points->push_back(std::make_shared<Zephyn::PuzzlePathController::PathPoint>(c, Engine::Vector2Int(0, 0)));
        auto record = std::make_shared<Zephyn::PuzzlePathController::PuzzleSolutionSave>(id);
        record->AddPathSegment(points);
        record->isComplete = complete;
        store->RegisterPuzzleComplete(record);
    }

    Zephyn::AudioSystem::AudioEventTrigger* Sound(CountingSound*& counter) {
        auto* trigger = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
        counter = Engine::ScriptableObject::CreateInstance<CountingSound>();
        trigger->playEvents.emplace_back(counter);
        return trigger;
    }

    template <class T>
    void Enter() {
        root->ChangeState<T>();
    }

    Engine::Camera* camera = nullptr;
    Zephyn::CameraController* cameraController = nullptr;
    Zephyn::GameHandler* root = nullptr;
    Zephyn::PlanetOrbitDotPool* pool = nullptr;
    Zephyn::SunSystemDataObject* systemData = nullptr;
    Zephyn::SunSystem* system = nullptr;
};

}  // namespace WorldTest
