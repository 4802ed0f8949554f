/*
 * Feeds simulated keys and pad controls into the PlayerControls action maps and checks what their
 * actions report. Each test enables the map it reads, changes a headless device, then steps the
 * world before looking at action values or recorded callbacks. The mouse map is also checked
 * through a callback object, whose list of strings fixes the order of phases and shows which
 * object received them.
 */
#include <gtest/gtest.h>

#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/PlayerControls.h"

using namespace Engine;

namespace {
class PlayerControlsTest : public Testing::WorldTest {
protected:
    // Built anew for each test after the world in the base class, and destroyed before it.
    PlayerControls controls;
};

struct MouseCalls : PlayerControls::IMouseGameplayActions {
    std::vector<std::string> calls;
    // Stores the action name and its phase, such as "Back started". Whatever is neither started
    // nor performed is written as canceled.
    void Note(const char* what, PlayerControls::CallbackContext& c) {
        calls.push_back(std::string(what) + (c.started() ? " started" : c.performed() ? " performed" : " canceled"));
    }
    void OnConfirm(PlayerControls::CallbackContext& c) override { Note("Confirm", c); }
    void OnRetry(PlayerControls::CallbackContext& c) override { Note("Retry", c); }
    void OnBack(PlayerControls::CallbackContext& c) override { Note("Back", c); }
    void OnRotate(PlayerControls::CallbackContext& c) override { Note("Rotate", c); }
    void OnCycle(PlayerControls::CallbackContext& c) override { Note("Cycle", c); }
    void OnInteractive1(PlayerControls::CallbackContext& c) override { Note("Interactive1", c); }
    void OnInteractive2(PlayerControls::CallbackContext& c) override { Note("Interactive2", c); }
    void OnSettings(PlayerControls::CallbackContext& c) override { Note("Settings", c); }
    void OnCursor(PlayerControls::CallbackContext& c) override { Note("Cursor", c); }
    void OnUp(PlayerControls::CallbackContext& c) override { Note("Up", c); }
    void OnDown(PlayerControls::CallbackContext& c) override { Note("Down", c); }
    void OnLeft(PlayerControls::CallbackContext& c) override { Note("Left", c); }
    void OnRight(PlayerControls::CallbackContext& c) override { Note("Right", c); }
};
}  // namespace

TEST_F(PlayerControlsTest, BothMapsAreBuiltInStoredOrder) {
    EXPECT_EQ(controls.asset()->name(), "PlayerControls");
    ASSERT_EQ(controls.asset()->actionMaps().size(), 2u);
    EXPECT_EQ(controls.Gameplay().Get()->actions().size(), 11u);
    EXPECT_EQ(controls.Gameplay().Get()->bindings().size(), 26u);
    EXPECT_EQ(controls.MouseGameplay().Get()->actions().size(), 13u);
    EXPECT_EQ(controls.MouseGameplay().Get()->bindings().size(), 13u);
    EXPECT_TRUE(controls.controlSchemes().empty());
    EXPECT_EQ(controls.Gameplay().LeftStick()->bindings()[0].processors, "StickDeadzone");
    EXPECT_EQ(controls.FindAction("MouseGameplay/Cursor"), controls.MouseGameplay().Cursor());
    EXPECT_TRUE(controls.Contains(controls.Gameplay().Settings()));
    // The asset-wide list joins both maps: 11 gameplay actions plus 13 mouse actions make 24.
    EXPECT_EQ(controls.Actions().size(), 24u);
}

TEST_F(PlayerControlsTest, GamepadAxesFromStickAndDpad) {
    controls.Gameplay().Enable();
    auto g = controls.Gameplay();
    HeadlessInput::PadButton(GamepadButton::DpadRight, true);
    HeadlessInput::PadButton(GamepadButton::DpadUp, true);
    world.Step();
    EXPECT_FLOAT_EQ(g.Horizontal()->ReadValue<float>(), 1.0f);
    EXPECT_FLOAT_EQ(g.Vertical()->ReadValue<float>(), 1.0f);
    // Right and up together would be (1, 1), of length 1.414. The stick action scales that to
    // length 1, so x is 1 / 1.414 = 0.7071, while the separate axes above still read a full 1.
    EXPECT_NEAR(g.LeftStick()->ReadValue<Vector2>().x, 0.70710677f, 1e-5f);
    // The pad directions are let go first, so that the readings below can come from the sticks
    // alone.
    HeadlessInput::PadButton(GamepadButton::DpadRight, false);
    HeadlessInput::PadButton(GamepadButton::DpadUp, false);
    HeadlessInput::Stick(false, {0.6f, 0});
    HeadlessInput::Stick(true, {0, -0.3f});
    world.Step();
    EXPECT_GT(g.Horizontal()->ReadValue<float>(), 0.0f);
    EXPECT_FLOAT_EQ(g.RightStick()->ReadValue<Vector2>().y, -0.3f) << "no dead zone on the right stick";
}

TEST_F(PlayerControlsTest, GamepadButtons) {
    auto g = controls.Gameplay();
    g.Enable();
    struct Case {
        GamepadButton button;
        InputAction* action;
    } cases[] = {
        {GamepadButton::South, g.Confirm()},        {GamepadButton::East, g.Back()},
        {GamepadButton::North, g.Retry()},          {GamepadButton::West, g.Cycle()},
        {GamepadButton::LeftShoulder, g.Interactive1()}, {GamepadButton::RightShoulder, g.Interactive2()},
        {GamepadButton::Start, g.Settings()},       {GamepadButton::Select, g.Settings()},
    };
    // Each button is released and stepped before the next case. Start and Select both drive
    // Settings, so without the release Settings would still be held when Select goes down, and
    // there would be no new press to see.
    for (const Case& c : cases) {
        HeadlessInput::PadButton(c.button, true);
        world.Step();
        EXPECT_TRUE(c.action->WasPressedThisFrame()) << c.action->name();
        HeadlessInput::PadButton(c.button, false);
        world.Step();
    }
    // Interactive2 was already tested through the right shoulder, which the loop has released, so
    // only the trigger can be holding it here.
    HeadlessInput::Trigger(true, 1.0f);
    world.Step();
    EXPECT_TRUE(g.Interactive2()->IsPressed());
}

TEST_F(PlayerControlsTest, EscapeStartsBackAndSettingsAndCallbacksAreReplaced) {
    MouseCalls first, second;
    auto m = controls.MouseGameplay();
    m.Enable();
    m.SetCallbacks(&first);
    // Setting the same object twice must not register it twice, or the list below would hold eight
    // entries instead of four.
    m.SetCallbacks(&first);
    HeadlessInput::KeyDown(KeyCode::Escape);
    world.Step();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Back started", "Back performed", "Settings started",
                                                      "Settings performed"}));
    // The callbacks are swapped while Escape is still held. The release must therefore reach only
    // the second object, which gets two cancels without ever having seen the start, and the first
    // stays at four entries.
    m.SetCallbacks(&second);
    HeadlessInput::KeyUp(KeyCode::Escape);
    world.Step();
    EXPECT_EQ(first.calls.size(), 4u);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Back canceled", "Settings canceled"}));
    // Null detaches the callbacks but leaves the map enabled: R adds nothing to the list, yet
    // Retry still reads as pressed.
    m.SetCallbacks(nullptr);
    HeadlessInput::KeyDown(KeyCode::R);
    world.Step();
    EXPECT_EQ(second.calls.size(), 2u);
    EXPECT_TRUE(m.Retry()->IsPressed());
}

// The maps are enabled when they are disposed, so the step at the end checks that an input update
// copes with their absence. The fixture still destroys the already disposed object afterwards.
TEST_F(PlayerControlsTest, Dispose) {
    controls.Enable();
    controls.Dispose();
    EXPECT_EQ(controls.asset(), nullptr);
    world.Step();
}
