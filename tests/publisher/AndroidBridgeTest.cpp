// The native bridge: the code and body of every message to the native side, the direct queries,
// and every message type coming back, malformed ones included.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "publisher/FirstIn.h"

using namespace Engine;
using namespace VexorSDK;
using PublisherTest::Message;

namespace {

// Checks the bridge to the native side in both directions. Outgoing calls go through the channel
// or the facade and are read back with Sent() as pairs of code and body. Incoming messages are fed
// in with Answer, as a type and text or as one raw string, and are observed through the hooks set
// on the channel. Direct queries are scripted on the bridge with an answer or a failure. The
// set-up picks the Android channel before it calls Facade(), so both are settled when a test body
// starts.
class AndroidBridgeTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        Channel(GameSetting::ChannelType::Android);
        Facade();
    }
    // Returns a reference, so a hook assigned through it stays on the channel that the answers
    // reach.
    VexorSDKInterface& channel() { return VexorSDKManager::Interface(); }
};

TEST_F(AndroidBridgeTest, EveryOperationSendsItsCodeAndBody) {
    struct Case {
        std::function<void(VexorSDKInterface&)> call;
        Message expected;
    };
    // The submitExtraData row captures role by reference, so it must outlive the table. That row
    // takes its expected body from ToJson itself, whose beginning is checked on its own after the
    // loop.
    VEXORUserExtraData role;
    role.dataType = 1;
    role.roleID = "r";
    // Event data is embedded as JSON and not as text: "5" becomes the number 5, and an empty
    // string leaves the data key out. callSpecialFinc does the opposite and keeps its data as
    // text, so {} goes out in quotes, while nullopt drops the key. An archive is sent as id and
    // text joined by an underscore, as in 9_abc.
    const std::vector<Case> cases{
        {[](auto& c) { c.Login(); }, {1, ""}},
        {[](auto& c) { c.ShowInters("i"); }, {3, "i"}},
        {[](auto& c) { c.ShowBanner("bottom", "d"); }, {4, R"({"postion":"bottom","data":"d"})"}},
        {[](auto& c) { c.ShowReward("r"); }, {5, "r"}},
        {[](auto& c) { c.Exit(); }, {8, ""}},
        {[](auto& c) { c.ShowSplash("s"); }, {11, "s"}},
        {[](auto& c) { c.getGameObbRes("v2"); }, {12, "v2"}},
        {[](auto& c) { c.Openforum(); }, {13, ""}},
        {[](auto& c) { c.HideBanner(); }, {14, ""}},
        {[](auto& c) { c.hideBigNative(); }, {16, ""}},
        {[](auto& c) { c.OpenMoreGame(); }, {18, ""}},
        {[](auto& c) { c.showBigNative("b"); }, {19, "b"}},
        {[](auto& c) { c.UmCustomEvent("e", ""); }, {20, R"({"eventId":"e"})"}},
        {[](auto& c) { c.UmCustomEvent("e", R"({"k":[1,2]})"); }, {20, R"({"eventId":"e","data":{"k":[1,2]}})"}},
        {[](auto& c) { c.UmCustomEvent("e", "5"); }, {20, R"({"eventId":"e","data":5})"}},
        {[](auto& c) { c.switchAccount(); }, {22, ""}},
        {[](auto& c) { c.Logout(); }, {23, ""}},
        {[](auto& c) { c.UmRegisterEvent("reg"); }, {24, "reg"}},
        {[](auto& c) { c.setGameArchive("9", "abc"); }, {25, "9_abc"}},
        {[](auto& c) { c.getGameArchive("9"); }, {26, "9"}},
        {[](auto& c) { c.setVibrator(250); }, {28, "250"}},
        {[](auto& c) { c.getBlockedWords("word"); }, {30, "word"}},
        {[](auto& c) { c.ClearGameArchive("9"); }, {31, "9"}},
        {[](auto& c) { c.ShowHiddenVideo("h"); }, {32, "h"}},
        {[](auto& c) { c.callSpecialFinc("TaptapShare", std::nullopt); }, {33, R"({"funname":"TaptapShare"})"}},
        {[](auto& c) { c.callSpecialFinc("f", std::string("{}")); }, {33, R"({"funname":"f","data":"{}"})"}},
        {[](auto& c) { c.ShowFloatIcon(0.5f, 120.0f, "f"); }, {34, R"({"PosX":0.5,"PosY":120.0,"data":"f"})"}},
        {[](auto& c) { c.HideFloatIcon(); }, {35, ""}},
        {[](auto& c) { c.CentermutualPush(2); }, {37, "2"}},
        {[](auto& c) { c.setUserProperty("p"); }, {38, "p"}},
        {[&](auto& c) { c.submitExtraData(role); }, {39, role.ToJson()}},
        {[](auto& c) { c.showProtocol(); }, {40, ""}},
        {[](auto& c) { c.showUserAgreement(); }, {41, ""}},
        {[](auto& c) { c.ShowNativeLucency(-1.0f, 2.25f, "n"); }, {42, R"({"PosX":-1.0,"PosY":2.25,"data":"n"})"}},
        {[](auto& c) { c.HideNativeLucency(); }, {43, ""}},
        {[](auto& c) { c.CrossPushAction(4); }, {44, "4"}},
        {[](auto& c) { c.updateApk(); }, {45, ""}},
        {[](auto& c) { c.setUserSetOnce("o"); }, {46, "o"}},
        {[](auto& c) { c.setTrackUserAdd("a"); }, {47, "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.first);
        // Cleared for each row, so the comparison also fails for a call that sends nothing or
        // sends twice.
        bridge->ClearCalls();
        c.call(channel());
        EXPECT_EQ(Sent(), std::vector<Message>{c.expected});
    }
    // rfind with position 0 can only match at the start, which makes this a prefix check. The
    // unset roleName is written as an empty string and not left out.
    EXPECT_EQ(role.ToJson().rfind(R"({"dataType":1,"roleID":"r","roleName":"",)", 0), 0u);

    // The facade's pushes map to the centre values.
    bridge->ClearCalls();
    // Select gives 2, Center gives 1 and Hidden gives 3, all under code 37.
    Facade()->SelectmutualPush();
    Facade()->CentermutualPush();
    Facade()->HiddenMutualPush();
    EXPECT_EQ(Sent(), (std::vector<Message>{{37, "2"}, {37, "1"}, {37, "3"}}));
}

TEST_F(AndroidBridgeTest, EventDataThatIsNotJsonIsRefusedBeforeSending) {
    // The text is parsed while the body is built, so the exception reaches the caller and no
    // half-made message goes out.
    EXPECT_THROW(channel().UmCustomEvent("e", "{not json"), FormatException);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AndroidBridgeTest, QueriesAnswerTheNativeSideAndFailuresAnswerTheDefault) {
    bridge->SetAnswer("getVideoFlag", true);
    bridge->SetAnswer("requestChannelValue", 17);
    // This value does not fit into 32 bits, so a narrowing anywhere on the way back would change
    // it.
    bridge->SetAnswer("getNewTime", int64_t{1'700'000'000'123});
    EXPECT_TRUE(Facade()->IsVideoFlag());
    // No answer was scripted for this flag, and it comes out as false.
    EXPECT_FALSE(Facade()->IsInterFlag());
    EXPECT_EQ(Facade()->RequestChannelValue(), 17);
    EXPECT_EQ(Facade()->getNewTime(), 1'700'000'000'123);
    for (const char* query : {"getIntersFlag", "getVideoFlag", "getHiddenVideoFlag", "getBigNativeFlag",
                              "getFloatIconFlag", "getNativeLucencyFlag", "isSupportExit", "isSingleGame",
                              "getCustomSwitch"})
        bridge->SetFailure(query, "no activity");
    bridge->SetFailure("getNewTime", "no activity");
    world.logs().Clear();
    EXPECT_FALSE(Facade()->IsVideoFlag());
    EXPECT_FALSE(Facade()->isSupportExit());
    EXPECT_EQ(Facade()->getNewTime(), 0);
    // One error for each of the three queries made; the other failures set above are never asked
    // for and log nothing.
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 3);
    // A query answered with the wrong kind is a failure too.
    bridge->SetAnswer("requestChannelValue", std::string("seven"));
    EXPECT_EQ(Facade()->RequestChannelValue(), 0);
    // A failing message method loses the message, not the game.
    bridge->SetFailure(VexorSDKInterfaceAndroid::DefaultMessageMethod, "gone");
    Facade()->Exit();
    EXPECT_TRUE(world.logs().Contains("SendMessageToAndroid failed: gone"));
}

TEST_F(AndroidBridgeTest, EveryMessageTypeRaisesItsHook) {
    std::vector<std::string> raised;
    // Both helpers copy the label into the closure, because the parameter is gone when the hook
    // runs. raised is held by reference, so all hooks write to one list.
    auto note = [&](std::string what) { return [&raised, what] { raised.push_back(what); }; };
    auto noteText = [&](std::string what) {
        return [&raised, what](const std::string& msg) { raised.push_back(what + ":" + msg); };
    };
    VexorSDKInterface& c = channel();
    c.OnInitSDKSuccessful = note("init");
    c.OnInitSDKFail = note("init failed");
    c.OnLoginSuccess = noteText("login");
    c.OnLoginFail = note("login failed");
    c.OnRewardVideo = noteText("reward");
    c.OnResourceResult = noteText("resource");
    c.OnLoginOut = note("logout");
    c.OnSwitchAccount = note("switch");
    c.OnGameArchiveResult = noteText("archive");
    c.OnBlockedWordsResult = [&](bool a, bool b) { raised.push_back("words:" + ToString(a) + ToString(b)); };
    c.OnThirdPartyResult = noteText("third");
    // Pointers to the hook members themselves, so that the loop assigns to the channel and not to
    // copies.
    const std::pair<const char*, VexorSDKInterface::AdCallback*> adHooks[] = {
        {"splash", &c.OnSplashResult}, {"banner", &c.OnBannerResult},   {"inters", &c.OnIntersResult},
        {"video", &c.OnVideoResult},   {"native", &c.OnNativeResult},   {"icon", &c.OnFloatIconResult},
        {"lucency", &c.OnNativeLucencyResult}};
    for (const auto& [name, hook] : adHooks)
        *hook = [&raised, name = std::string(name)](const AdParams& ad) {
            raised.push_back(name + ":" + ad.platform + "," + ad.adCode + "," + ad.adSource + "," +
                             std::to_string(ad.adType) + "," + std::to_string(ad.adStatus) + "," + ad.error);
        };

    struct Case {
        int type;
        std::string msg;
        std::vector<std::string> expected;
    };
    // Type 14 is routed by its adType: 1 reaches the splash hook and 7 the lucency hook, while 0
    // and 8 reach none. Its numbers may arrive as text or as numbers, absent texts stay empty, and
    // the platform is filled in as android. Type 13 ignores case, so true_FALSE gives True and
    // False.
    const std::vector<Case> cases{
        {0, "", {"init"}},
        {1, "", {"init failed"}},
        {2, "hello", {"login:hello"}},
        {3, "", {"login failed"}},
        {4, "", {}},
        {7, "1", {"reward:1"}},
        {8, "obb", {"resource:obb"}},
        {9, "", {"logout"}},
        {10, "", {"switch"}},
        {11, "", {}},
        {12, R"({"gameArchive":"a"})", {R"(archive:{"gameArchive":"a"})"}},
        {13, "true_FALSE", {"words:TrueFalse"}},
        {14, R"({"adCode":"c1","adSource":"src","adType":"7","adStatus":"504","error":""})",
         {"lucency:android,c1,src,7,504,"}},
        {14, R"({"adType":1,"adStatus":502,"error":"no fill"})", {"splash:android,,,1,502,no fill"}},
        {14, R"({"adType":"0","adStatus":"504"})", {}},
        {14, R"({"adType":"8","adStatus":"504"})", {}},
        {15, "relay", {"third:relay"}},
        {16, "", {}},
        {-1, "", {}},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.type);
        // Emptied for each row, so an empty expectation shows that none of the recorded hooks ran.
        raised.clear();
        Answer(kase.type, kase.msg);
        EXPECT_EQ(raised, kase.expected);
    }
    // A resource text is logged in full, whereas the text of a login message is replaced by its
    // length.
    EXPECT_TRUE(world.logs().Contains("recieveMessageFromAndroid type:8 msg:obb"));
}

TEST_F(AndroidBridgeTest, LoginAndLogoutMessagesSetTheLoginStateBeforeTheirHooks) {
    std::vector<bool> seen;
    // The hooks sample IsLogin while they run. Reading it after Answer would not show whether the
    // state or the hook came first.
    channel().OnLoginSuccess = [&](const std::string&) { seen.push_back(Facade()->IsLogin); };
    channel().OnLoginOut = [&] { seen.push_back(Facade()->IsLogin); };
    Answer(2, "");
    Answer(9, "");
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Unassigned hooks are simply not raised.
    channel().OnLoginSuccess = nullptr;
    // The state must follow the message even when nobody listens: the logout left it false, and
    // this turns it true again.
    Answer(2, "");
    EXPECT_TRUE(Facade()->IsLogin);
}

TEST_F(AndroidBridgeTest, TheLoginTextStaysOutOfTheLog) {
    // The text is 27 characters long: two quoted words of 12 each, two braces and a colon. The log
    // keeps that count in place of the content.
    Answer(2, R"({"credential":"secret-123"})");
    EXPECT_FALSE(world.logs().Contains("secret-123"));
    EXPECT_TRUE(world.logs().Contains("recieveMessageFromAndroid type:2 msg:[27 characters withheld]"));
}

TEST_F(AndroidBridgeTest, AMalformedMessageIsLoggedAndTheNextIsHandled) {
    // The reward and splash hooks share this counter, so one zero at the end covers both.
    int rewards = 0;
    bool words = false;
    channel().OnRewardVideo = [&](const std::string&) { ++rewards; };
    channel().OnBlockedWordsResult = [&](bool, bool) { words = true; };
    channel().OnSplashResult = [&](const AdParams&) { ++rewards; };
    // The rows fail at different depths: the text as a whole, the outer type and msg, then the
    // content of msg for types 13 and 14. Numbers must be whole, so "7.5" and "5x" are refused and
    // not cut down to 7 and 5.
    const char* bad[] = {
        "not json",
        R"(["type","msg"])",
        R"({"type":"7"})",
        R"({"msg":"1"})",
        R"({"type":"seven","msg":"1"})",
        R"({"type":"7.5","msg":"1"})",
        R"({"type":"13","msg":"yes_no"})",
        R"({"type":"13","msg":"true"})",
        R"({"type":"14","msg":"{\"adType\":\"one\",\"adStatus\":504}"})",
        R"({"type":"14","msg":"{\"adType\":1,\"adStatus\":\"5x\"}"})",
        R"({"type":"14","msg":"not an object"})",
    };
    for (const char* data : bad) {
        SCOPED_TRACE(data);
        world.logs().Clear();
        Answer(data);
        // Exactly one exception entry for each bad message, and none of them escapes from Answer.
        EXPECT_EQ(world.logs().CountOf(LogType::Exception), 1);
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(words);
    // The type is a bare number here and text in the rows above; both forms are accepted.
    Answer(R"({"type":7,"msg":"1"})");
    EXPECT_EQ(rewards, 1);
}

}  // namespace
