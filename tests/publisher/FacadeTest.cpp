// The service facade: the channel choice, the forwarding with its default answers, the advert
// shows with their result handlers, the rewarded video's pause, the start-up object, and quitting.
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DynamicJson.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Text.h"
#include "publisher/FirstIn.h"
#include "publisher/ToastMgr.h"
#include "publisher/mini/MiniGameManager.h"
#include "publisher/nonative/VexorSDKInterfaceNoAd.h"

using namespace Engine;
using namespace VexorSDK;
using PublisherTest::Message;

namespace {

// Runs the facade and the start-up object in a headless world and judges them by the messages the
// bridge received, the callbacks that ran, the log and the time scale. A test that needs a certain
// channel sets it before it touches the facade, because the choice is kept for the rest of the
// run. Advert results arrive as native messages through Answer, or straight on the channel's hooks
// through Raise. The callbacks write their names to ran, so one list shows both which of them ran
// and in what order.
class FacadeTest : public PublisherTest::PublisherFixture {
protected:
    // Callbacks that record what ran under a name.
    AdShowCallbacks Recording(const std::string& prefix) {
        // The braces fill AdShowCallbacks by position, so this order of shown, failed, clicked and
        // closed must match its members. The closures hold the fixture's pointer and may not
        // outlive the test.
        return {[this, prefix] { ran.push_back(prefix + " shown"); }, [this, prefix] { ran.push_back(prefix + " failed"); },
                [this, prefix] { ran.push_back(prefix + " clicked"); }, [this, prefix] { ran.push_back(prefix + " closed"); }};
    }
    static AdParams Result(int type, int status) {
        AdParams ad;
        ad.adType = type;
        ad.adStatus = status;
        return ad;
    }
    std::vector<std::string> ran;
};

TEST_F(FacadeTest, TheChannelIsChosenOnceFromTheSetting) {
    using Channel = GameSetting::ChannelType;
    struct Case {
        Channel channel;
        const char* expected;
    };
    // Five settings lead to three kinds of channel: Ios and WeiXin are served by the Android
    // interface too.
    const Case cases[] = {{Channel::Android, "android"}, {Channel::Ios, "android"}, {Channel::WeiXin, "android"},
                          {Channel::TiKTok, "mini"},     {Channel::NoAd, "noad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        // Each row needs a fresh run, or the channel chosen in the first row would be returned for
        // all of them. The bridge is made current again before anything asks for a channel.
        Runtime::Reset();
        NativeBridge::SetCurrent(bridge);
        // The this-> is needed because the local alias Channel hides the fixture's method of the
        // same name.
        GameSetting* setting = this->Channel(c.channel);
        VexorSDKInterface* chosen = &VexorSDKManager::Interface();
        const char* kind = dynamic_cast<VexorSDKInterfaceAndroid*>(chosen) ? "android"
                           : dynamic_cast<MiniGameManager*>(chosen)       ? "mini"
                           : dynamic_cast<VexorSDKInterfaceNoAd*>(chosen) ? "noad"
                                                                           : "other";
        EXPECT_STREQ(kind, c.expected);
        // Changing the setting later changes nothing for the run.
        setting->appChannelType = c.channel == Channel::NoAd ? Channel::Android : Channel::NoAd;
        EXPECT_EQ(&VexorSDKManager::Interface(), chosen);
    }
}

TEST_F(FacadeTest, WithoutASettingOneIsMadeOnceAndTheNativeBridgeServes) {
    VexorSDKInterface& chosen = VexorSDKManager::Interface();
    // Asks a second time, so the single error below shows that the setting made by the first call
    // is reused.
    VexorSDKManager::Interface();
    EXPECT_NE(dynamic_cast<VexorSDKInterfaceAndroid*>(&chosen), nullptr);
    EXPECT_EQ(world.logs().Count("GameSettingis nothing"), 1);
    EXPECT_EQ(world.logs().Messages(LogType::Error), std::vector<std::string>{"GameSettingis nothing"});
    GameSetting* made = GameSetting::Instance();
    EXPECT_EQ(made->gameObject()->name(), "GameSetting");
    EXPECT_TRUE(made->IsAndroid());
    EXPECT_FALSE(made->isGravityEngine());
}

TEST_F(FacadeTest, EveryUseOfTheChannelLogsTheFacade) {
    Channel(GameSetting::ChannelType::NoAd);
    VexorSDKManager::Interface();
    // With no facade made yet, the logged text has nothing after the colon.
    EXPECT_EQ(world.logs().Count("VexorSDKInterface:"), 1);
    VexorSDKManager* facade = Facade();
    EXPECT_EQ(facade->gameObject()->name(), "VexorSDKManager");
    EXPECT_NE(GameObject::Find("VexorReceive"), nullptr);
    facade->IsVideoFlag();
    facade->isSingleGame();
    // Two queries give two entries, since the channel is looked up and logged anew for each, now
    // with the facade's name.
    EXPECT_EQ(world.logs().Count("VexorSDKInterface:VexorSDKManager (VexorSDK.VexorSDKManager)"), 2);
}

TEST_F(FacadeTest, AccountCallsWaitForTheLoginState) {
    Channel(GameSetting::ChannelType::Android);
    VexorSDKManager* facade = Facade();
    facade->LogOut();
    facade->SwitchAccount();
    EXPECT_TRUE(world.logs().Contains("玩家未登录，请直接登录账号，无需切换账号"));
    EXPECT_TRUE(Sent().empty());

    facade->Login();
    EXPECT_TRUE(world.logs().Contains("VexorSDK Version:1.4.1"));
    EXPECT_EQ(SentCodes(), std::vector<int>{1});

    // Set by hand in place of the login answer. From here on Login only logs, so the codes gain 22
    // and 23 but no second 1.
    facade->IsLogin = true;
    facade->Login();
    EXPECT_EQ(world.logs().Count("玩家已经登录"), 1);
    facade->SwitchAccount();
    facade->LogOut();
    EXPECT_EQ(SentCodes(), (std::vector<int>{1, 22, 23}));
}

TEST_F(FacadeTest, ARefusedShowFailsAtOnceAndKeepsItsTextForTheNextShow) {
    Channel(GameSetting::ChannelType::Android);
    VexorSDKManager* facade = Facade();
    bridge->SetAnswer("getIntersFlag", false);
    facade->ShowInters("x", Recording("inters"));
    EXPECT_EQ(ran, std::vector<std::string>{"inters failed"});
    EXPECT_TRUE(Sent().empty());
    // The refused text waits in intersData. The overload without a text then sends it, x under
    // code 3, and the field is emptied so that a later show does not repeat it.
    EXPECT_EQ(facade->intersData, "x");

    bridge->SetAnswer("getIntersFlag", true);
    facade->ShowInters(Recording("inters"));
    EXPECT_EQ(Sent(), (std::vector<Message>{{3, "x"}}));
    EXPECT_EQ(facade->intersData, "");

    // Splash and banner ask no flag and always go out.
    facade->ShowSplash("s");
    facade->ShowBanners("bottom", "d");
    // Three in all, counting the interstitial sent above.
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent()[1], (Message{11, "s"}));
    EXPECT_EQ(facade->splashData, "");
    EXPECT_EQ(facade->bannerData, "");
}

TEST_F(FacadeTest, ResultsOfAnotherKindAreIgnoredAndStatusesMapToTheCallbacks) {
    Channel(GameSetting::ChannelType::Android);
    VexorSDKManager* facade = Facade();
    bridge->SetAnswer("getIntersFlag", true);
    // All three shows come first, so each hook has its handler before a result is raised.
    facade->ShowSplash(Recording("splash"));
    facade->ShowBanner("top", Recording("banner"));
    facade->ShowInters(Recording("inters"));
    VexorSDKInterface& channel = VexorSDKManager::Interface();
    struct Case {
        AdParams ad;
        std::vector<std::string> expected;
    };
    // The kinds read the statuses differently: splash and banner fail on 502, while the
    // interstitial fails on 505 and ignores 502. Status 501 runs nothing for the banner, and type
    // 4 belongs to none of the three.
    const Case cases[] = {
        {Result(1, 504), {"splash shown"}},   {Result(1, 502), {"splash failed"}},
        {Result(2, 502), {"banner failed"}},  {Result(2, 506), {"banner clicked"}},
        {Result(2, 501), {}},                 {Result(3, 502), {}},
        {Result(3, 505), {"inters failed"}},  {Result(3, 507), {"inters closed"}},
        {Result(4, 504), {}},
    };
    for (const Case& c : cases) {
        // Type and status in one number for the trace: type 3 with status 505 reads 3505.
        SCOPED_TRACE(c.ad.adType * 1000 + c.ad.adStatus);
        ran.clear();
        // Each result goes to all three hooks, so a handler that did not check the type would add
        // an entry of its own.
        VexorSDKInterface::Raise(channel.OnSplashResult, c.ad);
        VexorSDKInterface::Raise(channel.OnBannerResult, c.ad);
        VexorSDKInterface::Raise(channel.OnIntersResult, c.ad);
        EXPECT_EQ(ran, c.expected);
    }
    // A later show of a kind replaces the handler of the earlier one.
    facade->ShowSplash(Recording("second splash"));
    ran.clear();
    VexorSDKInterface::Raise(channel.OnSplashResult, Result(1, 507));
    // A single entry shows that the first splash handler is gone and not merely joined by the
    // second.
    EXPECT_EQ(ran, std::vector<std::string>{"second splash closed"});
}

// Every way a rewarded video ends the pause; the time-out is in unscaled time.
TEST_F(FacadeTest, TheRewardedVideoPauseEndsOnEveryAnswerAndOnItsTimeOut) {
    Channel(GameSetting::ChannelType::Android);
    VexorSDKManager* facade = Facade();
    // Without this answer the show would be refused at once and no pause would begin.
    bridge->SetAnswer("getVideoFlag", true);
    struct Case {
        const char* name;
        int type;  // native message type
        const char* msg;
        std::vector<std::string> expected;
    };
    // Message 7 carries the reward code: 1 succeeds, 0 fails, and 2 calls nothing yet still ends
    // the pause. Message 14 carries an advert result of type 4, which reaches the show callbacks
    // and leaves both reward callbacks alone.
    const Case cases[] = {
        {"reward", 7, "1", {"success"}},
        {"no reward", 7, "0", {"fail"}},
        {"unknown code", 7, "2", {}},
        {"failed show", 14, R"({"adType":"4","adStatus":"505"})", {"video failed"}},
        {"closed", 14, R"({"adType":4,"adStatus":507})", {"video closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        facade->ShowReward([this] { ran.push_back("success"); }, [this] { ran.push_back("fail"); }, Recording("video"));
        // The pause is already in force when ShowReward returns, before any answer has come.
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(facade->rewardPauseActive());
        Answer(c.type, c.msg);
        EXPECT_EQ(ran, c.expected);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(facade->rewardPauseActive());
    }

    // A close after the reward leaves a pause of the game's own alone.
    facade->ShowReward({}, {});
    Answer(7, "1");
    // Stands for a pause made by the game after the reward had ended the video's own. If the late
    // close set the scale to 1 again, play would resume behind the game's back.
    Time::SetTimeScale(0.0f);
    Answer(14, R"({"adType":"4","adStatus":"507"})");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Back to running, so that a scale of 0 below can only come from the next show.
    Time::SetTimeScale(1.0f);

    // No answer at all: play resumes after the time-out.
    facade->ShowReward({}, {});
    // After 119 s the 120 s limit is not reached; 1.5 s more makes 120.5 s and passes it. Scaled
    // time stands still at scale 0, so a limit counted in it would never arrive.
    world.AdvanceSeconds(119.0f, 0.5f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.AdvanceSeconds(1.5f, 0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(world.logs().Contains("the rewarded video gave no answer within 120 s"));

    // The time-out is a setting; a nonsensical one falls back to the default.
    facade->rewardPauseTimeoutSeconds = 10.0f;
    facade->ShowReward({}, {});
    world.AdvanceSeconds(10.5f, 0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // With -3 the default of 120 s applies, so the game is still paused after 60 s. Taken
    // literally, a negative limit would have ended the pause at once.
    facade->rewardPauseTimeoutSeconds = -3.0f;
    facade->ShowReward({}, {});
    world.AdvanceSeconds(60.0f, 0.5f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FacadeTest, ARewardedVideoThatCannotShowFailsWithTheToastAndNoPause) {
    Channel(GameSetting::ChannelType::Android);
    GameObject* toastObject = world.Create("Toast");
    ToastMgr* toast = toastObject->AddComponent<ToastMgr>();
    GameObject* panel = world.Create("Panel", toastObject->transform());
    // Starts inactive, so that its activation after the frame step can be seen.
    panel->SetActive(false);
    toast->panel = panel;
    toast->toastText = world.Create("Text", panel->transform())->AddComponent<Text>();

    // No answer is scripted for the video flag, so the show is refused. The show's own failed
    // callback runs before the reward's fail callback, and the text is kept in rewardData.
    Facade()->ShowReward("d", [this] { ran.push_back("success"); }, [this] { ran.push_back("fail"); },
                         Recording("video"));
    EXPECT_EQ(ran, (std::vector<std::string>{"video failed", "fail"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Facade()->rewardData, "d");
    // The toast shows through the main-thread dispatch, in the next frame.
    EXPECT_FALSE(panel->activeSelf());
    world.Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(toast->toastText->text(), "暂时没有广告！");
}

TEST_F(FacadeTest, TheToastMayBeAskedForFromAnotherThread) {
    ToastMgr* toast = world.Create("Toast")->AddComponent<ToastMgr>();
    Text* text = world.Create("Text")->AddComponent<Text>();
    toast->toastText = text;
    std::thread worker([toast] { toast->Show("from a worker"); });
    worker.join();
    // The worker has finished, yet the label is unchanged: Show only queues the text, and the
    // label is written during the frame step on the main thread.
    EXPECT_EQ(text->text(), "");
    world.Step();
    EXPECT_EQ(text->text(), "from a worker");
    // A toast that is gone by then is skipped.
    toast->Show("late");
    // Only the toast component goes. The label sits on an object of its own, so it can still be
    // read afterwards.
    Object::Destroy(toast);
    world.Step();
    EXPECT_EQ(text->text(), "from a worker");
}

TEST_F(FacadeTest, TheHiddenVideoNeverTouchesTheTimeScale) {
    Channel(GameSetting::ChannelType::Android);
    bridge->SetAnswer("getHiddenVideoFlag", true);
    // A scale that is neither 0 nor 1 exposes both mistakes, since a pause or a reset to 1 would
    // each change it.
    Time::SetTimeScale(0.5f);
    Facade()->ShowHidenVideo("h", [this] { ran.push_back("success"); }, [this] { ran.push_back("fail"); });
    EXPECT_EQ(Sent(), (std::vector<Message>{{32, "h"}}));
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // The hidden video is answered by the same message 7 as the rewarded one.
    Answer(7, "1");
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(FacadeTest, TheNoAdvertChannelRewardsInsideTheCallAfterThePauseBegan) {
    Channel(GameSetting::ChannelType::NoAd);
    // The scale is never negative here, so -1 would show that the callback did not run.
    float scaleAtReward = -1.0f;
    Facade()->ShowReward([&] { scaleAtReward = Time::timeScale(); }, [this] { ran.push_back("fail"); });
    // The code resets the time scale before the success callback runs, and after the pause began.
    EXPECT_EQ(scaleAtReward, 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The reward arrived before ShowReward returned, so a pause begun only after the forwarding
    // would still be in force here.
    EXPECT_FALSE(Facade()->rewardPauseActive());
    EXPECT_TRUE(ran.empty());
}

TEST_F(FacadeTest, UnservedOperationsAreLoggedAndAnswerTheDefault) {
    Channel(GameSetting::ChannelType::NoAd);
    // This channel does not implement either operation. The exception ends as a log entry instead
    // of reaching the caller, and the query answers 0.
    EXPECT_EQ(Facade()->getNewTime(), 0);
    Facade()->CrossPushAction(2);
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 2);
    EXPECT_EQ(world.logs().CountContaining("NotImplementedException"), 2);
}

TEST_F(FacadeTest, ArchiveAndBlockedWordAnswersReachTheirCallbacks) {
    Channel(GameSetting::ChannelType::Android);
    std::string archive;
    Facade()->GetGameArchive("9", [&](const std::string& text) { archive = text; });
    Answer(12, R"({"gameArchive":"saved"})");
    // The callback gets the value of gameArchive alone, while the log shows the message as it
    // came.
    EXPECT_EQ(archive, "saved");
    EXPECT_TRUE(world.logs().Contains(R"(msg::::::::::存档{"gameArchive":"saved"})"));

    std::vector<bool> words;
    Facade()->GetBlockedWords("", [&](bool ok, bool contains) { words = {ok, contains}; });
    // An empty text is not sent as it is; the word default takes its place.
    EXPECT_EQ(Sent().back(), (Message{30, "default"}));
    Answer(13, "TRUE_false");
    EXPECT_EQ(words, (std::vector<bool>{true, false}));
}

TEST_F(FacadeTest, EventTextsAreBuiltAsJson) {
    Channel(GameSetting::ChannelType::Android);
    Facade()->UmCustomeEvent("start");
    Facade()->UmCustomeEvents("level", "3");
    Facade()->UmCustomeEventDictionary("shop", {{"item", "key"}, {"count", "2"}});
    // The facade quotes plain values, so 3 goes out as text under its key and not as a number. The
    // dictionary keeps the order it was given: item stays before count, which sorting would
    // reverse.
    EXPECT_EQ(Sent(), (std::vector<Message>{{20, R"({"eventId":"start"})"},
                                            {20, R"({"eventId":"level","data":{"level":"3"}})"},
                                            {20, R"({"eventId":"shop","data":{"item":"key","count":"2"}})"}}));
}

TEST_F(FacadeTest, DestroyingTheFacadeEndsTheApplication) {
    Channel(GameSetting::ChannelType::NoAd);
    VexorSDKManager* facade = Facade();
    EXPECT_FALSE(Application::quitRequested());
    Object::Destroy(facade->gameObject());
    // The request is there without a frame step in between.
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(FacadeTest, EscapeAndHomeExitOnTheHandheldOnly) {
    Channel(GameSetting::ChannelType::Android);
    Facade();
    HeadlessInput::KeyDown(KeyCode::Escape);
    HeadlessInput::KeyDown(KeyCode::Home);
    world.Step();
    EXPECT_TRUE(Sent().empty());
    // The keys are released and a frame is run, so that the presses after the platform change
    // count as new ones.
    HeadlessInput::KeyUp(KeyCode::Escape);
    HeadlessInput::KeyUp(KeyCode::Home);
    world.Step();

    Application::SetPlatform(RuntimePlatform::Android);
    HeadlessInput::KeyDown(KeyCode::Escape);
    HeadlessInput::KeyDown(KeyCode::Home);
    world.Step();
    // Both keys went down in the same frame, and each sends an exit of its own.
    EXPECT_EQ(SentCodes(), (std::vector<int>{8, 8}));
    world.Step();  // held, not pressed again
    EXPECT_EQ(SentCodes().size(), 2u);
}

TEST_F(FacadeTest, TheAuthoredSettingChoosesTheNoAdvertChannelWithoutAnalytics) {
    // Reads the authored file from the source tree and copies it into the test world's content,
    // where the loader looks for it.
    std::ifstream file(std::string(ZEPHYN_SOURCE_DIR) + "/content/publisher/GameSetting.prefab.json");
    std::stringstream text;
    text << file.rdbuf();
    // An unreadable file gives an empty text, and stopping here names the cause before the loader
    // is involved.
    ASSERT_FALSE(text.str().empty());
    world.WriteContent("publisher/GameSetting.prefab.json", text.str());
    GameObject* authored = ContentLoader::ReadTemplateFile("publisher/GameSetting.prefab.json");
    ASSERT_NE(authored, nullptr);
    // The setting must be in the scene before the channel is first asked for. Otherwise one would
    // be made with an error in the log, and the native bridge would be chosen.
    Instantiate(authored);
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
    EXPECT_TRUE(GameSetting::Instance()->IsNoAd());
    EXPECT_FALSE(GameSetting::Instance()->isGravityEngine());
    EXPECT_NE(dynamic_cast<VexorSDKInterfaceNoAd*>(&VexorSDKManager::Interface()), nullptr);
}

class StartUpTest : public PublisherTest::PublisherFixture {};

TEST_F(StartUpTest, TheStartUpObjectAsksForTheSplashLogsInAndSubmitsTheRoleRecord) {
    Channel(GameSetting::ChannelType::Android);
    world.Create("FirstIn")->AddComponent<FirstIn>();
    EXPECT_EQ(Sent(), (std::vector<Message>{{11, ""}}));
    // The login follows one frame after the splash request, which had already left while the
    // component was being added.
    world.Step();
    EXPECT_EQ(SentCodes(), (std::vector<int>{11, 1}));

    bool loggedInAtHook = false;
    // Wraps the start-up object's hook to see the login state it runs in.
    const auto hook = VexorSDKManager::Interface().OnLoginSuccess;
    // hook is a copy of the old function. If it referred to the member instead, the wrapper would
    // call itself without end.
    VexorSDKManager::Interface().OnLoginSuccess = [&](const std::string& msg) {
        loggedInAtHook = Facade()->IsLogin;
        hook(msg);
    };
    Answer(2, "");
    EXPECT_TRUE(loggedInAtHook);
    EXPECT_TRUE(world.logs().Contains("登录成功,进入游戏..."));
    // Stops the test here if the last message is not the role record, since its body is parsed
    // next.
    ASSERT_EQ(SentCodes().back(), 39);

    auto record = DynamicJson::Parse(Sent().back().second);
    ASSERT_TRUE(record);
    std::vector<std::string> keys;
    for (auto it = record->value().begin(); it != record->value().end(); ++it) keys.push_back(it.key());
    // Compared as a list, so a missing key, an extra one or a changed order fails.
    EXPECT_EQ(keys, (std::vector<std::string>{"dataType", "roleID", "roleName", "roleLevel", "serverID", "serverName",
                                              "moneyNum", "roleCreateTime", "roleLevelUpTime", "vip", "roleGender",
                                              "professionID", "professionName", "power", "partyID", "partyName"}));
    EXPECT_EQ(record->GetInt("dataType"), 2);
    EXPECT_EQ(record->GetString("roleID"), "角色_ID");
    EXPECT_EQ(record->GetInt("serverID"), 12345);
    EXPECT_EQ(record->GetString("partyName"), "宇宙无敌超级厉害帮");
    // The bound fits a time in milliseconds; the same moment in seconds would be a thousand times
    // smaller and fail.
    EXPECT_GT(record->GetLong("roleCreateTime"), 1'600'000'000'000LL);

    // Once logged in, a reloaded first scene asks for no splash; its second object goes at once.
    GameObject* second = world.Create("FirstIn again");
    second->AddComponent<FirstIn>();
    EXPECT_FALSE(second->IsAlive());
    // The last code is still that of the role record, so the second object sent neither a splash
    // request nor a login.
    EXPECT_EQ(SentCodes().back(), 39);
}

TEST_F(StartUpTest, ASecondStartUpObjectAsksForTheSplashAgainWhileLoggedOut) {
    Channel(GameSetting::ChannelType::Android);
    world.Create("FirstIn")->AddComponent<FirstIn>();
    world.Step();
    GameObject* second = world.Create("FirstIn");
    second->AddComponent<FirstIn>();
    // The first object is still there, so the second is destroyed within AddComponent and not a
    // frame later.
    EXPECT_FALSE(second->IsAlive());
    world.Step();
    // The second one asked for the splash and was gone before its scene started.
    EXPECT_EQ(SentCodes(), (std::vector<int>{11, 1, 11}));
}

TEST_F(StartUpTest, TheStartUpHooksLogEachResult) {
    Channel(GameSetting::ChannelType::Android);
    world.Create("FirstIn")->AddComponent<FirstIn>();
    world.Step();
    Answer(0, "");
    Answer(3, "");
    Answer(9, "");
    Answer(10, "");
    Answer(1, "");
    // Five answers give six texts, because the account switch logs two.
    for (const char* text : {"初始化成功，登录游戏", "登录失败！", "用户账号登出！", "切换账号成功！",
                             "Account switching succeeded", "SDK初始化失败！"})
        EXPECT_TRUE(world.logs().Contains(text)) << text;
    // The failed login and both texts of the switch are logged as errors, in the order of the
    // answers. The failed initialisation is logged too, but not at this level.
    EXPECT_EQ(world.logs().Messages(LogType::Error),
              (std::vector<std::string>{"登录失败！", "切换账号成功！", "Account switching succeeded"}));
}

}  // namespace
