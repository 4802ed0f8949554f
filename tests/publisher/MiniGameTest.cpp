// The mini-game channel: its platform back end and the answers it gives itself, the advert units
// with their id rotation, reloads and results, and the scheduler's configuration and pacing on a
// seeded random generator and a clock of the test's own.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "TestBackEnds.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "publisher/mini/MiniGameManager.h"
#include "publisher/mini/TukControl.h"
#include "publisher/server/MiniSDKConfig.h"

using namespace Engine;
using namespace VexorSDK;

namespace {

// Stands in for one platform advert unit. Only the platform calls are overridden, and they just
// write down what they were given, so the base class's own logic for rotation, failure counts and
// reports runs as it is.
class FakeUnit : public TukAdInterface {
public:
    std::vector<std::string> loads;
    // One entry per show, in a form that depends on the overload called: the game data alone,
    // "msg|gamedata", or "x,y".
    std::vector<std::string> shows;
    int hides = 0;
    // Nothing is answered here. The unit stays unloaded until the test calls OnLoad itself, as a
    // platform would do later.
    void load(const std::string& id) override { loads.push_back(id); }
    void show() override { shows.push_back(gamedata); }
    void show(const std::string& msg) override { shows.push_back(msg + "|" + gamedata); }
    void show(float x, float y) override { shows.push_back(Engine::ToString(x) + "," + Engine::ToString(y)); }
    void hide() override { ++hides; }
};

// Owns the fake units and hands the scheduler plain pointers to them, looked up by the integer
// value of the advert type.
class FakeProvider : public TukManageAdInterface {
public:
    std::map<int, std::unique_ptr<FakeUnit>> units;
    // Adding a type a second time destroys the earlier unit, so a reference from the first call
    // must not be used after that.
    FakeUnit& Add(TukAdType type) {
        auto& unit = units[static_cast<int>(type)];
        unit = std::make_unique<FakeUnit>();
        return *unit;
    }
    TukAdInterface* TukAd(int type) override {
        // Looked up with find, because operator[] would insert an empty entry for a type that was
        // never added. Such a type answers null, and the scheduler has to cope with that.
        auto it = units.find(type);
        return it == units.end() ? nullptr : it->second.get();
    }
};

// Starts each test on the mini-game channel with a fixed seed, a clock moved by hand and a
// provider without units. The scheduler does not know the provider until the test calls
// UseProvider.
class MiniGameTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        Channel(GameSetting::ChannelType::TiKTok);
        // A fixed seed makes the shuffles, ratio draws and delays below the same on each run.
        Random::InitState(1234);
        // The lambda reads now through the fixture at each call, so a test moves the clock simply
        // by adding to now.
        TukControl::SetClock([this] { return now; });
        provider = std::make_shared<FakeProvider>();
    }
    // The scheduler is one shared object, so a value written through this is also what the channel
    // and the facade answer from.
    TukControl& control() { return TukControl::Instance(); }
    // A unit loaded and ready, registered with the scheduler.
    FakeUnit& Ready(TukAdType type) {
        // The unit goes into the provider only. The scheduler finds it once UseProvider has been
        // called.
        FakeUnit& unit = provider->Add(type);
        // Setting the flag directly takes the place of a successful OnLoad, so the unit can be
        // shown without a load first.
        unit.isload = true;
        return unit;
    }
    void UseProvider() { control().setTukManageAdInterface(provider); }

    // Milliseconds, used for the interval times between shows. It is separate from game time,
    // which world.AdvanceSeconds moves and which drives the reload timer and the drawn delays;
    // moving one does not move the other.
    int64_t now = 1'700'000'000'000;
    std::shared_ptr<FakeProvider> provider;
};

TEST_F(MiniGameTest, WithoutItsPlatformBackEndTheChannelFallsBackToTheDefaultServices) {
    // The cast gives null if the channel type chosen in SetUp led to any other channel class.
    auto* channel = dynamic_cast<MiniGameManager*>(&VexorSDKManager::Interface());
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->usesFallback());
    EXPECT_TRUE(world.logs().Contains("MiniGameManager.........1.0.4"));
    EXPECT_TRUE(world.logs().Contains("the platform back end TiTokInterfaceMini is missing"));
    // The default services finish the login within the call, so the flag can be read on the next
    // line.
    Facade()->Login();
    EXPECT_TRUE(Facade()->IsLogin);
}

TEST_F(MiniGameTest, ThePlatformBackEndServesAndTheChannelAnswersItsOwnQueries) {
    // Declared before the channel is fetched and kept to the end of the test. With it usesFallback
    // answers false, where the test above, without it, gets true.
    PublisherTest::BackEndsPresent present;
    auto* channel = dynamic_cast<MiniGameManager*>(&VexorSDKManager::Interface());
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->usesFallback());
    Facade()->ShowBanners("bottom", "secret data");
    Facade()->ShowReward({}, {});
    Facade()->Login();
    // The banner entry ends at the bar, so the data string given to ShowBanners does not reach the
    // back end. The reward request leaves only getVideoFlag: it ends at that question and no show
    // is recorded.
    EXPECT_EQ(PublisherTest::RecordingTikTokBackEnd::calls,
              (std::vector<std::string>{"ShowBanner bottom|", "getVideoFlag", "Login"}));

    // These answers come from the server configuration and the scheduler, not from the platform:
    // channel id 88 is returned as it stands, and an online game is reported as not a
    // single-player one.
    MiniSDKConfig::channelId = 88;
    MiniSDKConfig::onlineGame = true;
    control().customSwitch = true;
    EXPECT_EQ(Facade()->RequestChannelValue(), 88);
    EXPECT_FALSE(Facade()->isSingleGame());
    EXPECT_TRUE(Facade()->getCustomSwitch());
    // The current time, in milliseconds since 1970.
    EXPECT_EQ(Facade()->getNewTime(), now);
    // With no clock set the query must still answer with a plausible time in milliseconds; a
    // result in seconds would be far below the bound.
    TukControl::SetClock(nullptr);
    EXPECT_GT(Facade()->getNewTime(), 1'600'000'000'000LL);
}

// advertSwitch rules over the single switches: bannerSwitch is true in the same text, yet the
// banner unit gets no load.
TEST_F(MiniGameTest, AConfigurationWithTheSwitchOffStartsNothing) {
    FakeUnit& banner = provider->Add(TukAdType::Banner);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":false,"adSwitch":{"bannerSwitch":true}})");
    EXPECT_TRUE(world.logs().Contains("VEXORSDK-Mini-Tuk:Adall--------No"));
    EXPECT_FALSE(control().isAdSwitch);
    EXPECT_TRUE(banner.loads.empty());
    // The count of configuration lines is taken first and compared after the next call, which must
    // return without adding one.
    const int read = world.logs().CountContaining("VEXORSDK-Mini-Tuk:TukControl");
    control().analysisTukControlData("");
    EXPECT_EQ(world.logs().CountContaining("VEXORSDK-Mini-Tuk:TukControl"), read);
}

// Each text breaks at a different point: a missing adSwitch, a string or a number where a boolean
// belongs, a number too large for 32 bits, an array where an object belongs, and text that is cut
// off. None may throw out to the caller.
TEST_F(MiniGameTest, BadConfigurationsAreLoggedAndDropped) {
    const char* bad[] = {
        R"({"advertSwitch":true})",
        R"({"advertSwitch":"yes"})",
        R"({"advertSwitch":true,"adSwitch":{"bannerSwitch":1}})",
        R"({"advertSwitch":true,"adSwitch":{},"adIntersControl":{"startNum":4294967296}})",
        R"({"advertSwitch":true,"adSwitch":[]})",
        "[1,2]",
        "{",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        // Cleared for each text, so the expected count of one belongs to this text alone.
        world.logs().Clear();
        control().analysisTukControlData(json);
        EXPECT_EQ(world.logs().CountContaining("Exception-analysisTukControlData:"), 1);
    }
}

TEST_F(MiniGameTest, ServerValuesAreBoundedWhenRead) {
    // The empty adSwitch object has to be there: with advertSwitch on, a text without it is
    // dropped as a whole and no value would be read.
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{},
        "adIntersControl":{"startNum":-5,"intervalNum":-1,"intervalTime":2147483647},
        "adCombineControl":{"enableSwitch":true,"intersRatio":-7,"nativeIntersRatio":2147483647},
        "adCombineDelayed":{"delayedSwitch":true,"ejectionTime":-100,"ejectionEndTime":999999999,"ejectionInterval":-2},
        "adIncentiveVideoControl":{"startNum":-1,"limitNum":-3,"intervalTime":-60},
        "adBannerControl":{"refreshRate":-30,"loadIntervalTime":100000,"maxCloseNum":-1,"priority":"nativeBanner"}})");
    TukControl& c = control();
    EXPECT_EQ(c.interstStartNum, 0);
    EXPECT_EQ(c.interstIntervalNum, 0);
    // Negative values become 0 and times are capped at one day. This one is in seconds, so
    // 2147483647 becomes 24 * 3600 = 86400.
    EXPECT_EQ(c.interstIntervalTime, 86400);
    EXPECT_EQ(c.intersRatio, 0);
    // A ratio has a lower bound only, so the largest 32-bit value passes unchanged and the sum of
    // the ratios must not be formed in 32 bits.
    EXPECT_EQ(c.nativeIntersRatio, 2147483647);
    EXPECT_EQ(c.ejectionTime, 0);
    // The same cap of one day, but the ejection times are in milliseconds: 999999999 is cut to
    // 86'400'000.
    EXPECT_EQ(c.ejectionEndTime, 86'400'000);
    EXPECT_EQ(c.ejectionInterval, 0);
    EXPECT_EQ(c.videoStartNum, 0);
    EXPECT_EQ(c.videolimitNum, 0);
    EXPECT_EQ(c.videoIntervalTime, 0);
    EXPECT_EQ(c.refreshRate, 0);
    EXPECT_EQ(c.loadIntervalTime, 86400);
    EXPECT_EQ(c.bannermaxCloseNum, 0);
    EXPECT_EQ(c.priority, "nativeBanner");
    // The largest ratio still draws without overflow.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(c.getInterstControl(), "nativeInters");
}

TEST_F(MiniGameTest, TheConfigurationStartsTheSwitchedOnUnitsWithShuffledIds) {
    FakeUnit& banner = provider->Add(TukAdType::Banner);
    FakeUnit& reward = provider->Add(TukAdType::Reward);
    FakeUnit& hidden = provider->Add(TukAdType::HiddenVideo);
    FakeUnit& inters = provider->Add(TukAdType::Interst);
    UseProvider();
    // The id lists are split at semicolons. One list and the same two switches serve both the
    // reward and the hidden video, and the interstitial has an id but no switch, so it must not
    // load.
    control().analysisTukControlData(R"({"advertSwitch":true,
        "adSwitch":{"bannerSwitch":true,"videoSwitch":true},
        "adIncentiveVideoControl":{"enableSwitch":true},
        "advertIdMini":{"bannerAdvertId":"b1","incentiveVideoAdvertId":"v1;v2;v3","intersAdvertId":"i1"}})");
    EXPECT_TRUE(control().isAdSwitch);
    // The shuffled order is copied and the loads below are expected relative to it, so the checks
    // hold whatever order the seed gives.
    const std::vector<std::string> videoIds = control().incentiveVideoAdvertId;
    ASSERT_EQ(videoIds.size(), 3u);
    // Comparing as sets leaves the order open. Together with the size of 3 it shows that no id was
    // lost or doubled.
    EXPECT_EQ(std::set<std::string>(videoIds.begin(), videoIds.end()), (std::set<std::string>{"v1", "v2", "v3"}));
    EXPECT_EQ(banner.loads, std::vector<std::string>{"b1"});
    EXPECT_EQ(reward.loads, std::vector<std::string>{videoIds[0]});
    // The hidden video starts one id further on.
    EXPECT_EQ(hidden.loads, std::vector<std::string>{videoIds[1]});
    EXPECT_TRUE(inters.loads.empty());

    // Loads rotate through the ids, one each 5 s of game time while nothing is loaded.
    world.AdvanceSeconds(15.0f, 0.25f);
    // One load at the start and one after 5, 10 and 15 s make four, and the fourth wraps round to
    // the first id. Steps of 0.25 are exact in binary, so the times add up without drift.
    EXPECT_EQ(reward.loads, (std::vector<std::string>{videoIds[0], videoIds[1], videoIds[2], videoIds[0]}));
    // A loaded advert is not loaded again; the timer waits while the game is paused.
    reward.OnLoad(true, "");
    Time::SetTimeScale(0.0f);
    // The banner has not been reported as loaded, so it shows whether the timer runs: 20 s would
    // be four loads if the pause did not hold it.
    banner.loads.clear();
    world.AdvanceSeconds(20.0f, 0.25f);
    EXPECT_TRUE(banner.loads.empty());
    Time::SetTimeScale(1.0f);
    world.AdvanceSeconds(5.0f, 0.25f);
    // Five seconds after the pause the loaded reward still has its four loads and the banner has
    // exactly one, so paused time is not made up.
    EXPECT_EQ(reward.loads.size(), 4u);
    EXPECT_EQ(banner.loads.size(), 1u);
}

TEST_F(MiniGameTest, LoadingStopsAfterTenFailuresUntilAShowOrCloseAnswer) {
    FakeUnit& unit = provider->Add(TukAdType::Banner);
    // The unit is set up by hand, without the scheduler. With a single id each load asks for the
    // same one, and only the failure count can stop it.
    unit.bannerAdvertId = {"a"};
    unit.adtype = static_cast<int>(TukAdType::Banner);
    for (int i = 0; i < 10; ++i) {
        unit.LoadNext();
        unit.OnLoad(false, "no fill");
    }
    EXPECT_EQ(unit.failnum, 10);
    // At ten failures LoadNext returns without asking the platform, so the number of loads stays
    // at 10.
    unit.LoadNext();
    EXPECT_EQ(unit.loads.size(), 10u);
    // Even a failed show resets the count, so the next LoadNext gets through as the eleventh load.
    unit.OnShow(false, "");
    unit.LoadNext();
    EXPECT_EQ(unit.loads.size(), 11u);
    // Failures are counted in OnLoad, not in LoadNext, so ten answers in a row close loading again
    // without any new load between them.
    for (int i = 0; i < 10; ++i) unit.OnLoad(false, "");
    unit.LoadNext();
    EXPECT_EQ(unit.loads.size(), 11u);
    // A close resets the count and loads at once.
    unit.OnClose();
    EXPECT_EQ(unit.loads.size(), 12u);
}

TEST_F(MiniGameTest, UnitsReportByAdvertKindToTheFacadeAndToAnalytics) {
    GameSetting::Instance()->analyticsType = GameSetting::AnalyticsType::GravityEngine;
    PublisherTest::BackEndsPresent present;
    VexorSDKInterface& channel = VexorSDKManager::Interface();
    std::vector<std::string> seen;
    // Each of the seven hooks gets a recorder with its own name, so a report that arrives at the
    // wrong hook shows up in the text.
    const std::pair<const char*, VexorSDKInterface::AdCallback*> hooks[] = {
        {"splash", &channel.OnSplashResult}, {"banner", &channel.OnBannerResult},
        {"inters", &channel.OnIntersResult}, {"video", &channel.OnVideoResult},
        {"native", &channel.OnNativeResult}, {"icon", &channel.OnFloatIconResult},
        {"lucency", &channel.OnNativeLucencyResult}};
    // The name is copied into the lambda as a string because the hook is called long after this
    // loop. A structured binding also cannot be captured directly before C++20.
    for (const auto& [name, hook] : hooks)
        *hook = [&seen, name = std::string(name)](const AdParams& ad) {
            seen.push_back(name + " " + ad.platform + " " + ad.adCode + " " + ad.adSource + " " +
                           std::to_string(ad.adType) + " " + std::to_string(ad.adStatus) + " " + ad.gamedata);
        };
    struct Case {
        TukAdType kind;
        const char* hook;
        int adType;
    };
    // Twelve unit kinds fold into seven advert types. Banner and NativeBanner both report type 2,
    // for example, and only adSource, which carries the unit kind's number, tells them apart.
    const Case cases[] = {
        {TukAdType::Splash, "splash", 1},        {TukAdType::NativeSplash, "splash", 1},
        {TukAdType::Banner, "banner", 2},        {TukAdType::NativeBanner, "banner", 2},
        {TukAdType::Interst, "inters", 3},       {TukAdType::NativeInterst, "inters", 3},
        {TukAdType::InterstVideo, "inters", 3},  {TukAdType::Reward, "video", 4},
        {TukAdType::HiddenVideo, "video", 4},    {TukAdType::NativeBig, "native", 5},
        {TukAdType::FloatIcon, "icon", 6},       {TukAdType::NativeLucency, "lucency", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        seen.clear();
        PublisherTest::RecordingAnalytics::calls.clear();
        // A fresh unit that no provider knows: the report is made from the unit's own fields
        // alone.
        FakeUnit unit;
        unit.adtype = static_cast<int>(c.kind);
        unit.adid = "id7";
        unit.setGameData("level 3");
        unit.OnShow(true, "");
        const std::string kind = std::to_string(static_cast<int>(c.kind));
        EXPECT_EQ(seen, std::vector<std::string>{std::string(c.hook) + " tiktok id7 " + kind + " " +
                                                 std::to_string(c.adType) + " 504 level 3"});
        EXPECT_EQ(PublisherTest::RecordingAnalytics::calls,
                  std::vector<std::string>{"TrackAdEvent tiktok " + std::to_string(c.adType) + " 504"});
    }
    // Closes of either banner unit count against the banner maximum.
    FakeUnit banner;
    banner.adtype = static_cast<int>(TukAdType::NativeBanner);
    banner.OnClose();
    banner.OnClick();
    // One close and one click give a count of 1, so a click does not use up the banner maximum.
    EXPECT_EQ(control().bannerCloseNum, 1);

    // Through the facade: a banner show hears its unit's results.
    int closed = 0;
    // The close above came before these callbacks were set, so only the one after ShowBanner is
    // counted.
    AdShowCallbacks callbacks;
    callbacks.OnAdClosed = [&] { ++closed; };
    Facade()->ShowBanner("top", callbacks);
    banner.OnClose();
    EXPECT_EQ(closed, 1);
}

TEST_F(MiniGameTest, InterstitialsStartAfterTheStartCountOnTheIntervalCount) {
    FakeUnit& inters = Ready(TukAdType::Interst);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{"intersSwitch":true},
        "adIntersControl":{"startNum":2,"intervalNum":3,"intervalTime":0}})");
    std::vector<int> shownAt;
    for (int request = 1; request <= 10; ++request) {
        // Each request comes a second after the last. With an interval time of 0, the two counts
        // alone then decide.
        now += 1000;
        // The flag is true on each request, also on those that are not shown. It tells whether a
        // unit is ready, not whether the pacing allows a show.
        ASSERT_TRUE(control().getIntersFlag());
        const size_t before = inters.shows.size();
        control().showInterst("r" + std::to_string(request));
        if (inters.shows.size() > before) shownAt.push_back(request);
    }
    // Counts before the requests are 0..9: 3, 6 and 9 are at least 2 and divisible by 3.
    EXPECT_EQ(shownAt, (std::vector<int>{4, 7, 10}));
    // The first show carries the data of request 4. The three requests held back before it were
    // not kept for later.
    EXPECT_EQ(inters.shows.front(), "r4");
    // Each request raises the count, whether shown or not.
    EXPECT_EQ(control().InStartNum, 10);
}

TEST_F(MiniGameTest, InterstitialsKeepTheirIntervalTime) {
    FakeUnit& inters = Ready(TukAdType::Interst);
    UseProvider();
    control().analysisTukControlData(
        R"({"advertSwitch":true,"adSwitch":{"intersSwitch":true},"adIntersControl":{"intervalTime":30}})");
    control().showInterst("");
    // The configuration gives 30 seconds and the clock counts milliseconds, so these two requests
    // lie at the limit and one past it. One of them is shown, which with the first request makes
    // two.
    now += 30'000;
    control().showInterst("");
    now += 1;
    control().showInterst("");
    EXPECT_EQ(inters.shows.size(), 2u);
}

TEST_F(MiniGameTest, TheInterstitialKindIsDrawnByTheRatios) {
    Ready(TukAdType::NativeInterst);
    Ready(TukAdType::HiddenVideo);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{},
        "adCombineControl":{"enableSwitch":true,"intersRatio":0,"nativeIntersRatio":2,"intersVideoRatio":0,
                            "incentiveVideoRatio":1,"splashAdvertRatio":0}})");
    std::map<std::string, int> drawn;
    for (int i = 0; i < 3000; ++i) ++drawn[control().getInterstControl()];
    // Checked before the lookups below, because operator[] on the map would add any kind that is
    // missing.
    EXPECT_EQ(drawn.size(), 2u);
    // Each kind's share follows its ratio.
    EXPECT_NEAR(drawn["nativeInters"], 2000, 120);
    // Ratios of 2 and 1 share 3000 draws as 2000 and 1000. The standard deviation is about 26, so
    // 120 leaves ample room should the seed change.
    EXPECT_NEAR(drawn["incentiveVideo"], 1000, 120);
    EXPECT_TRUE(world.logs().Contains("VEXORSDK-Mini-Tuk:getInterstControl--------->True=="));

    // The flag follows the kind drawn; the switch off answers the plain interstitial.
    EXPECT_TRUE(control().getIntersFlag());
    // With no draw the kind is "inters", for which this provider has no unit, so the flag turns
    // false although the two other units are still ready.
    control().interstEnableSwitch = false;
    EXPECT_EQ(control().getInterstControl(), "inters");
    EXPECT_FALSE(control().getIntersFlag());
}

TEST_F(MiniGameTest, AnInterstitialWaitsItsDrawnDelayInGameTime) {
    FakeUnit& inters = Ready(TukAdType::Interst);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{"intersSwitch":true},
        "adCombineDelayed":{"delayedSwitch":true,"ejectionTime":1000,"ejectionEndTime":3000}})");
    control().showInterst("late");
    // Configured in milliseconds and kept in seconds: 1000 to 3000 becomes at least 1 and less
    // than 3.
    const float delay = control().delayedtime;
    EXPECT_GE(delay, 1.0f);
    EXPECT_LT(delay, 3.0f);
    EXPECT_TRUE(inters.shows.empty());
    // The two checks lie 0.2 s before and 0.2 s after the drawn delay, which is more than one step
    // of 0.1 s, so rounding in the steps cannot change the result.
    world.AdvanceSeconds(delay - 0.2f, 0.1f);
    EXPECT_TRUE(inters.shows.empty());
    world.AdvanceSeconds(0.4f, 0.1f);
    EXPECT_EQ(inters.shows, std::vector<std::string>{"late"});

    // An empty range gives no delay.
    control().ejectionTime = 3000;
    // The start now lies above the end, so nothing can be drawn and the show happens inside the
    // call, with no game time passing.
    control().ejectionEndTime = 1000;
    // Advancing game time left this clock where it was, so it is moved by hand.
    now += 1000;
    control().showInterst("at once");
    EXPECT_EQ(control().delayedtime, 0.0f);
    EXPECT_EQ(inters.shows.back(), "at once");
}

TEST_F(MiniGameTest, HiddenVideosKeepTheirLimitStartAndInterval) {
    FakeUnit& hidden = Ready(TukAdType::HiddenVideo);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{"videoSwitch":true},
        "adIncentiveVideoControl":{"enableSwitch":true,"startNum":1,"limitNum":2,"intervalTime":10}})");
    std::vector<std::string> codes;
    // A refused request is answered with the code "0", so the game is not left waiting for a
    // result.
    VexorSDKManager::Interface().OnRewardVideo = [&](const std::string& code) { codes.push_back(code); };
    auto request = [&](int64_t after) {
        now += after;
        control().showHiddenVideo("h");
    };
    request(0);       // before the start count
    request(0);       // shows
    request(5'000);   // too soon
    // This comes 5 + 6 = 11 s after the show, past the interval of 10 s. The refused request
    // between them did not start the interval again.
    request(6'000);   // shows
    request(60'000);  // over the limit
    EXPECT_EQ(hidden.shows.size(), 2u);
    EXPECT_EQ(codes, (std::vector<std::string>{"0", "0", "0"}));
    // Only shows count towards the limit, while all five requests count towards the start number.
    EXPECT_EQ(control().VdCount, 2);
    EXPECT_EQ(control().VdStartNum, 5);
}

TEST_F(MiniGameTest, BannersAreRefusedOnceANonZeroMaximumOfClosesIsReached) {
    FakeUnit& banner = Ready(TukAdType::Banner);
    FakeUnit& native = Ready(TukAdType::NativeBanner);
    UseProvider();
    control().analysisTukControlData(R"({"advertSwitch":true,"adSwitch":{"bannerSwitch":true},
        "adBannerControl":{"maxCloseNum":0}})");
    // No maximum: shows and hides go on.
    for (int i = 0; i < 3; ++i) {
        control().showBnner("bottom", "d");
        control().hideBnner();
    }
    // The three hides raised the close count, but a maximum of 0 means no limit, so each show got
    // through.
    EXPECT_EQ(banner.shows.size(), 3u);
    EXPECT_EQ(banner.hides, 3);

    control().bannermaxCloseNum = 2;
    // One close short of the maximum: the next show is allowed, the hide after it raises the count
    // to 2, and the show after that is refused.
    control().bannerCloseNum = 1;
    control().showBnner("bottom", "d");
    EXPECT_EQ(banner.shows.size(), 4u);
    control().hideBnner();
    control().showBnner("bottom", "d");
    EXPECT_EQ(banner.shows.size(), 4u);
    EXPECT_TRUE(world.logs().Contains("VEXORSDK-Mini-Tuk:showBnner--------->End:2==2"));

    // The native banner unit serves when it is the priority and switched on.
    control().bannerCloseNum = 0;
    // The priority alone is not enough; the native banner's own switch has to be on as well.
    control().priority = "nativeBanner";
    control().nativeBannerSwitch = true;
    control().showBnner("top", "n");
    EXPECT_EQ(native.shows, std::vector<std::string>{"top|n"});
}

TEST_F(MiniGameTest, ShowsWaitForTheirSwitchAndUnits) {
    FakeUnit& icon = Ready(TukAdType::FloatIcon);
    FakeUnit& big = Ready(TukAdType::NativeBig);
    // The units are ready, but their switches are off and the scheduler has no provider yet, so
    // both requests are dropped.
    control().showFloatIcon(1, 2, "");
    control().showBigNative("");
    EXPECT_TRUE(icon.shows.empty());
    // Without a provider the switches find no unit.
    control().floatSwitch = control().nativeBigSwitch = true;
    control().showFloatIcon(1, 2, "");
    EXPECT_TRUE(icon.shows.empty());
    EXPECT_FALSE(control().getFloatIconFlag());
    UseProvider();
    control().showFloatIcon(1, 2.5f, "");
    control().showBigNative("b");
    control().hideBigNative();
    // Exactly one show is recorded, so the requests refused earlier were not kept and run once the
    // provider arrived.
    EXPECT_EQ(icon.shows, std::vector<std::string>{"1,2.5"});
    EXPECT_EQ(big.shows, std::vector<std::string>{"b"});
    EXPECT_EQ(big.hides, 1);
    EXPECT_TRUE(control().getBigNativeFlag());
    EXPECT_TRUE(world.logs().Contains("VEXORSDK-Mini-Tuk:showFloatIcon--------->True==posx:1==posy2.5"));
}

TEST_F(MiniGameTest, ShufflingKeepsTheIdsAndFollowsTheSeed) {
    std::vector<std::string> ids{"a", "b", "c", "d", "e"};
    Random::InitState(7);
    TukControl::shuffleIds(ids);
    std::vector<std::string> again{"a", "b", "c", "d", "e"};
    // Seeding again just before the second shuffle repeats the same draws, so equal input must
    // give equal order.
    Random::InitState(7);
    TukControl::shuffleIds(again);
    EXPECT_EQ(ids, again);
    // A multiset ignores the order but keeps duplicates, so an id that was lost or doubled would
    // be noticed.
    EXPECT_EQ(std::multiset<std::string>(ids.begin(), ids.end()),
              (std::multiset<std::string>{"a", "b", "c", "d", "e"}));
    // A single id has no other place to go; the shuffle must accept such a list and leave it as it
    // is.
    std::vector<std::string> one{"x"};
    TukControl::shuffleIds(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}

}  // namespace
