/*
 * Drives the input router one frame at a time and checks the exact calls its receivers get, and in
 * which order. Input comes either from simulated touches or from values written into the button
 * table during a frame's input phase. Receivers append each call to one shared log, which a test
 * takes and compares after stepping. An attached receiver first waits in a pending list and
 * becomes active in a later pass, so tests step one frame between attaching and sending input.
 * Further tests cover pinch arithmetic, fake touches, controller mode, suspension and the two hit
 * checks.
 */
#include <gtest/gtest.h>

#include "engine/testing/Headless.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/PlatformProfile.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInput.h"
#include "InputTestSupport.h"

using namespace Engine;
using Heddlow::InputHandler;
using B = XPlatButton;
using A = XPlatInputTestAccess;
using Log = std::vector<std::string>;

namespace {
class RouterTest : public Testing::WorldTest {
protected:
    // The regular feed is switched off so that the table holds only what a test writes. The switch
    // is global, so TearDown has to turn it on again for tests that run afterwards.
    void SetUp() override { XPlatInputFeed::enabled = false; }
    void TearDown() override { XPlatInputFeed::enabled = true; }

    // Every receiver made here writes to the same log under its own tag, which is how a test sees
    // the order of calls across receivers as well as within one.
    RecordingReceiver* Make(const std::string& tag) {
        auto* r = world.Create(tag)->AddComponent<RecordingReceiver>();
        r->log = &log;
        r->tag = tag;
        return r;
    }
    // Steps one frame with table writes made in its input phase.
    void Frame(std::function<void()> writes = nullptr) {
        // The hook runs at the place in the frame reserved for the game's feeds, so the router
        // sees the writes in the same step. It is removed straight after, so they happen in one
        // frame only; token 0 means there was nothing to hook.
        int token = writes ? Runtime::AddHook(FramePhase::Input, FrameOrder::GameFeeds, writes) : 0;
        world.Step(0.25f);
        if (token) Runtime::RemoveHook(token);
    }
    // Empties the log as it returns it, so each expectation covers only the calls made since the
    // previous Take.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
    Log log;
};
}  // namespace

TEST_F(RouterTest, PrioritiesAndKillAdditionalInput) {
    auto* low = Make("p0");
    auto* mid = Make("p10");
    auto* high = Make("p100");
    // Attached out of order on purpose: the calls have to follow priority, highest first, and not
    // the order of attaching.
    InputHandler::AttachTapReceiver(low, 0);
    InputHandler::AttachTapReceiver(high, 100);
    InputHandler::AttachMultiTapReceiver(mid, 10);
    InputHandler::AttachTapReceiver(mid, 10);
    high->onCall = [](const std::string& call) {
        if (call.starts_with("TapStart")) InputHandler::KillAdditionalInput();
    };
    Frame();  // merge
    HeadlessInput::TouchDown(4, {10, 20});
    Frame();
    EXPECT_EQ(Take(), (Log{"p100:TapStart(10,20)", "p10:MultiTapStart(4,10,20)"}))
        << "the kill keeps every later tap record from the call; the multi-touch step ignores it";
    HeadlessInput::TouchMove(4, {12, 20});
    Frame();
    EXPECT_EQ(Take(), (Log{"p100:TapUpdate(12,20)", "p10:TapUpdate(12,20)", "p0:TapUpdate(12,20)"}));
    Frame();
    EXPECT_TRUE(Take().empty()) << "a stationary finger makes no call";
    HeadlessInput::TouchUp(4, {12, 20});
    Frame();
    // Each step serves all its receivers before the next begins, so the multi-touch end comes last
    // although its receiver has a higher priority than p0.
    EXPECT_EQ(Take(), (Log{"p100:TapEnd(12,20)", "p10:TapEnd(12,20)", "p0:TapEnd(12,20)", "p10:MultiTapEnd(4,12,20)"}));
}

TEST_F(RouterTest, EqualPrioritiesKeepAttachOrder) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    InputHandler::AttachTapReceiver(a, 5);
    InputHandler::AttachTapReceiver(b, 5);
    Frame();
    // The third receiver arrives when the first two are already active, so the order must survive
    // a later merge as well as the first one.
    InputHandler::AttachTapReceiver(c, 5);
    Frame();
    HeadlessInput::TouchDown(0, {1, 1});
    Frame();
    EXPECT_EQ(Take(), (Log{"a:TapStart(1,1)", "b:TapStart(1,1)", "c:TapStart(1,1)"}));
}

TEST_F(RouterTest, AttachDuringAFrameJoinsFromTheNextPass) {
    auto* first = Make("first");
    auto* late = Make("late");
    InputHandler::AttachMultiTapReceiver(first, 0);
    // The new receiver has the higher priority, so were it merged during the pass it could be
    // called for this same touch.
    first->onCall = [late](const std::string&) { InputHandler::AttachMultiTapReceiver(late, 50); };
    Frame();
    HeadlessInput::TouchDown(1, {0, 0});
    Frame();
    EXPECT_EQ(Take(), Log{"first:MultiTapStart(1,0,0)"});
    // Without this, the end of the touch would attach the late receiver a second time.
    first->onCall = nullptr;
    HeadlessInput::TouchUp(1, {0, 0});
    Frame();
    EXPECT_EQ(Take(), (Log{"late:MultiTapEnd(1,0,0)", "first:MultiTapEnd(1,0,0)"}));
}

TEST_F(RouterTest, RemovalDuringAPassKeepsTheRestOfThePassAndDestroyedReceiversAreSkipped) {
    auto* state = Make("state");
    auto* doomed = Make("doomed");
    InputHandler::AttachTapReceiver(state, 10);
    InputHandler::AttachMultiTapReceiver(state, 0);
    InputHandler::AttachMultiTapReceiver(doomed, 5);
    // Ignoring the other calls leaves the touch's start untouched, so the removal happens in the
    // middle of the pass that handles its end.
    state->onCall = [state, doomed](const std::string& call) {
        if (!call.starts_with("TapEnd")) return;
        InputHandler::RemoveTapReceiver(state);
        InputHandler::RemoveMultiTapReceiver(state);
        Object::Destroy(doomed->gameObject());
    };
    Frame();
    HeadlessInput::TouchDown(2, {3, 3});
    Frame();
    Take();
    HeadlessInput::TouchUp(2, {3, 3});
    Frame();
    EXPECT_EQ(Take(), (Log{"state:TapEnd(3,3)", "state:MultiTapEnd(2,3,3)"}))
        << "the removed state hears the rest of the pass; the destroyed receiver is skipped";
    HeadlessInput::TouchDown(2, {3, 3});
    Frame();
    EXPECT_TRUE(Take().empty());
    // Of three records the two belonging to the state were removed. The destroyed receiver was
    // never detached, so its record is still in the list and is merely passed over.
    EXPECT_TRUE(InputHandler::Instance()->activeReceivers().size() == 1u);
}

TEST_F(RouterTest, DoubleAttachDeliversTwiceAndSurvivesOneRemoval) {
    auto* r = Make("r");
    InputHandler::AttachTapReceiver(r, 0);
    Frame();
    InputHandler::AttachTapReceiver(r, 0);
    InputHandler::AttachTapReceiver(r, 0);
    // There are three records now, one active and two pending. A removal takes at most one from
    // each list, so a single record is left and the next touch is reported once.
    InputHandler::RemoveTapReceiver(r);  // one active and one pending record
    Frame();
    HeadlessInput::TouchDown(0, {1, 1});
    Frame();
    EXPECT_EQ(Take(), Log{"r:TapStart(1,1)"});
    InputHandler::AttachTapReceiver(r, 0);
    Frame();
    HeadlessInput::TouchMove(0, {2, 1});
    Frame();
    EXPECT_EQ(Take(), (Log{"r:TapUpdate(2,1)", "r:TapUpdate(2,1)"}));
    // Both records are active by now and none is pending, so the same call takes away just one of
    // them.
    InputHandler::RemoveTapReceiver(r);
    HeadlessInput::TouchMove(0, {3, 1});
    Frame();
    EXPECT_EQ(Take(), Log{"r:TapUpdate(3,1)"});
}

TEST_F(RouterTest, RemovalBeforeTheRouterExistsDoesNothing) {
    auto* r = Make("r");
    InputHandler::RemovePinchReceiver(r);
    // UnsafeInstance looks the router up without creating it, so null shows that the removal did
    // not bring one into being.
    EXPECT_EQ(InputHandler::UnsafeInstance(), nullptr);
}

TEST_F(RouterTest, PinchAmountsAndDeadZone) {
    auto* r = Make("pinch");
    InputHandler::AttachPinchReceiver(r, 0);
    Frame();
    // Finger 1 moves along x from finger 0 at the origin, starting 100 px away.
    struct Step {
        float distance;
        Log expected;
    } steps[] = {
        {100, {}},                            // reference distance taken
        {150, {}},                            // d = 50 measured: exactly the dead zone
        {151, {}},                            // d = 51 measured
        {151, {"pinch:PinchStart", "pinch:PinchUpdate(1)"}},
        {160.7f, {"pinch:PinchUpdate(1)"}},   // amounts use the previous pass's d
        {90, {"pinch:PinchUpdate(10)"}},      // d = 60.7 -> trunc(10.7)
        {20, {"pinch:PinchUpdate(40)"}},      // d = -10: the dead zone is added when closing
        {20, {"pinch:PinchUpdate(-30)"}},     // d = -80
    };
    HeadlessInput::TouchDown(0, {0, 0});
    HeadlessInput::TouchDown(1, {100, 0});
    for (const Step& s : steps) {
        // In each pass d is the finger distance less the reference of 100, and the amount sent is
        // the d of the pass before, truncated and moved 50 towards zero. At 160.7 the call still
        // carries 51 - 50 = 1; at 20 it first carries -10 + 50 = 40, then -80 + 50 = -30.
        HeadlessInput::TouchMove(1, {s.distance, 0});
        Frame();
        EXPECT_EQ(Take(), s.expected) << "at " << s.distance;
    }
    HeadlessInput::TouchUp(1, {20, 0});
    Frame();  // the lifted finger still counts this frame (Ended)
    Take();
    Frame();
    EXPECT_EQ(Take(), Log{"pinch:PinchEnd(-30)"}) << "trunc(-80) + 50";
}

TEST_F(RouterTest, PinchEndUsesTruncatedDistanceThenTheDeadZone) {
    auto* r = Make("pinch");
    InputHandler::AttachPinchReceiver(r, 0);
    Frame();
    HeadlessInput::TouchDown(0, {0, 0});
    HeadlessInput::TouchDown(1, {100, 0});
    Frame();
    HeadlessInput::TouchMove(1, {170.5f, 0});
    Frame();
    // The first frame only measures d = 70.5; the second finds it beyond the dead zone, starts the
    // pinch and sends trunc(70.5) - 50 = 20.
    Frame();
    EXPECT_EQ(Take(), (Log{"pinch:PinchStart", "pinch:PinchUpdate(20)"}));
    HeadlessInput::TouchUp(1, {170.5f, 0});
    // Lifting both fingers in one frame changes nothing in the sequence: one more update, then the
    // end in the following frame.
    HeadlessInput::TouchUp(0, {0, 0});
    Frame();
    EXPECT_EQ(Take(), Log{"pinch:PinchUpdate(20)"});
    Frame();
    EXPECT_EQ(Take(), Log{"pinch:PinchEnd(20)"}) << "trunc(70.5) - 50";
}

TEST_F(RouterTest, ConsoleButtonPinchHasNoTruncationNorDeadZone) {
    Platform::SetProfile(PlatformProfile::Console);
    auto* r = Make("pinch");
    InputHandler::AttachPinchReceiver(r, 0);
    Frame();
    // The press fixes the point that distances are measured from, and starts the pinch at once
    // without waiting for any movement.
    Frame([] { A::Cursor({10, 10, 0}); A::Down(B::Pinch); });
    EXPECT_EQ(Take(), Log{"pinch:PinchStart"});
    Frame([] { A::Cursor({10, 30.5f, 0}); A::Held(B::Pinch); });
    // The cursor is 30.5 - 10 = 20.5 from the start. 50 is still subtracted, but the fraction is
    // kept and a result below 0 is sent as it is: -29.5. Later 80.25 - 50 gives 30.25.
    EXPECT_EQ(Take(), Log{"pinch:PinchUpdate(-29.5)"});
    Frame([] { A::Cursor({10, 90.25f, 0}); A::Held(B::Pinch); });
    EXPECT_EQ(Take(), Log{"pinch:PinchUpdate(30.25)"});
    // No cursor is written in this frame, and the end repeats the last amount.
    Frame([] { A::Up(B::Pinch); });
    EXPECT_EQ(Take(), Log{"pinch:PinchEnd(30.25)"});
}

TEST_F(RouterTest, FakeTouches) {
    auto* r = Make("m");
    InputHandler::AttachMultiTapReceiver(r, 0);
    Frame();
    auto older = InputHandler::AddFakeInput({1, 1});
    auto newer = InputHandler::AddFakeInput({2, 2});
    Frame();
    // Both fake touches report id 1, so a receiver can tell them apart only by position, while the
    // caller removes one through the object it was given.
    EXPECT_EQ(Take(), (Log{"m:MultiTapStart(1,2,2)", "m:MultiTapStart(1,1,1)"})) << "newest first";
    Frame();
    EXPECT_TRUE(Take().empty());
    // The end call carries the position set just before the removal, and the move gets no update
    // of its own.
    older->SetPosition({9, 9});
    InputHandler::RemoveFakeInput(older);
    Frame();
    EXPECT_EQ(Take(), Log{"m:MultiTapEnd(1,9,9)"});
    auto brief = InputHandler::AddFakeInput({5, 5});
    InputHandler::RemoveFakeInput(brief);
    Frame();
    EXPECT_EQ(Take(), Log{"m:MultiTapEnd(1,5,5)"}) << "added and removed before a pass: only its end";
}

TEST_F(RouterTest, KeyboardStepOutsideControllerMode) {
    auto* r = Make("c");
    InputHandler::AttachControllerReceiver(r, 0);
    Frame();
    // Drops what the first frame sent, since a controller receiver hears the pan axis in every
    // pass, even at rest.
    Take();
    Frame([] {
        XPlatInput::MousePosition();
        A::Direction({1, 0});
        A::Down(B::Back);
        A::Down(B::Primary);
        A::Down(B::Left);
    });
    EXPECT_EQ(Take(), (Log{"c:Analog(8,1,0)", "c:Button(1,True)"}))
        << "Pan every pass; Back in every mode; the rest only in the table's controller mode";
    Frame();
    // The direction written one frame earlier is gone: the axis is sent again, now as zero.
    EXPECT_EQ(Take(), Log{"c:Analog(8,0,0)"});
}

TEST_F(RouterTest, ControllerStepOrder) {
    auto* r = Make("c");
    auto* tap = Make("t");
    InputHandler::AttachControllerReceiver(r, 0);
    InputHandler::AttachTapReceiver(tap, 0);
    InputHandler::AttachMultiTapReceiver(tap, 0);
    GameManager::Instance();
    Frame([] { A::ControllerMode(true); });
    Frame();
    // The mode is written to the table in one frame and read through GameManager after the next.
    // Without it the order below would mean nothing, so the test stops here if it is not set.
    ASSERT_TRUE(GameManager::InControllerMode());
    Take();
    // A real touch is held down during the pass, so that the absence of tap calls below proves
    // something.
    HeadlessInput::TouchDown(0, {1, 1});
    Frame([] {
        XPlatInput::MousePosition();
        A::Direction({0, 1});
        A::Aim({-1, 0});
        // Every button goes down and up within one frame, in an order unlike the expected one, so
        // the log shows the router's own fixed order. Codes 1, 11, 12 and 7 report the press only,
        // and the presses of 13 and 14 both come before their releases.
        for (B b : {B::Down, B::Up, B::Right, B::Left, B::Settings, B::Interactive2, B::Interactive1, B::Cycle,
                    B::Retry, B::Primary, B::Back, B::Swipe, B::Pan, B::Pinch, B::Rotate}) {
            A::Down(b);
            A::Up(b);
        }
    });
    EXPECT_EQ(Take(), (Log{"c:Analog(8,0,1)", "c:Analog(10,-1,0)", "c:Button(1,True)", "c:Button(0,True)",
                           "c:Button(0,False)", "c:Button(11,True)", "c:Button(12,True)", "c:Button(13,True)",
                           "c:Button(14,True)", "c:Button(13,False)", "c:Button(14,False)", "c:Button(7,True)",
                           "c:Button(6,True)", "c:Button(6,False)", "c:Button(4,True)", "c:Button(4,False)",
                           "c:Button(3,True)", "c:Button(3,False)", "c:Button(5,True)", "c:Button(5,False)"}))
        << "no tap, pinch or multi-touch calls in controller mode";
}

TEST_F(RouterTest, PointerTapDownWinsOverUp) {
    Platform::SetProfile(PlatformProfile::Desktop);
    auto* t = Make("t");
    InputHandler::AttachTapReceiver(t, 0);
    InputHandler::AttachMultiTapReceiver(t, 0);
    Frame();
    // With press and release in the same frame only the start is reported; the end has to wait for
    // a release in a later frame.
    Frame([] { A::Cursor({4, 5, 0}); A::Down(B::Primary); A::Up(B::Primary); });
    EXPECT_EQ(Take(), (Log{"t:TapStart(4,5)", "t:MultiTapStart(0,4,5)"}));
    Frame([] { A::Held(B::Primary); });
    // Unlike a finger at rest, a held pointer sends a tap update without having moved. The
    // multi-touch receiver gets nothing for it.
    EXPECT_EQ(Take(), Log{"t:TapUpdate(4,5)"});
    Frame([] { A::Up(B::Primary); });
    EXPECT_EQ(Take(), (Log{"t:TapEnd(4,5)", "t:MultiTapEnd(0,4,5)"}));
}

TEST_F(RouterTest, HandheldPointerMakesNoTaps) {
    Platform::SetProfile(PlatformProfile::Handheld);
    auto* t = Make("t");
    InputHandler::AttachTapReceiver(t, 0);
    Frame();
    // The same press starts a tap under the desktop profile.
    Frame([] { A::Down(B::Primary); });
    EXPECT_TRUE(Take().empty());
}

TEST_F(RouterTest, SuspendIsFinal) {
    auto* t = Make("t");
    InputHandler::AttachTapReceiver(t, 0);
    InputHandler::SuspendInputs();
    Frame();
    HeadlessInput::TouchDown(0, {1, 1});
    Frame();
    EXPECT_TRUE(Take().empty());
    // Suspending also stops the merge: the receiver attached beforehand is still pending after two
    // frames.
    EXPECT_EQ(InputHandler::Instance()->pendingReceivers().size(), 1u);
}

namespace {
// Returns the same hits wherever the pointer is, and adds them to the list without clearing what
// is already there.
struct FixedRaycaster : UIRaycaster {
    std::vector<RaycastResult> hits;
    void Raycast(const PointerEventData&, std::vector<RaycastResult>& out) override {
        out.insert(out.end(), hits.begin(), hits.end());
    }
};
}  // namespace

TEST_F(RouterTest, HitCheck) {
    GameObject* front = world.Create("front");
    GameObject* back = world.Create("back");
    GameObject* other = world.Create("other");
    EXPECT_FALSE(InputHandler::HitCheck({1, 1}, front)) << "no event system";

    world.Create("events")->AddComponent<EventSystem>();
    FixedRaycaster raycaster;
    // The object that counts as in front is listed second, so the order found in the log comes
    // from sorting and not from this list.
    raycaster.hits = {{Ref<GameObject>(back), 0, 0}, {Ref<GameObject>(front), 1, 0}};
    EventSystem::RegisterRaycaster(&raycaster);
    EXPECT_TRUE(InputHandler::HitCheck({1, 1}, front));
    EXPECT_TRUE(InputHandler::HitCheck({1, 1}, back, true));
    EXPECT_FALSE(InputHandler::HitCheck({1, 1}, other));
    // The raycaster is a local registered by address, so it has to be taken out before the test
    // returns.
    EventSystem::UnregisterRaycaster(&raycaster);
    EXPECT_EQ(world.logs().Count("hit: 2 looking for: back"), 1);
    EXPECT_EQ(world.logs().Messages()[world.logs().Messages().size() - 2], "front") << "hits logged front first";
}

TEST_F(RouterTest, ScreenSpaceHitCheck) {
    auto project = [](const Vector3& p) { return Vector3(p.x * 100, p.y * 100, p.z); };
    Bounds box(Vector3(1, 1, 0), Vector3(2, 2, 2));
    // Projected corners (0,0,-1) and (200,200,1): reach is half of sqrt(200^2+200^2+2^2).
    EXPECT_TRUE(InputHandler::ScreenSpaceHitCheck(box, project, {100, 100}));
    // The reach is about 141.4 pixels around the projected centre (100, 100), so 141 away hits and
    // 142 misses. It is a radius and not the box itself: this point lies beyond the projected edge
    // at 200.
    EXPECT_TRUE(InputHandler::ScreenSpaceHitCheck(box, project, {100, 241}));
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(box, project, {100, 242}));
    // An object without bounds to project gives a plain false and a log message.
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(world.Create("plain"), {0, 0}));
    EXPECT_EQ(world.logs().Count("trying to check for object with no collider or renderer"), 1);
}
