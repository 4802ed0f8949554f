/*
 * Checks the input table behind XPlatInput with the device feed switched off, so that the tests
 * alone write it. They write through XPlatInputTestAccess in a frame's input phase and read back
 * through XPlatInput, XPlatInputManager or GameManager. Button states and directions last for one
 * frame and are read inside it, in the same hook or in a later one; positions, times and modes are
 * read after the step. A few tests need no table at all and check the platform flags and screen
 * conversions.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInput.h"
#include "InputTestSupport.h"

using namespace Engine;
using B = XPlatButton;
using A = XPlatInputTestAccess;

namespace {
// The table alone, with no device back end writing it.
class XPlatTableTest : public Testing::WorldTest {
protected:
    void SetUp() override { XPlatInputFeed::enabled = false; }
    // The switch is static and outlives the test, so it must be restored, or later tests in the
    // same process would run without device input.
    void TearDown() override { XPlatInputFeed::enabled = true; }
    // Runs fn in the next frame's input phase, before any object's update.
    void InInputPhase(std::function<void()> fn) {
        // Each call is one frame of 0.25 s, so the times recorded by successive calls are 0.25,
        // 0.5, 0.75 and so on. The hook is removed after that frame, which lets fn capture the
        // caller's locals by reference.
        int token = Runtime::AddHook(FramePhase::Input, FrameOrder::GameFeeds, fn);
        world.Step(0.25f);
        Runtime::RemoveHook(token);
    }
};
}  // namespace

TEST_F(XPlatTableTest, HandheldWithoutBackEndStaysAtRest) {
    Platform::SetProfile(PlatformProfile::Handheld);
    world.StepFrames(3);
    for (int b = 0; b <= 14; ++b) {
        EXPECT_FALSE(XPlatInput::GetButtonDown(static_cast<B>(b)));
        EXPECT_FALSE(XPlatInput::GetButton(static_cast<B>(b)));
        EXPECT_FALSE(XPlatInput::GetButtonUp(static_cast<B>(b)));
    }
    EXPECT_EQ(XPlatInput::MousePosition(), Vector3());
    EXPECT_EQ(XPlatInput::Direction(), Vector2::zero);
    EXPECT_EQ(XPlatInput::AimDirection(), Vector2::zero);
    EXPECT_FALSE(XPlatInputManager::Instance()->IsInTouchMode());
    EXPECT_FALSE(XPlatInputManager::Instance()->IsInControllerMode());
    EXPECT_FALSE(GameManager::InControllerMode());
    // The platform flags follow from the profile alone, while the two modes above stay off until
    // something writes them.
    EXPECT_TRUE(GameManager::IsHandheldPlatform());
    EXPECT_TRUE(GameManager::IsMobilePlatform());
    // The 15 buttons looped over above, with down, held and up for each, make 15 * 3 = 45 entries.
    EXPECT_EQ(XPlatInputManager::Instance()->actions.size(), 45u);
}

TEST_F(XPlatTableTest, DirectionsSurviveOnlyWhenWrittenAfterTheFirstAccess) {
    XPlatInputManager::Instance();
    // What the objects updating in the frame read.
    Vector2 direction, aim;
    // This hook runs after the input phase of the same frame, so it sees what the frame's later
    // readers would see.
    int token = Runtime::AddHook(FramePhase::Async, FrameOrder::Last, [&] {
        direction = XPlatInput::Direction();
        aim = XPlatInput::AimDirection();
    });
    InInputPhase([] { A::Direction({1, 0}); });
    EXPECT_EQ(direction, Vector2::zero) << "the frame's first access zeroed it";
    InInputPhase([] {
        // The position is read only for its side effect: as the frame's first access it uses up
        // the zeroing, so the two writes after it survive.
        XPlatInput::MousePosition();
        A::Direction({1, 0});
        A::Aim({0, -1});
    });
    EXPECT_EQ(direction, Vector2(1, 0));
    EXPECT_EQ(aim, Vector2(0, -1));
    world.Step();
    EXPECT_EQ(direction, Vector2::zero) << "not written this frame";
    Runtime::RemoveHook(token);
}

TEST_F(XPlatTableTest, LateResetClearsActionsOnly) {
    XPlatInputManager::Instance();
    InInputPhase([] {
        A::Down(B::Retry, {5, 6, 0});
        A::Up(B::Retry, {7, 8, 0});
        // The cursor is written in this frame only, and the check at the end still finds it after
        // another frame.
        A::Cursor({3, 4, 0});
    });
    // Both edges of one frame are visible to the frame...
    EXPECT_FALSE(XPlatInput::GetButtonDown(B::Retry)) << "read after the frame's late reset";
    bool down = false, up = false;
    InInputPhase([&] {
        A::Down(B::Retry, {5, 6, 0});
        A::Up(B::Retry, {7, 8, 0});
        down = XPlatInput::GetButtonDown(B::Retry);
        up = XPlatInput::GetButtonUp(B::Retry);
    });
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);
    // ...and the positions, times and pointer outlive it.
    auto* t = XPlatInputManager::Instance();
    EXPECT_EQ(t->GetPositionDown(B::Retry), Vector3(5, 6, 0));
    EXPECT_EQ(t->GetPositionUp(B::Retry), Vector3(7, 8, 0));
    EXPECT_EQ(XPlatInput::MousePosition(), Vector3(3, 4, 0));
    // The second frame's input phase runs at 0.25 + 0.25 = 0.5 s, and its release replaces the
    // time of the first.
    EXPECT_FLOAT_EQ(A::UpTime(B::Retry), 0.5f);
}

TEST_F(XPlatTableTest, HeldMustBeReportedEveryFrame) {
    XPlatInputManager::Instance();
    bool held = false;
    InInputPhase([&] {
        A::Held(B::Cycle);
        held = XPlatInput::GetButton(B::Cycle);
    });
    EXPECT_TRUE(held);
    // Nothing reports the button in this frame, and the held state does not carry over by itself.
    // A back end therefore has to repeat it for as long as the button is down.
    InInputPhase([&] { held = XPlatInput::GetButton(B::Cycle); });
    EXPECT_FALSE(held);
}

TEST_F(XPlatTableTest, ButtonDownForgetsTheHeldAndUpTimes) {
    XPlatInputManager::Instance();
    // The up time goes from 0 before any press to 0.25 at the release, to -1 when the press at 0.5
    // forgets it, and to 0.75 at the next release.
    EXPECT_FLOAT_EQ(A::UpTime(B::Primary), 0.0f) << "before any press";
    InInputPhase([] { A::Up(B::Primary); A::Held(B::Primary); });
    EXPECT_FLOAT_EQ(A::UpTime(B::Primary), 0.25f);
    InInputPhase([] { A::Down(B::Primary); });
    EXPECT_FLOAT_EQ(A::UpTime(B::Primary), -1.0f);
    EXPECT_FLOAT_EQ(A::DownTime(B::Primary), 0.5f);
    auto& times = XPlatInputManager::Instance()->times;
    // The entries are erased, not set to a marker value. The down time read above is still there,
    // so it is kept under another key.
    EXPECT_EQ(times.count("Primary"), 0u);
    EXPECT_EQ(times.count("PrimaryUp"), 0u);
    InInputPhase([] { A::Up(B::Primary); });
    EXPECT_FLOAT_EQ(A::UpTime(B::Primary), 0.75f);
}

TEST_F(XPlatTableTest, ModeEvents) {
    auto* t = XPlatInputManager::Instance();
    std::vector<std::string> events;
    t->OnControllerModeChange.Add([&](bool v) { events.push_back("controller " + ToString(v)); });
    t->OnTouchModeChange.Add([&](bool v) { events.push_back("touch " + ToString(v)); });

    // Only the last value written in the frame is announced, and listeners never hear of the
    // passing True.
    InInputPhase([] { A::ControllerMode(true); A::ControllerMode(false); });
    EXPECT_EQ(events, std::vector<std::string>{"controller False"}) << "on and off in one frame: one event";

    events.clear();
    // Both modes may be raised in one frame. Each reports its own change, and raising one sends no
    // False for the other.
    InInputPhase([] { A::TouchMode(true); A::ControllerMode(true); });
    EXPECT_EQ(events, (std::vector<std::string>{"touch True", "controller True"}));

    events.clear();
    // Controller mode is still on from the block before, so writing True again changes nothing.
    InInputPhase([] { A::ControllerMode(true); });
    EXPECT_TRUE(events.empty()) << "no change, no event";

    events.clear();
    // The flag blocks switching on but not switching off. The mode is still on here, so the first
    // write brings it down with an event and the second is refused without one.
    t->enableControllerMode = false;
    InInputPhase([] { A::ControllerMode(false); });
    InInputPhase([] { A::ControllerMode(true); });
    EXPECT_EQ(events, std::vector<std::string>{"controller False"});
    EXPECT_FALSE(t->IsInControllerMode()) << "a disabled mode cannot be switched on";
}

TEST_F(XPlatTableTest, GameManagerFollowsControllerModeAndLogsChangesOnce) {
    // GameManager is created and given a frame before the first change, so that it is there to
    // hear the event.
    GameManager::Instance();
    world.Step();
    InInputPhase([] { A::ControllerMode(true); });
    EXPECT_TRUE(GameManager::InControllerMode());
    EXPECT_EQ(world.logs().Count("#InputSystem#Toggling controller mode to True"), 1);
    // The event is raised by hand with the value GameManager already has. The log count stays at
    // 1, so the line depends on a change of its own state and not on the number of events.
    XPlatInputManager::Instance()->OnControllerModeChange.Invoke(true);
    EXPECT_EQ(world.logs().Count("#InputSystem#Toggling controller mode to True"), 1);
    InInputPhase([] { A::ControllerMode(false); });
    EXPECT_FALSE(GameManager::InControllerMode());
    EXPECT_EQ(world.logs().Count("#InputSystem#Toggling controller mode to False"), 1);
}

TEST_F(XPlatTableTest, ProfilesSetThePlatformFlags) {
    struct Case {
        PlatformProfile profile;
        bool handheld, mobile, console;
    } cases[] = {
        {PlatformProfile::Desktop, false, false, false},
        {PlatformProfile::Handheld, true, true, false},
        {PlatformProfile::Console, false, false, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh runtime: the forceHandheldMode set at the end of one case would
        // otherwise make the next report a handheld platform. The profile follows the reset and
        // precedes the first GameManager query.
        Runtime::Reset();
        Platform::SetProfile(c.profile);
        EXPECT_EQ(GameManager::IsHandheldPlatform(), c.handheld);
        EXPECT_EQ(GameManager::InTouchMode(), c.handheld);
        EXPECT_EQ(GameManager::IsMobilePlatform(), c.mobile);
        EXPECT_EQ(GameManager::IsConsolePlatform(), c.console);
        GameManager::Instance()->forceHandheldMode = true;
        EXPECT_TRUE(GameManager::IsHandheldPlatform());
        EXPECT_EQ(GameManager::InTouchMode(), c.handheld) << "the touch flag ignores forceHandheldMode";
    }
}

TEST_F(XPlatTableTest, PixelPerMillimeter) {
    Screen::SetDpi(400);
    EXPECT_FLOAT_EQ(GameManager::PixelPerMillimeter(), 19.2f);
}

TEST_F(XPlatTableTest, DebugLogsAndUnknownButtons) {
    auto* t = XPlatInputManager::Instance();
    t->debugLogging = true;
    InInputPhase([] {
        A::Down(B::Back, {1, 2, 0});
        A::Held(B::Back, {1, 2, 0});
        A::Up(B::Back, {1, 2, 0});
    });
    // The expected text uses the vector's own formatting, so the test does not fix how a position
    // is printed. The ON line is matched without the #InputSystem# prefix that the other two
    // carry.
    std::string at = Vector3(1, 2, 0).ToString();
    EXPECT_EQ(world.logs().Count("#InputSystem#Back DOWN " + at), 1);
    EXPECT_EQ(world.logs().Count("Back ON " + at), 1);
    EXPECT_EQ(world.logs().Count("#InputSystem#Back UP " + at), 1);

    int before = world.logs().CountContaining("not a known button");
    // Valid buttons run from 0 to 14, so 15 and the -1 used below lie just outside either end.
    auto bad = static_cast<B>(15);
    EXPECT_FALSE(t->IsButtonDown(bad));
    EXPECT_EQ(t->GetPosition(bad), Vector3());
    A::Down(bad);
    EXPECT_FLOAT_EQ(A::DownTime(static_cast<B>(-1)), -1.0f);
    // Each of the four calls logs one line. The reads answer with resting values, false, a zero
    // vector and -1, and the write adds no entry, so the table keeps its 45.
    EXPECT_EQ(world.logs().CountContaining("not a known button"), before + 4);
    EXPECT_EQ(t->actions.size(), 45u);
}

TEST_F(XPlatTableTest, ViewportConversion) {
    Screen::SetSize(800, 400);
    // Each axis is divided by its own screen size, 200 / 800 and 100 / 400, and z is dropped.
    EXPECT_EQ(InputExtensions::ToViewport(Vector3(200, 100, 7)), Vector2(0.25f, 0.25f));
}
