// Tagged lines, warnings given once, and the check that logs a caller's misuse and returns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

constexpr LogTag kTag{"Widget.Spin"};

class LogTest : public Testing::WorldTest {};

TEST_F(LogTest, TaggedLinesKeepLevelAndContext) {
    GameObject* go = world.Create("Spinner");
    Debug::Log(kTag, "turning");
    Debug::LogWarning(kTag, "slow", go);
    // An empty tag adds neither a prefix nor a colon, so the message stays as given.
    Debug::LogError(LogTag{}, "untagged");
    Debug::LogAt(LogType::Error, kTag, "stuck");
    const auto& e = world.logs().Entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].message, "Widget.Spin: turning");
    EXPECT_EQ(e[0].type, LogType::Log);
    EXPECT_EQ(e[1].message, "Widget.Spin: slow");
    EXPECT_EQ(e[1].type, LogType::Warning);
    EXPECT_EQ(e[1].contextName, "Spinner");
    EXPECT_EQ(e[2].message, "untagged");
    EXPECT_EQ(e[3].type, LogType::Error);
}

TEST_F(LogTest, WarnOnceWarnsUntilReset) {
    WarnOnce once;
    EXPECT_TRUE(once(kTag, "no conductor"));
    EXPECT_FALSE(once(kTag, "no conductor"));
    // First and the call operator share one flag, so a warning given through the call makes First
    // return false.
    EXPECT_FALSE(once.First());
    EXPECT_EQ(world.logs().Count("Widget.Spin: no conductor"), 1);
    once.Reset();
    // First takes no message and logs nothing itself, but it does use up the one turn: warned() is
    // true straight after it.
    EXPECT_TRUE(once.First());
    EXPECT_TRUE(once.warned());
}

// Counts in built how often the message text is made. The macro evaluates describe() only when its
// condition holds: Spin(3) gives 6 and leaves built at 0, Spin(0) gives -1 and raises it to 1.
int Spin(int turns, int* built) {
    auto describe = [&] {
        ++*built;
        return std::string("turns must be positive");
    };
    ZE_RETURN_V_IF(turns <= 0, -1, Warning, kTag, describe());
    return turns * 2;
}

// The form for functions without a result: when running is false the macro logs and returns, so
// stopped is not written.
void Stop(bool running, bool* stopped) {
    ZE_RETURN_IF(!running, Error, kTag, "not running");
    *stopped = true;
}

TEST_F(LogTest, MisuseIsLoggedAndReturnedFromBuildingTheMessageOnlyThen) {
    int built = 0;
    EXPECT_EQ(Spin(3, &built), 6);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(Spin(0, &built), -1);
    EXPECT_EQ(built, 1);
    bool stopped = false;
    Stop(false, &stopped);
    EXPECT_FALSE(stopped);
    Stop(true, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_THAT(world.logs().Messages(), ElementsAre("Widget.Spin: turns must be positive", "Widget.Spin: not running"));
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 1);
}

}  // namespace
