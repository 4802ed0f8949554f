#pragma once
// The headless test world: a fresh engine per test, frames stepped by hand on simulated time, a
// content folder of the test's own, and the log captured.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Engine::Testing {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // One frame of dt seconds of unscaled time.
    void Step(float dt = 1.0f / 30.0f);
    void StepFrames(int frames, float dt = 1.0f / 30.0f);
    // Steps frames of dt until at least seconds of unscaled time have passed.
    void AdvanceSeconds(float seconds, float dt = 1.0f / 30.0f);

    LogCapture& logs() { return _logs; }
    GameObject* Create(const std::string& name = "Test Object", Transform* parent = nullptr);

    // A folder of this test's own, removed afterwards; also the persistent data folder.
    const std::string& TempDir() const { return _temp; }
    // Writes a file into the test's content folder (the content root while the world lives).
    void WriteContent(const std::string& contentPath, const std::string& text);
    // Sets the build list from content paths.
    void SetBuildList(const std::vector<std::string>& scenePaths);

private:
    LogCapture _logs;
    std::string _temp;
    std::string _oldRoot;
};

// A fixture owning a TestWorld.
class WorldTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace Engine::Testing
