// The channels without a native service, the client-event bus with its simulated advert canvases
// and page tabs, and the role record's builder.
#include <any>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "publisher/nonative/BtnPage.h"
#include "publisher/nonative/ClientEvents.h"
#include "publisher/nonative/SimulatedAdCanvas.h"
#include "publisher/nonative/VexorSDKInterfaceDefault.h"
#include "publisher/nonative/VexorSDKInterfaceNoAd.h"

using namespace Engine;
using namespace VexorSDK;

namespace {

// Writes down every event it hears, with the first parameter when it is a number.
struct EventLog : IClientEventListener {
    std::string name;
    // Not owned. Several logs can write to one vector, which then shows the order in which the
    // listeners were called.
    std::vector<std::string>* out;
    // Runs after the line is written, so a test can change the registrations in the middle of a
    // dispatch.
    std::function<void()> onEvent;
    EventLog(std::string n, std::vector<std::string>* o) : name(std::move(n)), out(o) {}
    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override {
        std::string line = name + ":" + ToString(type);
        // The pointer form of any_cast gives null for another type instead of throwing. Each
        // parameter that is exactly a float is added, so OpenIcon at 10 and 20 gives "log:OpenIcon
        // 10 20".
        for (const std::any& p : param)
            if (const float* f = std::any_cast<float>(&p)) line += " " + Engine::ToString(*f);
        out->push_back(line);
        if (onEvent) onEvent();
    }
};

// Adds two helpers to the shared fixture: one listens to the whole client-event bus, the other
// builds the object tree that the simulated canvases expect.
class NoNativeTest : public PublisherTest::PublisherFixture {
protected:
    void ListenToAll(EventLog& listener) {
        // The range is written out, so an event type numbered above 14 would go unheard until it
        // is raised here.
        for (int t = 0; t <= 14; ++t)
            EventManager::Instance().RegisterClientEventListener(static_cast<ClientEventType>(t), &listener);
    }
    // A canvas object as a scene authors it: a canvas, a canvas group and the close button.
    template <class T>
    T* MakeCanvas(Button** close = nullptr) {
        GameObject* root = world.Create(std::string(T::StaticType().ShortName()));
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // A value other than 1, so the test can see that the canvas component sets the alpha
        // itself.
        root->AddComponent<CanvasGroup>()->alpha = 0.25f;
        GameObject* panel = world.Create("Panel", root->transform());
        // The names matter: the icon test looks this object up by the path "Panel/AD".
        GameObject* ad = world.Create("AD", panel->transform());
        ad->AddComponent<RectTransform>();
        Button* button = world.Create("Close", ad->transform())->AddComponent<Button>();
        if (close) *close = button;
        // Added last, because a component wakes as soon as it is added to an active object and by
        // then the canvas, the group and the close button must exist.
        return root->AddComponent<T>();
    }
};

TEST_F(NoNativeTest, TheDefaultChannelLogsEachRequestAndTurnsAdvertsIntoClientEvents) {
    std::vector<std::string> events;
    EventLog listener("log", &events);
    // Listening to all types means that an unexpected event fails a case just as a missing one
    // does.
    ListenToAll(listener);
    VexorSDKInterfaceDefault channel;
    VEXORUserExtraData role;
    struct Case {
        std::function<void()> call;
        // Only the start of the last message is compared, so text that follows it, such as the
        // rest of the role record, does not matter.
        const char* log;
        std::vector<std::string> events;
    };
    // Requests that only log have an empty event list. The reward and the hidden video both raise
    // OpenRewardVideo, so listeners cannot tell them apart by type.
    const std::vector<Case> cases{
        {[&] { channel.switchAccount(); }, "切换账号", {}},
        {[&] { channel.submitExtraData(role); }, "提交游戏中角色数据：{\"dataType\":0", {}},
        {[&] { channel.Exit(); }, "退出", {}},
        {[&] { channel.ShowBanner("top", "d"); }, "显示Banner:top", {"log:OpenBanner"}},
        {[&] { channel.HideBanner(); }, "隐藏 HideBanner", {"log:HiddenBanner"}},
        {[&] { channel.ShowInters("d"); }, "显示插屏视频", {"log:OpenInters"}},
        {[&] { channel.ShowReward("d"); }, "显示激励视频", {"log:OpenRewardVideo"}},
        {[&] { channel.ShowHiddenVideo("d"); }, "显示隐藏激励视频", {"log:OpenRewardVideo"}},
        {[&] { channel.showBigNative("d"); }, "显示原生大图 showBigNative", {"log:OpenBigNative"}},
        {[&] { channel.hideBigNative(); }, "关闭原生大图", {"log:HidenBigNative"}},
        {[&] { channel.ShowFloatIcon(10, 20, "d"); }, "显示悬浮窗", {"log:OpenIcon 10 20"}},
        {[&] { channel.HideFloatIcon(); }, "隐藏悬浮窗", {"log:HiddenIcon"}},
        {[&] { channel.ShowNativeLucency(1.5f, 2, "d"); }, "显示透明原生广告", {"log:ShowNativeLucency 1.5 2"}},
        {[&] { channel.HideNativeLucency(); }, "隐藏透明广告", {"log:HideNativeLucency"}},
        {[&] { channel.CentermutualPush(1); }, "CentermutualPush", {}},
        {[&] { channel.setGameArchive("v1", "data"); }, "设置游戏数据：v1  data", {}},
        {[&] { channel.getGameArchive("v1"); }, "获取游戏存档：v1", {}},
        {[&] { channel.ClearGameArchive("v1"); }, "ClearGameArchive", {}},
        {[&] { channel.UmCustomEvent("id", "{}"); }, "打点事件：id {}", {}},
        {[&] { channel.UmRegisterEvent("reg"); }, "注册事件：reg", {}},
        {[&] { channel.setUserProperty("p"); }, "设置第三方统计用户属性p", {}},
        {[&] { channel.getGameObbRes("v"); }, "查询游戏数据：v", {}},
        {[&] { channel.getBlockedWords("w"); }, "getBlockedWords:w", {}},
        {[&] { channel.Openforum(); }, "打开论坛", {}},
        {[&] { channel.OpenMoreGame(); }, "打开更多游戏", {}},
        {[&] { channel.setVibrator(40); }, "震动：40", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        world.logs().Clear();
        events.clear();
        c.call();
        // An assertion rather than an expectation, since back() on an empty list is undefined.
        ASSERT_FALSE(world.logs().Messages().empty());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the text.
        EXPECT_EQ(world.logs().Messages().back().rfind(c.log, 0), 0u) << world.logs().Messages().back();
        EXPECT_EQ(events, c.events);
    }
    EXPECT_TRUE(channel.getIntersFlag() && channel.getVideoFlag() && channel.getHiddenVideoFlag() &&
                channel.getBigNativeFlag() && channel.isSupportExit() && channel.isSingleGame());
    EXPECT_FALSE(channel.getFloatIconFlag() || channel.getNativeLucencyFlag() || channel.getCustomSwitch());
    EXPECT_EQ(channel.requestChannelValue(), 0);
    // These two have no default answer. They throw instead of returning a made-up value, so a
    // caller on this channel must expect the exception.
    EXPECT_THROW(channel.getNewTime(), NotImplementedException);
    EXPECT_THROW(channel.CrossPushAction(1), NotImplementedException);
}

TEST_F(NoNativeTest, TheDefaultSplashLogsIn) {
    std::vector<bool> loginState;
    // The login flag is read inside the callback, which shows that it is set before listeners are
    // told. Reading it afterwards could not show that order.
    VexorSDKManager::Interface().OnLoginSuccess = [&](const std::string& msg) {
        loginState.push_back(Facade()->IsLogin && msg.empty());
    };
    // This object is not the manager's channel, yet its login reaches the manager's hook and the
    // facade, so the result does not depend on which instance was called.
    VexorSDKInterfaceDefault channel;
    channel.ShowSplash("");
    EXPECT_EQ(loginState, std::vector<bool>{true});
    EXPECT_TRUE(world.logs().Contains("显示闪屏"));
    EXPECT_TRUE(world.logs().Contains("登录"));
    channel.Logout();
    EXPECT_FALSE(Facade()->IsLogin);
    EXPECT_TRUE(world.logs().Contains("登出"));
}

TEST_F(NoNativeTest, TheNoAdvertChannelShowsNothingAndServesTheTabledAnswers) {
    std::vector<std::string> events;
    EventLog listener("log", &events);
    ListenToAll(listener);
    VexorSDKInterfaceNoAd channel;
    // Cleared after the channel is built, so the check for an empty log covers only the calls
    // below.
    world.logs().Clear();
    channel.ShowBanner("m", "d");
    channel.ShowInters("d");
    channel.showBigNative("d");
    channel.ShowHiddenVideo("d");
    channel.UmCustomEvent("e", "x");
    channel.Exit();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(world.logs().Messages().empty());
    // The flags say that adverts are available although none is shown, so a game goes on to make
    // its request and gets its answer below.
    EXPECT_TRUE(channel.getIntersFlag() && channel.getVideoFlag() && channel.isSupportExit());
    EXPECT_FALSE(channel.getFloatIconFlag() || channel.getCustomSwitch());
    EXPECT_THROW(channel.getNewTime(), NotImplementedException);
    std::vector<std::string> codes;
    // ShowReward calls this hook before it returns, once and with the code "1".
    VexorSDKManager::Interface().OnRewardVideo = [&](const std::string& code) { codes.push_back(code); };
    channel.ShowReward("d");
    EXPECT_EQ(codes, std::vector<std::string>{"1"});
}

TEST_F(NoNativeTest, TheBaseOfTheChannelsServesNothing) {
    // The base can be created on its own, so an operation that a channel forgets to override shows
    // up as an exception at run time, not as a compile error.
    VEXORSDKInterfaceManager base;
    EXPECT_THROW(base.Login(), NotImplementedException);
    EXPECT_THROW(base.getVideoFlag(), NotImplementedException);
    EXPECT_THROW(base.requestChannelValue(), NotImplementedException);
    EXPECT_THROW(base.ShowFloatIcon(0, 0, ""), NotImplementedException);
    // The operations with a body of their own do nothing.
    EXPECT_FALSE(base.isSupportExit());
    EXPECT_NO_THROW(base.OpenMoreGame());
}

// Three rules of the bus: a listener is held once per event type, the latest registration is
// called first, and changes made during a dispatch do not disturb the list being walked.
TEST_F(NoNativeTest, AListenerIsRegisteredOnceAndDispatchRunsFromTheLastOverASnapshot) {
    std::vector<std::string> heard;
    EventLog a("a", &heard), b("b", &heard), c("c", &heard), late("late", &heard);
    EventManager& events = EventManager::Instance();
    events.RegisterClientEventListener(ClientEventType::OpenInters, &a);
    events.RegisterClientEventListener(ClientEventType::OpenInters, &b);
    events.RegisterClientEventListener(ClientEventType::OpenInters, &c);
    // The second registration of a is refused with a log line and the count stays at 3. Otherwise
    // a would hear each event twice.
    events.RegisterClientEventListener(ClientEventType::OpenInters, &a);
    EXPECT_EQ(events.ListenerCount(ClientEventType::OpenInters), 3);
    EXPECT_EQ(world.logs().Count("The listener(listener) has been registered for Client Event(OpenInters)."), 1);

    events.DispatchClientEvent(ClientEventType::OpenInters);
    EXPECT_EQ(heard, (std::vector<std::string>{"c:OpenInters", "b:OpenInters", "a:OpenInters"}));

    // c removes itself and b adds a listener: a still runs once, the newcomer waits for the next one.
    c.onEvent = [&] { events.UnRegisterClientEventListener(ClientEventType::OpenInters, &c); };
    // Registering inside a dispatch adds to the live list but not to the snapshot, so late is
    // first called by the next dispatch.
    b.onEvent = [&] { events.RegisterClientEventListener(ClientEventType::OpenInters, &late); };
    heard.clear();
    events.DispatchClientEvent(ClientEventType::OpenInters);
    EXPECT_EQ(heard, (std::vector<std::string>{"c:OpenInters", "b:OpenInters", "a:OpenInters"}));
    // b removes a, which has not run yet: a is skipped, nobody runs twice.
    b.onEvent = [&] { events.UnRegisterClientEventListener(ClientEventType::OpenInters, &a); };
    heard.clear();
    events.DispatchClientEvent(ClientEventType::OpenInters);
    // The list is now a, b, late, walked from the end. late and b run, b removes a, and a is
    // passed over although the snapshot still holds it, so a listener removed in time is not
    // called.
    EXPECT_EQ(heard, (std::vector<std::string>{"late:OpenInters", "b:OpenInters"}));
    // Other types and types without listeners are left alone.
    heard.clear();
    // No listener was registered for this type, so the dispatch has to do nothing.
    events.DispatchClientEvent(ClientEventType::QRcode);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NoNativeTest, AGlobalObjectLivesUntilItIsReleased) {
    EventManager& first = EventManager::Instance();
    EXPECT_EQ(&EventManager::Instance(), &first);
    GameObject* kept = world.Create("Kept");
    GlobalObjectManager::Retain(kept);
    // Two objects are held: the event manager, which its first use retained, and the one just
    // added.
    EXPECT_EQ(GlobalObjectManager::RetainedCount(), 2u);
    // Destroys both held objects. The reference taken at the top must not be used from here on.
    GlobalObjectManager::Release();
    EXPECT_FALSE(EventManager::Exists());
    EXPECT_FALSE(kept->IsAlive());
    EXPECT_EQ(GlobalObjectManager::RetainedCount(), 0u);
    // Asking again creates a new manager, and the old registrations are gone, so listeners that
    // should go on hearing events must register again.
    EXPECT_EQ(EventManager::Instance().ListenerCount(ClientEventType::OpenInters), 0);
}

TEST_F(NoNativeTest, SimulatedCanvasesShowOnTheirEventAndHideOnTheirsOrTheirCloseButton) {
    Button* bannerClose = nullptr;
    auto* banner = MakeCanvas<UiCanvas_Banner>(&bannerClose);
    auto* inters = MakeCanvas<UiCanvas_Inters>();
    EXPECT_FALSE(banner->isShown());
    // A canvas starts hidden through the enabled state of its Canvas, not through alpha, which is
    // already 1 here.
    EXPECT_FALSE(banner->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(banner->GetComponent<CanvasGroup>()->alpha, 1.0f);

    EventManager& events = EventManager::Instance();
    events.DispatchClientEvent(ClientEventType::OpenBanner);
    EXPECT_TRUE(banner->isShown());
    EXPECT_TRUE(banner->GetComponent<Canvas>()->enabled());
    EXPECT_FALSE(inters->isShown());
    events.DispatchClientEvent(ClientEventType::HiddenBanner);
    EXPECT_FALSE(banner->isShown());
    events.DispatchClientEvent(ClientEventType::OpenBanner);
    // The close button hides the canvas on its own; the test sends no HiddenBanner event.
    bannerClose->Press();
    EXPECT_FALSE(banner->isShown());

    events.DispatchClientEvent(ClientEventType::OpenInters);
    EXPECT_TRUE(inters->isShown());
    Object::Destroy(inters->gameObject());
    // Destroying the object has to unregister it, because the bus would otherwise go on calling a
    // listener that is gone.
    EXPECT_EQ(events.ListenerCount(ClientEventType::OpenInters), 0);
}

TEST_F(NoNativeTest, ClosingTheSimulatedRewardVideoGrantsTheReward) {
    Channel(GameSetting::ChannelType::TiKTok);
    Button* close = nullptr;
    auto* reward = MakeCanvas<UiCanvas_RewardVideo>(&close);
    int rewards = 0;
    // On the mini-game channel without a platform back end the default services stand in.
    Facade()->ShowReward([&] { ++rewards; }, {});
    // The request passes from the facade through the channel to the default services, which raise
    // OpenRewardVideo, and the canvas shows itself on that event.
    EXPECT_TRUE(reward->isShown());
    // The game is paused while the simulated video is open; closing it must bring the scale back
    // to 1.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    close->Press();
    // The close button grants the reward, once, through the callback that was given to the facade.
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(reward->isShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(NoNativeTest, TheSimulatedIconMovesToItsPosition) {
    auto* icon = MakeCanvas<UiCanvas_Icon>();
    // A temporary channel is enough, because the position travels in the event's two parameters
    // and nothing is kept in the channel.
    VexorSDKInterfaceDefault().ShowFloatIcon(30, -12, "");
    EXPECT_TRUE(icon->isShown());
    // The two parameters become the anchored position of the advert object, with the negative
    // value kept, while the canvas itself stays in place.
    EXPECT_EQ(RectTransform::Of(icon->transform()->Find("Panel/AD")->gameObject())->anchoredPosition(), Vector2(30, -12));
    VexorSDKInterfaceDefault().HideFloatIcon();
    EXPECT_FALSE(icon->isShown());
}

TEST_F(NoNativeTest, PageTabsMarkTheAnnouncedIndex) {
    auto makeTab = [&](int index) {
        GameObject* go = world.Create("Tab");
        Button* button = go->AddComponent<Button>();
        GameObject* mark = world.Create("Mark", go->transform());
        // Fields are set before the tab wakes, as content sets them.
        go->SetActive(false);
        // Added to an inactive object, so the tab does not wake yet and its fields can still be
        // filled in.
        BtnPage* tab = go->AddComponent<BtnPage>();
        tab->Index = index;
        tab->Btn = button;
        tab->ObjSelected = mark;
        // The tab wakes here and finds its button already set.
        go->SetActive(true);
        return tab;
    };
    BtnPage* one = makeTab(1);
    BtnPage* two = makeTab(2);
    Page* pageTwo = world.Create("Page")->AddComponent<Page>();
    // Set after the page has woken, which is enough because the index is compared when a tab
    // announces one.
    pageTwo->Index = 2;

    // A press announces the tab's index, and each tab and page compares it with its own: 2 marks
    // the second tab and shows its page.
    two->Btn->Press();
    EXPECT_TRUE(two->ObjSelected->activeSelf());
    EXPECT_FALSE(one->ObjSelected->activeSelf());
    EXPECT_TRUE(pageTwo->gameObject()->activeSelf());
    one->Btn->Press();
    EXPECT_FALSE(two->ObjSelected->activeSelf());
    EXPECT_TRUE(one->ObjSelected->activeSelf());
    // A page with another index switches its whole game object off, where a tab only hides its
    // mark.
    EXPECT_FALSE(pageTwo->gameObject()->activeSelf());
}

// Fields that were given a value keep it and the others are filled in: vip falls back to "0", the
// other texts to "1".
TEST_F(NoNativeTest, TheRoleRecordBuilderFillsTheDefaults) {
    VEXORUserExtraDataBuilder b;
    b.vip = "";
    b.professionID = "7";
    b.roleLevelUpTime = 42;
    const VEXORUserExtraData data = b.builder();
    EXPECT_EQ(data.vip, "0");
    EXPECT_EQ(data.professionID, "7");
    for (const std::string& text : {data.professionName, data.power, data.partyID, data.partyName}) EXPECT_EQ(text, "1");
    EXPECT_EQ(data.roleLevelUpTime, 42);
    // Local milliseconds since 1970: within a day of the UTC count.
    const int64_t utc = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    // Local time is at most 14 hours away from UTC, so the count may differ by up to 50'400'000 ms
    // whatever time zone the test runs in.
    EXPECT_LE(std::llabs(data.roleCreateTime - utc), 14LL * 3600 * 1000);
}

}  // namespace
