// The screenshot taker without a window: which shots a Tab release asks for, how their files are
// named, and what it refuses. The pictures themselves are checked in the window back end's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Render.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "foundation/devtools/ScreenShotTaker.h"

using namespace Engine;
using Zephyn::ScreenShotTaker;

namespace {

class ScreenShotTakerTest : public Testing::WorldTest {
protected:
    // The camera sits on the taker's own object because a taker without one reports that first and
    // never gets as far as the window check. The folder is only named here, not created, which
    // lets a test assert that it still does not exist.
    void SetUp() override {
        GameObject* go = world.Create("Shots");
        go->AddComponent<Camera>();
        taker = go->AddComponent<ScreenShotTaker>();
        taker->path = world.TempDir() + "/shots";
    }
    // Press and release fall in separate frames, so the check between them proves that the shots
    // hang on the release. It expects no skipped shot in the log beforehand, so call it once per
    // test or clear the log first.
    void ReleaseTab() {
        HeadlessInput::KeyDown(KeyCode::Tab);
        world.Step();
        EXPECT_EQ(world.logs().CountContaining("screenshot skipped"), 0) << "a press alone takes nothing";
        HeadlessInput::KeyUp(KeyCode::Tab);
        world.Step();
    }
    ScreenShotTaker* taker = nullptr;
};

TEST_F(ScreenShotTakerTest, ATabReleaseAsksForEverySizeSwitchedOnInOrderAndHeadlessSkipsThem) {
    taker->iPhone_65 = taker->iPad = taker->custom = true;
    taker->size = Vector2(640.9f, 480.2f);
    ReleaseTab();
    const auto skipped = [&] {
        std::vector<std::string> out;
        for (const std::string& m : world.logs().Messages())
            if (m.find("screenshot skipped") != std::string::npos) out.push_back(m);
        return out;
    }();
    // Fatal on purpose: the lines below index three entries.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0], "ScreenShotTaker: iPhone6.5: no window to render in; screenshot skipped");
    EXPECT_EQ(skipped[1], "ScreenShotTaker: iPad: no window to render in; screenshot skipped");
    EXPECT_EQ(skipped[2], "ScreenShotTaker: custom: no window to render in; screenshot skipped");
    EXPECT_FALSE(std::filesystem::exists(taker->path)) << "nothing written, no folder made";
    EXPECT_EQ(world.logs().CountContaining("Took screenshot to: "), 0);
}

TEST_F(ScreenShotTakerTest, FilesAreNamedByFolderLocalTimeSizeNameAndPixels) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2 is March. mktime reads the fields as
    // local time, and -1 lets it work out daylight saving, so the expected name holds in any time
    // zone.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    taker->path = "Shots/store";
    EXPECT_EQ(taker->ScreenShotName("iPhone5.5", 1242, 2208, when),
              "Shots/store/2024-03-07_09-05-03_iPhone5.5_screen_1242x2208.png");
}

TEST_F(ScreenShotTakerTest, SizesThatCannotBeRenderedAreRefusedBeforeAnyCast) {
    taker->custom = true;
    // Not a number, infinite, below one pixel, negative, and far beyond the range of int.
    // Converting most of these to an integer is undefined in C++, so the range has to be checked
    // while the size is still a float.
    for (Vector2 bad : {Vector2(NAN, 100), Vector2(100, INFINITY), Vector2(0.5f, 100), Vector2(-20, 100),
                        Vector2(100, 1e12f)}) {
        world.logs().Clear();
        taker->size = bad;
        taker->GrabScreenShot();
        EXPECT_EQ(world.logs().CountContaining("custom size must be 1 to 16384 pixels a side; skipped"), 1)
            << bad.x << "," << bad.y;
    }
    world.logs().Clear();
    taker->GrabScreenShot("wide", 20000, 10, 1);
    // The last argument multiplies the size: 9000 fits by itself, but 9000 * 2 = 18000 exceeds
    // 16384.
    taker->GrabScreenShot("scaled", 9000, 10, 2);
    taker->GrabScreenShot("flat", 100, 0, 1);
    EXPECT_EQ(world.logs().CountContaining("a shot is 1 to 16384 pixels a side; skipped"), 3);
}

TEST_F(ScreenShotTakerTest, WithoutACameraNothingIsRendered) {
    // The fixture's camera exists in the same world, yet this taker does not fall back on it.
    auto* lonely = world.Create("No camera")->AddComponent<ScreenShotTaker>();
    lonely->iPad = true;
    lonely->GrabScreenShot();
    EXPECT_TRUE(world.logs().Contains("iPad: no camera to render; skipped"));
}

}  // namespace
