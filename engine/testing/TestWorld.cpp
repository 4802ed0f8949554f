/*
 * Sets up an engine for one test and takes it down again. The constructor starts the engine,
 * resets what an earlier world left, then points content and persistent data into a new temporary
 * folder; the destructor resets again, restores the old content root and deletes the folder.
 */
#include "engine/testing/TestWorld.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/Engine.h"

namespace Engine::Testing {
namespace {
std::string MakeTemp() {
    static std::atomic<int> counter{0};
    std::filesystem::path base;
    if (const char* t = std::getenv("ZEPHYN_TEST_TMP"); t && *t)
        base = t;
    else
        base = std::filesystem::temp_directory_path() / "zephyn-tests";
    // Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
    std::string name(1, 'w');
    // The process id keeps test programs running side by side apart, and the counter separates
    // worlds within one: the second world of process 412 gets "w412-1".
    name.append(std::to_string(getpid()));
    name.push_back('-');
    name.append(std::to_string(counter++));
    auto dir = base / name;
    // Process ids get reused, so a folder left by an earlier run could otherwise leak its files
    // into this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content");
    std::filesystem::create_directories(dir / "data");
    return dir.string();
}
}  // namespace

TestWorld::TestWorld() {
    Engine::Start();
    Runtime::Reset();
    SceneManager::Reset();
    Debug::SetEcho(std::getenv("ZEPHYN_TEST_ECHO") != nullptr);
    _temp = MakeTemp();
    _oldRoot = Assets::ContentRoot();
    Assets::SetContentRoot(_temp + "/content");
    Application::SetPersistentDataPath(_temp + "/data");
}

TestWorld::~TestWorld() {
    Runtime::Reset();
    SceneManager::Reset();
    Assets::SetContentRoot(_oldRoot);
    std::error_code ec;
    // With an error code, a failed delete does not throw, which inside a destructor would end the
    // program.
    std::filesystem::remove_all(_temp, ec);
    Debug::SetEcho(true);
}

void TestWorld::Step(float dt) { Runtime::Step(dt); }

void TestWorld::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Runtime::Step(dt);
}

void TestWorld::AdvanceSeconds(float seconds, float dt) {
    // The tiny slack keeps rounding in the summed frame times from costing an extra frame. At the
    // default dt, 0.05 seconds takes two frames. dt must move the clock forward or the loop never
    // ends.
    double end = Time::unscaledTimeAsDouble() + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble() < end) Runtime::Step(dt);
}

GameObject* TestWorld::Create(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

void TestWorld::WriteContent(const std::string& contentPath, const std::string& text) {
    // contentPath must be relative, since joining an absolute path would discard the test's
    // folder. Parent folders are made first because ofstream creates none.
    auto path = std::filesystem::path(_temp) / "content" / contentPath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void TestWorld::SetBuildList(const std::vector<std::string>& scenePaths) { SceneManager::SetBuildList(scenePaths); }

}  // namespace Engine::Testing
