// SDL events as the engine's input sees them: synthetic events pushed through SDL's own queue,
// a virtual controller plugged in and out, no window needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/input/internal/InputDevices.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Events pushed into SDL's queue, or state set on a virtual controller, reach the engine when
// Frame pumps SDL and then steps the world once. The tests read the result back through Input, so
// a press shows as newly down in one frame and as merely held in the next. SetUp starts SDL's
// events before SdlInput, and TearDown stops them in the opposite order. The controller tests skip
// themselves where SDL can't attach a virtual joystick.
class SdlInputTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        // The last argument overwrites a driver already set in the environment, so the run needs
        // no display. It has to come before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(Sdl::SdlInput::Start(nullptr));
    }
    void TearDown() override {
        Sdl::SdlInput::Stop();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // This frame sees what was pushed before it.
    void Frame() {
        Sdl::PumpEvents();
        world.Step(0.125f);
    }
    // SDL copies the event into its queue, so a local is enough. A result of 1 means queued; 0
    // means filtered out and a negative value an error. A failed assertion leaves only Push, and
    // the calling test goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(SdlInputTest, MouseYIsFlippedToBottomLeftAndButtonsAndWheelArrive) {
    Screen::SetSize(800, 600);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 150;
    Push(e);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 120;
    down.button.y = 50;
    Push(down);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // A real wheel event carries both the fractional and the whole step, so both are filled.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.y = 2;
    Push(wheel);
    Frame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 120.0f);
    // The press came after the motion, so its position wins: 600 - 50 = 550. The motion alone
    // would have given 450, and an unflipped y 50.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 550.0f);
    // SDL numbers the right button 3, while Input counts left as 0 and right as 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);

    // Mouse events SDL makes up from touches are not a second pointer.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    Push(synthetic);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // No release was pushed, so the right button stays held from the frame before.
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(SdlInputTest, KeysMapByScancodeIgnoreRepeatsAndHaveNames) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(e);
    e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    Push(e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));

    // The copy still holds left Control's scancode from the second press, so Escape is put back
    // before it is marked as a repeat.
    SDL_Event repeat = e;
    repeat.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    repeat.key.repeat = 1;
    Push(repeat);
    Frame();
    // A repeat taken for a fresh press would make this true again; the key must only stay held.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(up);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    // The pairs take both ends of the letters and digits. SDL orders its digit scancodes 1 to 9
    // and then 0, so 0 can't be reached by counting up from a first digit. Caps Lock stands for
    // keys without a mapping, which give None.
    struct Case {
        int scancode;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
                 {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
                 {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_RALT, KeyCode::RightAlt},
                 {SDL_SCANCODE_GRAVE, KeyCode::BackQuote}, {SDL_SCANCODE_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(Sdl::SdlInput::KeyFromScancode(c.scancode), c.key) << c.scancode;
    EXPECT_EQ(Sdl::SdlInput::KeyName(KeyCode::Escape), "Escape");
    EXPECT_EQ(Sdl::SdlInput::KeyName(KeyCode::A), "A");
}

TEST_F(SdlInputTest, FingersBecomePixelTouchesWithSmallIds) {
    Screen::SetSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 987654321;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.2f;
    Push(e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    // The mouse has a finger id of its own when it acts as a touch, so a real finger must not be
    // given the same one.
    EXPECT_NE(t.fingerId, InputDevices::kMouseFingerId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // SDL gives finger positions as fractions from the top-left: 0.25 * 1000 = 250 across, and (1
    // - 0.2) * 500 = 400 up from the bottom.
    EXPECT_NEAR(t.position.x, 250.0f, 0.01f);
    EXPECT_NEAR(t.position.y, 400.0f, 0.01f);

    e.type = SDL_FINGERUP;
    Push(e);
    Frame();
    // A lifted finger is still listed in the frame that ends it, so that its Ended phase can be
    // seen.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, HandheldMouseActsAsOneFinger) {
    Platform::SetProfile(PlatformProfile::Handheld);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputDevices::kMouseFingerId);
    // This test sets no screen size, so the flipped y is worked out from the current height.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(Screen::height() - 20));
}

TEST_F(SdlInputTest, VirtualControllerPlugsInMovesAndUnplugs) {
    // Using SDL's full axis and button counts lets the SDL_CONTROLLER constants below serve
    // directly as joystick indices. The result is a device index, negative on failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    Frame();
    ASSERT_TRUE(Input::gamepad(0).connected);
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the input opened the device during Frame.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(Sdl::SdlInput::PadOf(SDL_JoystickInstanceID(joystick)), 0);

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Frame();
    const GamepadState& pad = Input::gamepad(0);
    // 16384 of 32767 is just over 0.5, hence a tolerance instead of an exact match.
    EXPECT_NEAR(pad.leftStick.x, 0.5f, 0.01f);
    EXPECT_NEAR(pad.leftStick.y, 1.0f, 0.01f);
    EXPECT_NEAR(pad.rightTrigger, 1.0f, 0.01f);
    EXPECT_TRUE(pad.WentDown(GamepadButton::South));
    EXPECT_TRUE(pad.IsHeld(GamepadButton::Select));
    EXPECT_EQ(pad.dpad(), Vector2(-1, 0));
    EXPECT_FALSE(pad.IsHeld(GamepadButton::Start));

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frame();
    EXPECT_FALSE(Input::gamepad(0).connected);
    EXPECT_EQ(Sdl::SdlInput::PadOf(SDL_JoystickInstanceID(joystick)), -1);
}

}  // namespace

namespace {

// The rumble callback writes here through the descriptor's userdata pointer, so the log has to
// outlive the attached device.
struct RumbleLog {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(userdata);
    ++log->calls;
    log->low = low;
    log->high = high;
    // Zero tells SDL that the rumble succeeded.
    return 0;
}

TEST_F(SdlInputTest, HapticPatternsRumbleTheLastUsedController) {
    EXPECT_FALSE(Sdl::SdlInput::Rumble(1.0f, 1.0f, 50));  // nothing plugged in
    RumbleLog log;
    SDL_VirtualJoystickDesc desc{};
    // SDL checks this version and refuses a descriptor without it.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = &log;
    desc.Rumble = &RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    Frame();
    ASSERT_TRUE(Input::gamepad(0).connected);

    Sdl::SdlInput::PlayPattern(HapticPattern::Success);
    // The pattern has to reach the device within the call itself, since no frame runs in between.
    EXPECT_EQ(log.calls, 1);
    EXPECT_GT(log.low, 0);
    EXPECT_GT(log.high, log.low);
    ASSERT_TRUE(Sdl::SdlInput::Rumble(2.0f, -1.0f, 10));  // strengths are clamped
    // 2.0 is cut to 1.0, the full 16-bit strength, and -1.0 is raised to 0.
    EXPECT_EQ(log.low, 65535);
    EXPECT_EQ(log.high, 0);
    SDL_JoystickDetachVirtual(index);
    // One more frame lets the input take in the removal while it is still running.
    Frame();
}

}  // namespace
