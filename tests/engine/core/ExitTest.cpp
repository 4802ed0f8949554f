// A process that ends with objects still alive (an exit from inside a library, a test ending
// early) frees them during static destruction without touching state already destroyed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

TEST(ExitDeathTest, ObjectsAliveAtExitAreFreedCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Testing::TestWorld world;
            GameObject* parent = world.Create("Left alive");
            world.Create("Child", parent->transform())->AddComponent<Behaviour>();
            world.Step();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
