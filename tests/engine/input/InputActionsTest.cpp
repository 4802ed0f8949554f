/*
 * Feeds simulated keys, sticks, triggers and pointer moves into actions parsed from JSON and
 * checks the values, phases and callbacks that come out. Input is injected first and takes effect
 * when the world steps a frame, and an action must be enabled before it reacts. Most tests share
 * one asset text, parsed anew for each test; some record the callbacks as lines of text and
 * compare the whole list, so an extra or missing callback fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessInput.h"
#include "engine/core/Text.h"
#include "engine/input/InputActions.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
// A composite is a head entry followed by its parts, and each of these counts as a binding of its
// own. The lookup test relies on the number and order of the entries, so adding or moving one
// changes its expected results.
const char* kAsset = R"({
  "name": "Test",
  "maps": [{
    "name": "Play", "id": "m1",
    "actions": [
      {"name": "Horizontal", "type": "Value", "id": "a1", "expectedControlType": "Axis"},
      {"name": "Move", "type": "Value", "id": "a2", "expectedControlType": "Stick"},
      {"name": "Confirm", "type": "Button", "id": "a3", "expectedControlType": "Button"},
      {"name": "Cursor", "type": "Value", "id": "a4", "expectedControlType": "Vector2"},
      {"name": "Shoulder", "type": "Button", "id": "a5", "expectedControlType": "Button"}
    ],
    "bindings": [
      {"path": "<Gamepad>/leftStick/x", "action": "Horizontal"},
      {"name": "DPad", "path": "1DAxis", "action": "Horizontal", "isComposite": true},
      {"name": "negative", "path": "<Gamepad>/dpad/left", "action": "Horizontal", "isPartOfComposite": true},
      {"name": "positive", "path": "<Gamepad>/dpad/right", "action": "Horizontal", "isPartOfComposite": true},
      {"path": "<Gamepad>/leftStick", "processors": "StickDeadzone", "action": "Move"},
      {"name": "DPad", "path": "2DVector", "action": "Move", "isComposite": true},
      {"name": "up", "path": "<Gamepad>/dpad/up", "action": "Move", "isPartOfComposite": true},
      {"name": "down", "path": "<Gamepad>/dpad/down", "action": "Move", "isPartOfComposite": true},
      {"name": "left", "path": "<Gamepad>/dpad/left", "action": "Move", "isPartOfComposite": true},
      {"name": "right", "path": "<Gamepad>/dpad/right", "action": "Move", "isPartOfComposite": true},
      {"path": "<Gamepad>/buttonSouth", "action": "Confirm"},
      {"path": "<Keyboard>/enter", "action": "Confirm"},
      {"path": "<Mouse>/leftButton", "action": "Confirm"},
      {"path": "<Mouse>/position", "action": "Cursor"},
      {"path": "<Gamepad>/leftTrigger", "action": "Shoulder"}
    ]
  }]
})";

// Each test gets a freshly parsed asset, so enabled actions and added callbacks do not carry over
// through it. The map pointer is looked up in that asset and is meant to be used only while the
// asset exists.
class InputActionsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        asset = InputActionAsset::FromJson(kAsset);
        map = asset->FindActionMap("Play", true);
    }
    // Writes one line per callback. The callbacks hold log by reference, so it must still exist
    // whenever the action fires.
    void Listen(InputAction* a, std::vector<std::string>& log) {
        // Reading as Vector2 and logging x serves buttons and pointers alike: a pressed button
        // logs 1, a pointer at (10, 20) logs 10.
        a->started.Add([&log](InputCallbackContext& c) { log.push_back("started " + ToString(c.ReadValue<Vector2>().x)); });
        a->performed.Add([&log](InputCallbackContext& c) { log.push_back("performed " + ToString(c.ReadValue<Vector2>().x)); });
        a->canceled.Add([&log](InputCallbackContext&) { log.push_back("canceled"); });
    }
    std::unique_ptr<InputActionAsset> asset;
    InputActionMap* map = nullptr;
};
}  // namespace

TEST_F(InputActionsTest, OneDimensionalAxisTakesTheBindingActuatedMost) {
    // The asset spells it "Horizontal"; the lookup ignores case.
    InputAction* h = map->FindAction("horizontal", true);
    h->Enable();
    // Count stands for "no d-pad button". The bindings compete and are not added: stick 0.4 with
    // d-pad left gives -1, the larger in size, not -0.6. In the last row the stick's y of 0.9
    // plays no part, since the binding reads x alone.
    struct Case {
        Vector2 stick;
        GamepadButton dpad;
        float expected;
    } cases[] = {
        {{0, 0}, GamepadButton::DpadRight, 1.0f},
        {{0, 0}, GamepadButton::DpadLeft, -1.0f},
        {{0.4f, 0}, GamepadButton::Count, 0.4f},
        {{0.4f, 0}, GamepadButton::DpadLeft, -1.0f},
        {{-0.2f, 0.9f}, GamepadButton::Count, -0.2f},
    };
    for (const Case& c : cases) {
        HeadlessInput::Stick(false, c.stick);
        if (c.dpad != GamepadButton::Count) HeadlessInput::PadButton(c.dpad, true);
        world.Step();
        EXPECT_FLOAT_EQ(h->ReadValue<float>(), c.expected);
        // Releases the button so that the next row starts without it; otherwise its full
        // deflection would outweigh that row's stick.
        if (c.dpad != GamepadButton::Count) HeadlessInput::PadButton(c.dpad, false);
    }
}

TEST_F(InputActionsTest, StickDeadZoneAndDigitalVectorComposite) {
    InputAction* move = map->FindAction("Move", true);
    move->Enable();
    HeadlessInput::Stick(false, {0.1f, 0});
    world.Step();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2::zero) << "inside the dead zone";
    EXPECT_EQ(move->phase(), InputActionPhase::Waiting);

    // The range past the dead zone is rescaled and not merely cut off: 0.525 reads as 0.5.
    HeadlessInput::Stick(false, {0.525f, 0});
    world.Step();
    EXPECT_NEAR(move->ReadValue<Vector2>().x, 0.5f, 1e-5f);

    HeadlessInput::Stick(false, {0, 1});
    world.Step();
    EXPECT_NEAR(move->ReadValue<Vector2>().y, 1.0f, 1e-5f) << "past the outer limit reads 1";

    // The stick is centred so that the d-pad composite is the binding that decides the value.
    HeadlessInput::Stick(false, {0, 0});
    HeadlessInput::PadButton(GamepadButton::DpadUp, true);
    HeadlessInput::PadButton(GamepadButton::DpadRight, true);
    world.Step();
    // Up and right together make (1, 1), which is scaled to length 1: 1 / sqrt(2) = 0.7071 on each
    // axis.
    EXPECT_NEAR(move->ReadValue<Vector2>().x, 0.70710677f, 1e-5f);
    EXPECT_NEAR(move->ReadValue<Vector2>().y, 0.70710677f, 1e-5f);
}

TEST_F(InputActionsTest, ButtonPhasesFromAnyBinding) {
    InputAction* confirm = map->FindAction("Confirm", true);
    std::vector<std::string> log;
    Listen(confirm, log);
    confirm->Enable();
    HeadlessInput::KeyDown(KeyCode::Return);
    world.Step();
    EXPECT_TRUE(confirm->WasPressedThisFrame());
    HeadlessInput::MouseDown(0);
    world.Step();  // a second control on an already pressed action changes nothing
    // The mouse button still holds the action, so letting go of the key does not cancel it; only
    // the last release does.
    HeadlessInput::KeyUp(KeyCode::Return);
    world.Step();
    HeadlessInput::MouseUp(0);
    world.Step();
    EXPECT_TRUE(confirm->WasReleasedThisFrame());
    EXPECT_EQ(log, (std::vector<std::string>{"started 1", "performed 1", "canceled"}));
}

TEST_F(InputActionsTest, AnalogTriggerPressesPastHalf) {
    InputAction* shoulder = map->FindAction("Shoulder", true);
    shoulder->Enable();
    // The two values lie on either side of the press point: 0.4 is not yet a press, 0.6 is.
    HeadlessInput::Trigger(false, 0.4f);
    world.Step();
    EXPECT_FALSE(shoulder->IsPressed());
    HeadlessInput::Trigger(false, 0.6f);
    world.Step();
    EXPECT_TRUE(shoulder->triggered());
}

TEST_F(InputActionsTest, ValueActionPerformsOnEveryChangeAndChecksItsInitialState) {
    // The pointer moves before the action is enabled and not again until after two more frames, so
    // "started 10" can only come from the state found on enabling.
    HeadlessInput::PointerMove({10, 20});
    world.Step();
    InputAction* cursor = map->FindAction("Cursor", true);
    std::vector<std::string> log;
    Listen(cursor, log);
    cursor->Enable();
    world.Step();
    // A frame without a change adds no line, which is why "performed 10" is expected just once.
    world.Step();
    HeadlessInput::PointerMove({11, 20});
    world.Step();
    // (0, 0) is the resting value, so going there cancels the action instead of performing it once
    // more.
    HeadlessInput::PointerMove({0, 0});
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"started 10", "performed 10", "performed 11", "canceled"}));
}

TEST_F(InputActionsTest, ButtonHeldWhenEnabledWaitsForItsRelease) {
    // Unlike the value action above, a button already down when its action is enabled does not
    // count as a press. It has to be released and pressed again.
    HeadlessInput::PadButton(GamepadButton::South, true);
    world.Step();
    InputAction* confirm = map->FindAction("Confirm", true);
    std::vector<std::string> log;
    Listen(confirm, log);
    confirm->Enable();
    world.StepFrames(2);
    EXPECT_TRUE(log.empty());
    // Release and new press each get a frame of their own, so the action sees two separate
    // changes.
    HeadlessInput::PadButton(GamepadButton::South, false);
    world.Step();
    HeadlessInput::PadButton(GamepadButton::South, true);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"started 1", "performed 1"}));
}

TEST_F(InputActionsTest, DisableCancelsAndDestroyingAnotherAssetInACallbackIsSafe) {
    InputAction* confirm = map->FindAction("Confirm", true);
    std::vector<std::string> log;
    Listen(confirm, log);
    map->Enable();
    EXPECT_TRUE(map->enabled());
    HeadlessInput::KeyDown(KeyCode::Return);
    world.Step();
    map->Disable();
    // No frame is stepped after Disable, so the cancel must be raised within that call.
    EXPECT_EQ(log.back(), "canceled");
    EXPECT_EQ(confirm->phase(), InputActionPhase::Disabled);

    // A second asset enabled after this one is evaluated after it in the same frame.
    auto other = InputActionAsset::FromJson(kAsset);
    map->Enable();
    other->Enable();
    // The key was still held when both maps were enabled. Letting it go for a frame makes the next
    // KeyDown count as a new press.
    HeadlessInput::KeyUp(KeyCode::Return);
    world.Step();
    // The first asset's callback destroys the second one while the frame's actions are still being
    // evaluated. Evaluation must notice that the second is gone before it gets to it, and the
    // extra step at the end checks that later frames cope as well.
    confirm->performed.Add([&other](InputCallbackContext&) { other.reset(); });
    HeadlessInput::KeyDown(KeyCode::Return);
    world.Step();
    EXPECT_EQ(other, nullptr);
    world.Step();
}

TEST_F(InputActionsTest, LookupsAndErrors) {
    // An action can be found by "Map/Action" or by its id, as with "a4" for Cursor. An unknown
    // name gives null, or throws when the second argument is true.
    EXPECT_EQ(asset->FindAction("Play/Confirm"), map->FindAction("Confirm"));
    EXPECT_EQ(asset->FindAction("a4"), map->FindAction("Cursor"));
    EXPECT_TRUE(asset->Contains(map->FindAction("Cursor")));
    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    EXPECT_THROW(asset->FindAction("Nope", true), ArgumentException);
    EXPECT_THROW(asset->FindActionMap("Other", true), ArgumentException);
    // Stick x, the composite head and its two parts make four.
    EXPECT_EQ(map->FindAction("Horizontal")->bindings().size(), 4u);
    EXPECT_EQ(asset->AllActions().size(), 5u);
    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "<Keyboard>/enter";
    // Only the path is set, so the mask matches on that alone. The result is the place in the
    // map's list counted from 0, heads and parts included, not the place among Confirm's own three
    // bindings.
    EXPECT_EQ(asset->FindBinding(mask, found), 11);
    EXPECT_EQ(found, map->FindAction("Confirm"));
    EXPECT_THROW(InputActionAsset::FromJson("{"), ArgumentException);
    // Valid JSON with an unknown action type is refused just like broken JSON, while a file that
    // can't be found raises a different exception.
    EXPECT_THROW(InputActionAsset::FromJson(R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Tap"}]}]})"),
                 ArgumentException);
    EXPECT_THROW(InputActionAsset::Load("input/missing.json"), IOException);
}

TEST_F(InputActionsTest, BindingMaskLimitsBindingsToItsGroup) {
    auto masked = InputActionAsset::FromJson(R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button"}],
        "bindings":[{"path":"<Keyboard>/a","action":"A","groups":"Keys"},{"path":"<Keyboard>/b","action":"A"}]}]})");
    // The mask is in place before the action is enabled. The binding for B has no group and is
    // therefore left out; the one for A names "Keys" and stays.
    masked->bindingMask = "Keys";
    InputAction* a = masked->FindAction("A", true);
    a->Enable();
    HeadlessInput::KeyDown(KeyCode::B);
    world.Step();
    EXPECT_FALSE(a->IsPressed());
    HeadlessInput::KeyDown(KeyCode::A);
    world.Step();
    EXPECT_TRUE(a->IsPressed());
}

TEST_F(InputActionsTest, LoadsFromContent) {
    // Writes the shared text into the test world's content and loads it back by the same relative
    // path.
    world.WriteContent("input/test.inputactions.json", kAsset);
    auto loaded = InputActionAsset::Load("input/test.inputactions.json");
    EXPECT_EQ(loaded->name(), "Test");
    EXPECT_NE(loaded->FindAction("Play/Move"), nullptr);
}
