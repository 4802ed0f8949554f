/*
 * Steps a world by chosen frame lengths to check the scaled and unscaled clocks, then checks
 * quitting and the facts Application reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

using TimeTest = Testing::WorldTest;

TEST_F(TimeTest, ScaledTimeIsCappedAndScaledUnscaledTimeIsNot) {
    world.Step(0.25f);
    EXPECT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 1);
    world.Step(1.0f);  // a long hitch: scaled time is capped at a third of a second
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f);
    Time::SetTimeScale(0.5f);
    world.Step(0.25f);
    EXPECT_EQ(Time::deltaTime(), 0.125f);
    // At scale zero the scaled clock stands still, while frames are still counted and unscaled
    // time runs on.
    Time::SetTimeScale(0.0f);
    world.Step(0.25f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.25f + 1.0f / 3.0f + 0.125f);
    // The full frame lengths add up: 0.25 + 1 + 0.25 + 0.25 = 1.75, with neither the cap nor the
    // scale applied.
    EXPECT_EQ(Time::unscaledTime(), 1.75f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 1.75f);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(TimeTest, ApplicationFactsAndQuitHooks) {
    EXPECT_GT(Application::systemMemorySize(), 0);
    int quits = 0;
    Application::quitting().Add([&] { ++quits; });
    Application::Quit(3);
    // The first request wins: this one neither runs the hooks again nor replaces exit code 3.
    Application::Quit(4);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    EXPECT_EQ(Application::persistentDataPath(), world.TempDir() + "/data");
}

}  // namespace
