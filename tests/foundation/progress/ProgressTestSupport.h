#pragma once
// A progress store on a test world: the store made with its scene settings, a small galaxy of
// authored sun systems, and the save file read back as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Gzip.h"
#include "engine/persist/PersistentData.h"
#include "engine/testing/TestWorld.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionObject.h"
#include "world/GalaxyManager.h"
#include "world/SunSystem.h"

namespace ProgressTest {

using Zephyn::ProgressHandler;
using SaveType = ProgressHandler::GameSaveType;

class ProgressFixture : public Engine::Testing::WorldTest {
protected:
    void SetUp() override { Heddlow::SaveGameHandler::ClearCache(); }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // A store whose scene settings configure sets before it wakes.
    ProgressHandler* CreateStore(const std::function<void(ProgressHandler&)>& configure = {}) {
        Engine::GameObject* go = world.Create("Progress");
        go->SetActive(false);
        auto* store = go->AddComponent<ProgressHandler>();
        if (configure) configure(*store);
        go->SetActive(true);
        return store;
    }
    // As a new run: the old store gone, the save files read again.
    ProgressHandler* Restart(ProgressHandler* old, const std::function<void(ProgressHandler&)>& configure = {}) {
        Engine::Object::DestroyImmediate(old->gameObject());
        Heddlow::SaveGameHandler::ClearCache();
        return CreateStore(configure);
    }

    // Saves reach the disk on the writer thread: both look at the disk once every queued save is on it.
    static std::filesystem::path SavePath(const std::string& name) {
        Heddlow::SaveGameHandler::WaitForWrites();
        return Engine::PersistentData::Path() / (name + ".qzv");
    }
    // The JSON text of a save written by the save handler; empty when there is no file.
    static std::string StoredJson(const std::string& name = "ZephynProgress") {
        std::ifstream in(SavePath(name), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.empty()) return {};
        EXPECT_EQ(bytes[0], 0xDE);
        std::vector<uint8_t> json =
            Engine::Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(1), 1u << 20);
        return std::string(json.begin(), json.end());
    }
    int Writes() { return world.logs().CountContaining("#SaveSystem# saving to file"); }

    // A sun system of planets with their puzzle ids "<planet>-<n>".
    struct System {
        Zephyn::SunSystemDataObject* data = nullptr;
        Zephyn::SunSystem* system = nullptr;
        std::vector<std::string> planets;
    };
    System MakeSystem(const std::string& id, int planets = 3, int puzzlesPerPlanet = 6) {
        System s;
        s.data = Engine::ScriptableObject::CreateInstance<Zephyn::SunSystemDataObject>();
        s.data->systemID = id;
        for (int p = 0; p < planets; ++p) {
            auto* planet = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
            planet->planetID = id + "P" + std::to_string(p);
            for (int n = 0; n < puzzlesPerPlanet; ++n) planet->planetPuzzles.push_back(planet->planetID + "-" + std::to_string(n));
            s.data->planetDataObjects.emplace_back(planet);
            s.planets.push_back(planet->planetID);
        }
        Engine::GameObject* go = world.Create("System " + id);
        go->AddComponent<UniqueId>()->uniqueId = id;
        s.system = go->AddComponent<Zephyn::SunSystem>();
        s.system->sunSystemData = s.data;
        return s;
    }
    // The galaxy: one sun per system data, in order.
    void SetGalaxy(const std::vector<Zephyn::SunSystemDataObject*>& order) {
        auto* galaxy = Zephyn::GalaxyManager::Instance();
        galaxy->suns.clear();
        for (auto* data : order) {
            auto* sun = world.Create("Sun")->AddComponent<Zephyn::SunObject>();
            sun->sunSystemData = data;
            galaxy->suns.emplace_back(sun);
        }
    }
};

}  // namespace ProgressTest
