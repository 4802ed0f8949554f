/*
 * Sets simulated devices through HeadlessInput and checks what game code then reads from
 * XPlatInput, which mode XPlatInputManager and GameManager settle in, and what receivers attached
 * to InputHandler are told. A test changes the device state first and then steps the world, since
 * it is the next frame that picks the change up. Button edges are sampled by a hook inside that
 * frame, while modes and receiver logs are read after it. The last test lets an InputScript play
 * the devices, updated once before each step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/Headless.h"
#include "engine/core/Runtime.h"
#include "engine/input/PlatformProfile.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInput.h"
#include "InputTestSupport.h"

using namespace Engine;
using B = XPlatButton;

namespace {
class FeedTest : public Testing::WorldTest {
protected:
    // What an object updating in the frame reads of the table.
    struct Seen {
        bool down = false, held = false, up = false;
    };
    // The three states are sampled inside the frame, because the table drops them again before the
    // step returns. The hook captures the local result by reference, so it has to be removed
    // before this method returns it.
    Seen Read(B b) {
        Seen s;
        int token = Runtime::AddHook(FramePhase::Async, FrameOrder::Last, [&] {
            s = {XPlatInput::GetButtonDown(b), XPlatInput::GetButton(b), XPlatInput::GetButtonUp(b)};
        });
        world.Step();
        Runtime::RemoveHook(token);
        return s;
    }
};
}  // namespace

TEST_F(FeedTest, GamepadWritesButtonsAndSwitchesToControllerMode) {
    GameManager::Instance();
    world.StepFrames(2);
    EXPECT_TRUE(XPlatInputManager::Instance()->IsInTouchMode()) << "the default profile starts in touch mode";
    HeadlessInput::PadButton(GamepadButton::South, true);
    Seen s = Read(B::Primary);
    EXPECT_TRUE(s.down && s.held && !s.up);
    world.Step();
    EXPECT_TRUE(GameManager::InControllerMode());
    s = Read(B::Primary);
    // This is the same press two frames on: the down edge belonged to the frame of the first read,
    // and only the held state is left.
    EXPECT_TRUE(!s.down && s.held);
    HeadlessInput::PadButton(GamepadButton::South, false);
    s = Read(B::Primary);
    EXPECT_TRUE(!s.held && s.up);

    // A full deflection of the stick also counts as a button, so y = -1 gives a down edge on Down.
    HeadlessInput::Stick(false, {0, -1});
    s = Read(B::Down);
    EXPECT_TRUE(s.down);
    HeadlessInput::Stick(false, {0, 0});
    world.Step();

    HeadlessInput::PointerMove({40, 50});
    HeadlessInput::MouseDown(0);
    // Mouse button 0 feeds the same Primary as the pad's South button, so callers need not know
    // the device.
    s = Read(B::Primary);
    EXPECT_TRUE(s.down);
    EXPECT_EQ(XPlatInput::MousePosition(), Vector3(40, 50, 0));
    world.Step();
    EXPECT_FALSE(GameManager::InControllerMode()) << "the mouse switches back to touch mode";
}

TEST_F(FeedTest, ConnectingAGamepadSwitchesToControllerMode) {
    auto* t = XPlatInputManager::Instance();
    GameManager::Instance();
    world.StepFrames(3);
    EXPECT_TRUE(GameManager::IsHandheldPlatform()) << "the game ships for handheld devices";
    EXPECT_TRUE(t->IsInTouchMode());
    EXPECT_FALSE(GameManager::InControllerMode());

    HeadlessInput::PadConnected(true, 0);
    world.StepFrames(2);
    EXPECT_TRUE(t->IsInControllerMode());
    EXPECT_TRUE(GameManager::InControllerMode());

    // The mouse, one finger on this profile, takes the game back; the pad still plugged in does not
    // switch again until it is used or plugged in anew.
    HeadlessInput::MouseDown(0);
    world.Step();
    HeadlessInput::MouseUp(0);
    world.StepFrames(3);
    EXPECT_FALSE(GameManager::InControllerMode());
    // Unplugging leaves the mode as it is; the new connection below, on another index, is what
    // switches.
    HeadlessInput::PadConnected(false, 0);
    world.Step();
    EXPECT_FALSE(GameManager::InControllerMode());
    HeadlessInput::PadConnected(true, 1);
    world.StepFrames(2);
    EXPECT_TRUE(GameManager::InControllerMode());
}

TEST_F(FeedTest, AGamepadPluggedInBeforeTheStartStartsInControllerMode) {
    // The pad is connected before the manager exists and before any frame has run, the reverse of
    // the order in the test above.
    HeadlessInput::PadConnected(true, 0);
    GameManager::Instance();
    world.StepFrames(3);
    EXPECT_TRUE(XPlatInputManager::Instance()->IsInControllerMode());
    EXPECT_TRUE(GameManager::InControllerMode());
}

TEST_F(FeedTest, SwitchingCanBeDisabledAndConsolesStartInControllerMode) {
    // The profile is set before the first Instance() call, so that the manager starts under it.
    Platform::SetProfile(PlatformProfile::Console);
    auto* t = XPlatInputManager::Instance();
    world.Step();
    EXPECT_TRUE(t->IsInControllerMode());
    t->DisableInputSwitching();
    HeadlessInput::MouseDown(0);
    world.StepFrames(2);
    EXPECT_TRUE(t->IsInControllerMode());
    t->EnableInputSwitching();
    // Releasing and pressing again gives the coming frame a fresh press, rather than relying on
    // the one made while switching was disabled.
    HeadlessInput::MouseUp(0);
    HeadlessInput::MouseDown(0);
    world.Step();
    EXPECT_FALSE(t->IsInControllerMode());
}

TEST_F(FeedTest, StickDirectionsReachControllerReceivers) {
    std::vector<std::string> log;
    auto* r = world.Create("c")->AddComponent<RecordingReceiver>();
    r->log = &log;
    r->tag = "c";
    Heddlow::InputHandler::AttachControllerReceiver(r, 0);
    world.Step();
    HeadlessInput::Stick(false, {1, 0});
    world.Step();
    world.Step();
    // The search needs an exact entry: the receiver's tag, then the call, whose last two arguments
    // are the stick's x and y.
    EXPECT_NE(std::find(log.begin(), log.end(), "c:Analog(8,1,0)"), log.end()) << "the left stick is the Pan direction";
}

// A scripted headless run: the script taps and drags, and its checks read what the router handed on.
TEST_F(FeedTest, ScriptedRunReachesTheRouter) {
    auto* r = world.Create("receiver")->AddComponent<RecordingReceiver>();
    r->tag = "router";
    std::vector<std::string> calls;
    r->log = &calls;
    // Each recorded call is repeated in the debug log, which is where the script's log and nolog
    // lines look.
    r->onCall = [](const std::string& call) { Debug::Log("router " + call); };
    Heddlow::InputHandler::AttachTapReceiver(r, 0);
    InputScript script(R"(
        wait 0.25
        tap 100 200
        log router TapStart(100,200)
        log router TapEnd(100,200)
        drag 10 10 110 10 0.5
        log router TapStart(10,10)
        log router TapUpdate(60,10)
        log router TapEnd(110,10)
        nolog PinchStart
    )",
                       "run.txt");
    // At most 100 steps of 0.125 s run, 12.5 simulated seconds, so a stalled script fails below
    // instead of hanging. The half-second drag spans four such steps: halfway, x is 10 + 100 / 2 =
    // 60, the point the script expects in TapUpdate.
    for (int i = 0; i < 100 && !script.finished() && !script.failed(); ++i) {
        script.Update();
        world.Step(0.125f);
    }
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.failed()) << script.failure();

    InputScript failing("tap 1 1\nlog router TapStart(2,2)", "bad.txt");
    for (int i = 0; i < 10 && !failing.failed(); ++i) {
        failing.Update();
        world.Step(0.125f);
    }
    EXPECT_EQ(failing.failure(), "bad.txt:2: no log line contains \"router TapStart(2,2)\"");
}
