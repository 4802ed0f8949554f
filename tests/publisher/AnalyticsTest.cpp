// The analytics facade: no back end, a missing one, and one that is there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "TestBackEnds.h"

using namespace Engine;
using namespace VexorSDK;
using PublisherTest::RecordingAnalytics;

namespace {

// Drives the analytics facade with the test back ends registered, then checks what reached the
// recording adapter and what reached the log. Each test picks a channel and an analytics type
// first, and those that need a working adapter hold a BackEndsPresent object while it should be
// found. CallEverything makes eight calls in a fixed order, and the expected counts and lists
// follow from it.
class AnalyticsTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        PublisherTest::RegisterTestBackEnds();
    }
    static void CallEverything() {
        AnalyticsManager& a = AnalyticsManager::Instance();
        a.Init();
        a.setRegister("r");
        a.Login("l");
        a.setCustom("e", "d");
        a.TrackAdEvent(AdParams{});
        a.setUserProperty("p");
        a.setUserSetOnce("o");
        a.setTrackUserAdd("t");
    }
};

TEST_F(AnalyticsTest, WithoutABackEndEveryCallIsSkippedSilently) {
    Channel(GameSetting::ChannelType::TiKTok, GameSetting::AnalyticsType::NoAnalytics);
    PublisherTest::BackEndsPresent present;
    // Cleared after the set-up, so the empty log below speaks for the eight calls alone.
    world.logs().Clear();
    CallEverything();
    EXPECT_TRUE(world.logs().Messages().empty());
    EXPECT_TRUE(RecordingAnalytics::calls.empty());
    EXPECT_EQ(AnalyticsManager::Instance().analyticsInterface(), nullptr);
}

TEST_F(AnalyticsTest, AMissingAdapterIsLoggedOnEachCallAndTriedAgain) {
    Channel(GameSetting::ChannelType::TiKTok, GameSetting::AnalyticsType::GravityEngine);
    CallEverything();
    // Eight calls give eight messages: a failed Init does not stop the calls after it, and none is
    // logged twice.
    EXPECT_EQ(world.logs().CountContaining("VEXORSDK AnalyticsManager _analyticsInterface Exception:"), 8);
    EXPECT_EQ(world.logs().Messages().size(), 8u);
    // Once the adapter can be made, the next call finds it.
    PublisherTest::BackEndsPresent present;
    // The list holds this one call, so the eight that failed earlier are not replayed once the
    // adapter is there.
    AnalyticsManager::Instance().setCustom("level", "{\"n\":1}");
    EXPECT_EQ(RecordingAnalytics::calls, std::vector<std::string>{"setCustom level {\"n\":1}"});
}

TEST_F(AnalyticsTest, ThePresentAdapterGetsEveryCall) {
    Channel(GameSetting::ChannelType::TiKTok, GameSetting::AnalyticsType::GravityEngine);
    PublisherTest::BackEndsPresent present;
    CallEverything();
    EXPECT_EQ(RecordingAnalytics::calls,
              (std::vector<std::string>{"Init", "setRegister r", "Login l", "setCustom e d", "TrackAdEvent  0 0",
                                        "setUserProperty p", "setUserSetOnce o", "setTrackUserAdd t"}));
}

TEST_F(AnalyticsTest, AnAdapterThatFailsIsLoggedAndPlayGoesOn) {
    Channel(GameSetting::ChannelType::TiKTok, GameSetting::AnalyticsType::GravityEngine);
    PublisherTest::BackEndsPresent present;
    RecordingAnalytics::throws = true;
    AnalyticsManager::Instance().setCustom("e", "d");
    EXPECT_TRUE(world.logs().Contains("analytics service unreachable"));
    // setCustom failed and left no entry, yet this call is recorded although the test never clears
    // the throws flag.
    AnalyticsManager::Instance().setRegister("r");
    EXPECT_EQ(RecordingAnalytics::calls, std::vector<std::string>{"setRegister r"});
    // A back end built on the base serves nothing it does not override.
    struct Bare : AnalyticsInterfaceManager {};
    Bare bare;
    // Called directly and not through the facade, so the exception reaches the test instead of the
    // log.
    EXPECT_THROW(bare.Init(), NotImplementedException);
}

TEST_F(AnalyticsTest, TheMiniGameChannelSendsItsAnalyticsOperationsToTheAdapter) {
    Channel(GameSetting::ChannelType::TiKTok, GameSetting::AnalyticsType::GravityEngine);
    PublisherTest::BackEndsPresent present;
    VexorSDKInterface& channel = VexorSDKManager::Interface();
    channel.UmCustomEvent("e", "d");
    channel.UmRegisterEvent("r");
    channel.setUserProperty("u");
    channel.setUserSetOnce("o");
    channel.setTrackUserAdd("t");
    // Init heads the list although the test never calls it; it comes from fetching or using the
    // channel.
    EXPECT_EQ(RecordingAnalytics::calls, (std::vector<std::string>{"Init", "setCustom e d", "setRegister r",
                                                                   "setUserProperty u", "setUserSetOnce o",
                                                                   "setTrackUserAdd t"}));
}

}  // namespace
