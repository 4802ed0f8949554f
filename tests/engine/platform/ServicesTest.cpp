/*
 * Tests the services between the engine and its platform: digests, work handed to the main thread,
 * messages from native code, calls into it, and loosely typed JSON. Work and messages from another
 * thread are only queued and take effect when the world steps, so the tests join the thread, check
 * that nothing has happened yet, and then step. The bridge tests install their bridge with
 * NativeBridge::SetCurrent before they fetch current().
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class ServicesTest : public Testing::WorldTest {};

TEST(Md5Test, KnownVectorsAsHexAndBase64) {
    struct Case {
        std::string text, hex, base64;
    };
    // Hex is upper case. Base64 encodes the 16 raw digest bytes, not the hex text, which gives 24
    // characters ending in ==.
    const std::vector<Case> cases{
        {"", "D41D8CD98F00B204E9800998ECF8427E", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6", "nhB9nTcrtoJr2B01QqQZ1g=="},
        // UTF-8 bytes, as a request signature digests them.
        {"\xE4\xB8\xAD", "AED1DFBC31703955E64806B799B67645", "rtHfvDFwOVXmSAa3mbZ2RQ=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Md5::Hex(c.text), c.hex);
        EXPECT_EQ(Md5::Base64(c.text), c.base64);
    }
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
}

TEST_F(ServicesTest, DispatcherRunsStepsFromOtherThreadsOnTheMainThreadInOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread worker([&] {
        // Each step copies i, since the loop has moved on by the time it runs. The shared vector
        // needs no lock, because the steps touch it later, on the main thread.
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Enqueue([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    // With the worker finished, all the steps are queued, so the pending count is exact and the
    // empty vector shows that queueing runs nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 100u);
    world.Step(0.125f);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(ServicesTest, DispatcherDefersNestedStepsAndSurvivesThrowingOnes) {
    std::vector<std::string> ran;
    // A step queued by a running step waits for the next frame, so "nested" is absent after the
    // first Step. Otherwise a step that keeps queueing itself could hold up a frame for ever.
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("first");
        MainThreadDispatcher::Enqueue([&] { ran.push_back("nested"); });
    });
    MainThreadDispatcher::Enqueue([] { throw InvalidOperationException("step failed"); });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("after throw"); });
    world.Step(0.125f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after throw"}));
    // The exception ends only its own step: it is logged once, and the step behind it still ran in
    // the same frame.
    EXPECT_EQ(world.logs().CountContaining("step failed"), 1);
    world.Step(0.125f);
    EXPECT_EQ(ran.back(), "nested");

    // A reset drops what is still pending.
    MainThreadDispatcher::Enqueue([&] { ran.push_back("dropped"); });
    MainThreadDispatcher::Clear();
    world.Step(0.125f);
    EXPECT_EQ(ran.back(), "nested");
}

class Receiver : public Behaviour {
    ZE_OBJECT(Receiver, "Tests.Receiver", Behaviour)
public:
    std::vector<std::string> received;
    void Awake() override {
        // Messages find their handler by this string, so the tests must send exactly the same
        // spelling. The component is passed along as the owner, which ties the handler to it.
        MessageHandlers::Register(this, "recieve", [this](const std::string& text) {
            // Gives the tests a way to make a handler throw on demand.
            if (text == "boom") throw FormatException("bad message");
            received.push_back(text);
        });
    }
};

TEST_F(ServicesTest, NativeMessagesReachTheNamedObjectsHandlersOnTheMainThread) {
    GameObject* go = world.Create("Receive");
    auto* first = go->AddComponent<Receiver>();
    auto* second = go->AddComponent<Receiver>();
    world.Create("Other")->AddComponent<Receiver>();

    auto bridge = std::make_shared<RecordingNativeBridge>();
    NativeBridge::SetCurrent(bridge);
    std::thread native([&] {
        bridge->InjectMessage("Receive", "recieve", R"({"type":"2","msg":""})");
        bridge->InjectMessage("Receive", "boom-free", "unheard");
        bridge->InjectMessage("Nobody", "recieve", "lost");
    });
    native.join();
    EXPECT_TRUE(first->received.empty());
    world.Step(0.125f);
    EXPECT_EQ(first->received, (std::vector<std::string>{R"({"type":"2","msg":""})"}));
    EXPECT_EQ(second->received, first->received);
    // Here the object exists but no component on it registered the name; in the next check the
    // object itself is absent. Both end in a log entry, not an exception.
    EXPECT_EQ(world.logs().Count("SendMessage boom-free has no receiver on Receive"), 1);
    EXPECT_EQ(world.logs().Count("SendMessage: object Nobody not found"), 1);

    // A throwing handler is logged and the next component still hears the message; a destroyed
    // one no longer does.
    EXPECT_EQ(MessageHandlers::Deliver("Receive", "recieve", "boom"), 2);
    // Both receivers threw, so there are two entries, and Deliver still counted both as reached.
    EXPECT_EQ(world.logs().CountContaining("bad message"), 2);
    Object::Destroy(first);
    // The destroyed component drops out at once, with no frame in between, which leaves one
    // receiver.
    EXPECT_EQ(MessageHandlers::Deliver("Receive", "recieve", "later"), 1);
    EXPECT_EQ(second->received.back(), "later");
}

TEST_F(ServicesTest, RecordingBridgeRecordsCallsAnswersAndFails) {
    auto bridge = std::make_shared<RecordingNativeBridge>();
    NativeBridge::SetCurrent(bridge);
    NativeBridge& native = NativeBridge::current();
    bridge->SetAnswer("getVideoFlag", true);
    bridge->SetAnswer("requestChannelValue", 7);
    // Kept as a 64-bit value, because the number does not fit in 32 bits.
    bridge->SetAnswer("getNewTime", int64_t{1700000000000});
    bridge->SetFailure("broken", "no such method");

    native.Call("SendMessage", {4, std::string(R"({"postion":"bottom"})")});
    EXPECT_TRUE(native.CallBool("getVideoFlag"));
    // No answer was set for this method, so the default for the kind asked is returned: false
    // here, an empty string for CallString below.
    EXPECT_FALSE(native.CallBool("getIntersFlag"));
    EXPECT_EQ(native.CallInt("requestChannelValue"), 7);
    EXPECT_EQ(native.CallLong("getNewTime"), 1700000000000);
    EXPECT_EQ(native.CallString("unanswered"), "");
    EXPECT_THROW(native.CallBool("broken"), NativeCallException);
    // An answer of another kind than asked is a failed call, not a silent zero.
    EXPECT_THROW(native.CallInt("getVideoFlag"), NativeCallException);

    // Calls that threw are recorded too. That is also why getVideoFlag counts 2: once as a bool
    // and once as the refused int.
    ASSERT_EQ(bridge->calls().size(), 8u);
    EXPECT_EQ(bridge->calls()[0].method, "SendMessage");
    EXPECT_EQ(bridge->calls()[0].args, (NativeArgs{4, std::string(R"({"postion":"bottom"})")}));
    EXPECT_EQ(bridge->calls()[1].kind, NativeResultKind::Bool);
    EXPECT_EQ(bridge->CallCount("getVideoFlag"), 2);
    EXPECT_FALSE(native.isNative());
}

TEST_F(ServicesTest, DesktopBridgeLogsEachCallAndAnswersDefaults) {
    // With no bridge set, current() still returns one: the desktop bridge, which logs the call and
    // answers false or 0.
    NativeBridge::SetCurrent(nullptr);
    NativeBridge& native = NativeBridge::current();
    native.Call("SendMessage", {25, std::string("9_abc")});
    EXPECT_FALSE(native.CallBool("getVideoFlag"));
    EXPECT_EQ(native.CallInt("requestChannelValue"), 0);
    EXPECT_EQ(native.CallLong("getNewTime"), 0);
    // Text arguments are logged in quotes and numbers without; a call that expects no result has
    // no arrow part.
    EXPECT_EQ(world.logs().Count(R"(NativeBridge (desktop): SendMessage(25, "9_abc"))"), 1);
    EXPECT_EQ(world.logs().Count("NativeBridge (desktop): getVideoFlag() -> False"), 1);
    EXPECT_EQ(world.logs().Count("NativeBridge (desktop): getNewTime() -> 0"), 1);
}

TEST(DynamicJsonTest, ReadsLooselyTypedValuesWithDefaults) {
    auto parsed = DynamicJson::Parse(
        R"({"type":"14","code":12,"msg":{"adType":"7"},"flag":"TRUE","off":false,"big":1700000000000,"bad":"12x","none":null})");
    ASSERT_TRUE(parsed);
    const DynamicJson& j = *parsed;
    EXPECT_EQ(j.GetInt("type"), 14);
    EXPECT_EQ(j.GetInt("code"), 12);
    EXPECT_EQ(j.GetString("code"), "12");
    // An object read as a string gives its JSON text, while Get gives the object itself for
    // further lookups.
    EXPECT_EQ(j.GetString("msg"), R"({"adType":"7"})");
    EXPECT_EQ(j.Get("msg").GetInt("adType"), 7);
    EXPECT_TRUE(j.GetBool("flag"));
    // The default is true, so a false result proves that the stored value was used.
    EXPECT_FALSE(j.GetBool("off", true));
    EXPECT_EQ(j.GetLong("big"), 1700000000000);
    // The number is too large for an int, so the default is returned instead of a truncated value.
    EXPECT_EQ(j.GetInt("big", -1), -1);
    // Trailing characters spoil the whole number: "12x" is not read as 12.
    EXPECT_EQ(j.GetInt("bad", -1), -1);
    EXPECT_FALSE(j.TryGetLong("bad"));
    EXPECT_EQ(j.GetString("none", "d"), "d");
    EXPECT_EQ(j.GetString("missing", "d"), "d");
    // A null counts as present for Has, although reading it gives the default just as a missing
    // key does.
    EXPECT_TRUE(j.Has("none"));
    EXPECT_FALSE(DynamicJson::Parse("{not json"));
    // An array is valid JSON, so parsing succeeds, but it has no keys and the lookup falls back to
    // the default.
    EXPECT_EQ(DynamicJson::Parse("[1]")->GetInt("x", 5), 5);
}

TEST(DynamicJsonTest, WritesKeysInTheOrderGiven) {
    DynamicJson data;
    data.Set("eventId", "level_end");
    DynamicJson nested;
    // Set returns the object it was called on, which allows the chaining.
    nested.Set("level", 3).Set("won", true);
    data.Set("data", nested).Set("PosX", 0.5).Set("time", int64_t{5});
    EXPECT_EQ(data.ToString(), R"({"eventId":"level_end","data":{"level":3,"won":true},"PosX":0.5,"time":5})");
}

}  // namespace
