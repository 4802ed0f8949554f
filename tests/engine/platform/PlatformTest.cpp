/*
 * Drives the engine's haptics and screen state without a device and reads it back. A callback that
 * collects patterns takes the place of the haptic hardware, while screen values are set and read
 * through the same class. The calls build on each other, since each starts from the state the one
 * before it left.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class PlatformTest : public Testing::WorldTest {};
}  // namespace

TEST_F(PlatformTest, HapticsRecordWhatIsFeltAndHonourTheSwitch) {
    std::vector<HapticPattern> device;
    Haptics::SetDevice([&](HapticPattern p) { device.push_back(p); });
    Haptics::LightImpact();
    Haptics::SetEnabled(false);
    // A pattern asked for while haptics are off reaches neither the device nor the played record.
    Haptics::Success();
    Haptics::SetEnabled(true);
    Haptics::SoftImpact();
    Haptics::Selection();
    // The callback refers to a local vector, so it is taken off before that vector goes away.
    Haptics::SetDevice(nullptr);
    const std::vector<HapticPattern> expected{HapticPattern::LightImpact, HapticPattern::SoftImpact,
                                              HapticPattern::Selection};
    EXPECT_EQ(Haptics::played(), expected);
    EXPECT_EQ(device, expected);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Success), 0);
}

TEST_F(PlatformTest, ScreenValuesAreSettableHeadless) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
    Screen::SetResolutions({{2560, 1440, 60}, {1280, 720, 60}});
    ASSERT_EQ(Screen::resolutions().size(), 2u);
    // The list was given largest first and comes back with the smaller size in front.
    EXPECT_EQ(Screen::resolutions()[0].width, 1280);
    EXPECT_EQ(Screen::resolutions()[0].ToString(), "1280 x 720 @ 60Hz");

    Screen::SetResolution(1280, 720, true);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(Screen::fullScreen());
    // A safe area that covered the screen keeps covering it.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1280, 720));
    Screen::SetSafeArea(Rect(0, 0, 1280, 660));
    // A width of 0 voids the whole call, including its request to leave full screen.
    Screen::SetResolution(0, 720, false);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetFullScreen(false);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea().height, 660.0f);
}
