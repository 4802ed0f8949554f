// The game scene loaded as the player's start-up scene leaves it, for tests of what the pack places
// in it: the pack's content and quality levels, its build list, the scheduler and the progress
// store the start-up scene brings along, then the scene itself. Fixtures size the screen first,
// since the scene's canvases and the jam screen chosen follow it. From there a test can load a sun
// system of the pack and enter jam mode on one of its planets through the game's own states.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/states/StateJamMode.h"
#include "world/GalaxyManager.h"
#include "world/GalaxyObject.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

// The load's steps on any world: the fixture below takes them on its own, a test that plays the
// scene more than once on fresh worlds of its own.
namespace GameSceneTest {

// What the start-up scene leaves before the game scene comes; a missing build list fails the test.
inline void LoadStartUp(Engine::Testing::TestWorld& world) {
    using namespace Engine;
    Heddlow::SaveGameHandler::ClearCache();
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    // As the player loads them: jam mode switches the ambient occlusion by quality level.
    QualitySettings::LoadLevels("render/QualitySettings.asset.json");
    ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
    world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    world.Create("Progress")->AddComponent<Zephyn::ProgressHandler>();
}

// The game scene over the start-up's pieces, with frames of dt seconds stepped so that its
// objects have started.
inline void LoadMainScene(Engine::Testing::TestWorld& world, int frames, float dt) {
    Engine::SceneManager::LoadScene("Main", Engine::LoadSceneMode::Additive);
    world.StepFrames(frames, dt);
}

inline void LoadGameScene(Engine::Testing::TestWorld& world, int frames, float dt) {
    LoadStartUp(world);
    if (::testing::Test::HasFatalFailure()) return;
    LoadMainScene(world, frames, dt);
}

// Every warning and error the world logged, a line each: empty when the scene ran clean.
inline std::string Complaints(Engine::Testing::TestWorld& world) {
    std::string text;
    for (const Engine::LogEntry& e : world.logs().Entries())
        if (e.type != Engine::LogType::Log) text += e.message + "\n";
    return text;
}

// Puts back what the scene set for the whole process, for the tests that come after.
inline void Reset() {
    Engine::QualitySettings::Reset();
    Engine::Screen::Reset();
    Heddlow::SaveGameHandler::ClearCache();
}

}  // namespace GameSceneTest

class GameSceneWorld : public Engine::Testing::WorldTest {
protected:
    // Loads the scene and steps `frames` frames of dt seconds so that its objects have started;
    // a missing build list fails the test.
    void LoadGameScene(int frames, float dt) { GameSceneTest::LoadGameScene(world, frames, dt); }
    // The two halves of it, for a test that sets something up before the scene is there.
    void LoadStartUp() { GameSceneTest::LoadStartUp(world); }
    void LoadMainScene(int frames, float dt) { GameSceneTest::LoadMainScene(world, frames, dt); }

    void TearDown() override { GameSceneTest::Reset(); }

    // Steps frames of dt seconds until done holds, for at most limit seconds; answers done().
    bool StepUntil(const std::function<bool()>& done, float dt, float limit = 20.0f) {
        for (float t = 0.0f; t < limit; t += dt) {
            if (done()) return true;
            world.Step(dt);
        }
        return done();
    }

    // The galaxy's sun system at index, built and with its planets loaded as the galaxy view
    // does it; null, with the test failed, when the scene holds no such system or its planets
    // do not load.
    Zephyn::SunSystem* LoadSunSystem(size_t index, float dt) {
        using namespace Engine;
        auto* root = Zephyn::GameHandler::UnsafeInstance();
        if (!root || !root->CurrentGalaxy() || root->CurrentGalaxy()->sunSystems.size() <= index ||
            !Zephyn::GalaxyManager::UnsafeInstance()) {
            ADD_FAILURE() << "the game scene has no galaxy with a sun system " << index;
            return nullptr;
        }
        // The suns the crate's lines stand for, as the galaxy view builds them.
        Zephyn::GalaxyManager::UnsafeInstance()->Init();
        Zephyn::SunSystem* system =
            Instantiate(root->CurrentGalaxy()->sunSystems[index].sunSystem.get(), Vector3(), Quaternion::identity);
        if (!system) {
            ADD_FAILURE() << "sun system " << index << " could not be built";
            return nullptr;
        }
        system->Init();
        bool loaded = false;
        system->LoadPlanets({}, [&] { loaded = true; });
        if (!StepUntil([&] { return loaded; }, dt)) {
            ADD_FAILURE() << "the planets of sun system " << index << " did not load";
            return nullptr;
        }
        return system;
    }

    // Jam mode on a planet of system, as the player comes to it from the planet's selection once
    // the planet is completed; one frame of jam mode is played.
    void EnterJamMode(Zephyn::SunSystem* system, Zephyn::Planet* planet, float dt) {
        auto* root = Zephyn::GameHandler::UnsafeInstance();
        Zephyn::ProgressHandler::Instance()->RegisterPlanetCompleted(planet->PlanetID());
        root->SetCurrentSunSystem(system);
        root->SetCurrentPlanet(planet);
        root->ChangeState<Zephyn::GameStates::StatePlanetSelect>();
        world.StepFrames(2, dt);
        root->ChangeState<Zephyn::StateJamMode>();
        world.Step(dt);
    }
};
