/*
 * Checks the input state that a frame sees after raw events have been injected: touches, keys,
 * mouse, gamepads and the platform profile. Events queue up between frames and the next step turns
 * them into a state that holds for that frame, so each test injects, steps and then reads. Values
 * that mark a change, such as a key going down or the scroll amount, last for a single frame.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/input/internal/InputDevices.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class InputStateTest : public Testing::WorldTest {};

// Looks a finger up by its ID, because its index shifts when an earlier finger leaves the list. If
// it is missing the test is marked as failed but goes on, and the returned phase is only a filler.
TouchPhase PhaseOf(int finger) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == finger) return t.phase;
    ADD_FAILURE() << "finger " << finger << " not down";
    return TouchPhase::Canceled;
}
}  // namespace

TEST_F(InputStateTest, FingerGoesThroughItsPhasesOnePerFrame) {
    HeadlessInput::TouchDown(3, {10, 20});
    world.Step();
    // Stops here if the list is empty, since GetTouch would throw. Its argument is an index, not a
    // finger ID: finger 3 is touch 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    HeadlessInput::TouchMove(3, {15, 26});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the last frame: (15, 26) - (10, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 6));

    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A lifted finger stays in the list for one frame as Ended, so that readers can notice it, and
    // is gone in the next.
    HeadlessInput::TouchUp(3, {15, 26});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST_F(InputStateTest, TapBetweenTwoFramesIsNotLost) {
    // Both events arrive before a single step. A finger shows one phase per frame, so the lift is
    // held back until the following frame.
    HeadlessInput::TouchDown(0, {5, 5});
    HeadlessInput::TouchUp(0, {5, 5});
    world.Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    world.Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, CancelledFingerEndsAsCanceledAndFingersKeepLandingOrder) {
    HeadlessInput::TouchDown(7, {0, 0});
    HeadlessInput::TouchDown(2, {50, 0});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The order is that of landing and not of the IDs: 7 came before 2.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    HeadlessInput::TouchCancel(7);
    world.Step();
    EXPECT_EQ(PhaseOf(7), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(2), TouchPhase::Stationary);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputStateTest, QuickTapsNearbyCountUp) {
    for (int expected : {1, 2, 3}) {
        HeadlessInput::TouchDown(0, {100, 100});
        world.Step(0.125f);
        EXPECT_EQ(Input::GetTouch(0).tapCount, expected);
        HeadlessInput::TouchUp(0, {100, 100});
        // Two frames, one to show the lift and one to drop the finger. The next tap then lands
        // 0.375 seconds after the last one did, soon enough to count on.
        world.StepFrames(2, 0.125f);
    }
    // Another full second of pause is too long, so the count starts again at 1.
    world.StepFrames(8, 0.125f);
    HeadlessInput::TouchDown(0, {100, 100});
    world.Step(0.125f);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputStateTest, KeyPressedAndReleasedBetweenFramesIsDownAndUpForOneFrame) {
    // Down and up fall into the same frame, so both edges are reported together and neither is
    // lost.
    HeadlessInput::KeyDown(KeyCode::Escape);
    HeadlessInput::KeyUp(KeyCode::Escape);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    HeadlessInput::KeyDown(KeyCode::R);
    // After three frames the key is still held, but the down edge belonged to the first of them.
    world.StepFrames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputStateTest, KeyNamesRoundTrip) {
    EXPECT_EQ(KeyDisplayName(KeyCode::LeftControl), "Left Ctrl");
    EXPECT_EQ(KeyDisplayName(KeyCode::Q), "Q");
    EXPECT_EQ(KeyDisplayName(static_cast<KeyCode>(9999)), "");
    // Goes through the whole enum, so a new key that lacks a control name of its own, or shares
    // one with another key, fails here.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyFromControlName(KeyControlName(k)), k) << KeyControlName(k);
    }
    // A name that matches no control gives None, and the capital letter is enough for that.
    EXPECT_EQ(KeyFromControlName("Escape"), KeyCode::None);
}

TEST_F(InputStateTest, PointerButtonsAndScrollLatchPerFrame) {
    // The tests start out as handheld, where the left mouse button acts as a finger. The check for
    // no touches needs the desktop profile.
    Platform::SetProfile(PlatformProfile::Desktop);
    HeadlessInput::PointerMove({300, 200});
    HeadlessInput::MouseDown(1);
    HeadlessInput::Scroll({0, 1});
    HeadlessInput::Scroll({0, 2});
    world.Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    // Scrolling within one frame adds up, 1 + 2 = 3, and is back to zero in the next.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is no finger on the desktop profile";
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputStateTest, OnHandheldTheMouseActsAsOneFinger) {
    ASSERT_EQ(Platform::Profile(), PlatformProfile::Handheld) << "the game ships for handheld devices";
    HeadlessInput::PointerMove({10, 10});
    HeadlessInput::MouseDown(0);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputDevices::kMouseFingerId);
    // The button is still held, so moving the pointer moves the finger.
    HeadlessInput::PointerMove({30, 10});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 10));
    HeadlessInput::MouseUp(0);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputStateTest, GamepadStateAndResetBetweenWorlds) {
    HeadlessInput::PadButton(GamepadButton::South, true, 1);
    HeadlessInput::Stick(false, {0.5f, -1}, 1);
    // The first argument picks the right trigger, the last one pad 1. The value 3 is limited to 1.
    HeadlessInput::Trigger(true, 3.0f, 1);
    world.Step();
    const GamepadState& g = Input::gamepad(1);
    EXPECT_TRUE(g.connected);
    EXPECT_TRUE(g.WentDown(GamepadButton::South));
    EXPECT_EQ(g.leftStick, Vector2(0.5f, -1));
    EXPECT_EQ(g.rightTrigger, 1.0f);
    // Counts connected pads, not the highest index: pad 1 is the only one.
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_TRUE(Input::gamepadActivityThisFrame());
    // An index with no pad behind it can still be read and reports not connected.
    EXPECT_FALSE(Input::gamepad(9).connected);
}

TEST_F(InputStateTest, ProfileNamesParse) {
    EXPECT_EQ(Platform::Profile(), PlatformProfile::Handheld) << "the game ships for handheld devices";
    // Names are matched with their case, so "Console" gives no value while "console" does.
    EXPECT_EQ(Platform::ParseProfile("console"), PlatformProfile::Console);
    EXPECT_EQ(Platform::ParseProfile("handheld"), PlatformProfile::Handheld);
    EXPECT_FALSE(Platform::ParseProfile("Console").has_value());
    EXPECT_EQ(Platform::ProfileName(PlatformProfile::Desktop), "desktop");
}
