// The mini-game server client against publisher servers on the loopback interface. These are real
// transfers, so the waits are in real time; the one slow case is kept to a fraction of a second.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "TestBackEnds.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/LoopbackServer.h"
#include "foundation/save/GamePrefs.h"
#include "publisher/mini/TukControl.h"
#include "publisher/server/HttpRequest.h"
#include "publisher/server/MiniSDKConfig.h"
#include "publisher/server/VexorSDKMD5.h"
#include "publisher/server/VexorSDKMiniManager.h"

using namespace Engine;
using namespace VexorSDK;
using Client = VexorSDK::HttpRequest;
using TestHttp::HttpServerRequest;
using TestHttp::HttpServerResponse;
using TestHttp::LoopbackHttpServer;

namespace {

// Runs login, advert configuration, attribution and plain requests against local HTTP servers: the
// publisher's service, its tracking host and an unrelated one. A login stores the token and ids
// and then, depending on the settings, leads to the configuration request or to the attribution
// chain, which ends with a report to the service. Handlers read their answers from the fixture, so
// a test can change one before the next request. Transfers need real time and their callbacks need
// frames, so helpers step the world and sleep briefly until the work has drained. The closing
// tests check digests and masking without a server.
HttpServerResponse Json(const std::string& body, int status = 200) {
    return HttpServerResponse{status, status == 200 ? "OK" : "Error", "application/json", body, {}};
}

// Two fields end up under other names: extension becomes openId, and channelUserId becomes
// trackOpenId.
constexpr const char* kLoginAnswer =
    R"({"status":200,"data":{"token":"tok-secret","userId":"u1","nickName":"Nick","extension":"open-1","channelUserId":"cu-1"}})";
// Kept as exact text because the stored configuration is compared with it character by character.
constexpr const char* kConfig =
    R"({"advertSwitch":true,"adSwitch":{"bannerSwitch":true},"adBannerControl":{"maxCloseNum":3}})";

class ServerClientTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // The channel is set before the SDK interface is asked for at the end of set-up, since the
        // setting decides the channel.
        setting = Channel(GameSetting::ChannelType::TiKTok);
        service.On("POST", Client::LoginPath, [this](const HttpServerRequest&) { return Json(loginAnswer); });
        service.On("GET", Client::AdConfigPath, [this](const HttpServerRequest&) {
            return Json(configAnswer, configHttpStatus);
        });
        service.On("POST", Client::ReportUserPath, [](const HttpServerRequest&) { return Json(R"({"status":200})"); });
        // The pattern accepts whatever follows the link path, because the channel id stands there
        // and may itself contain a slash.
        tracking.On("POST", "/track/link/.*", [](const HttpServerRequest&) { return Json(R"({"status":200})"); });
        tracking.On("POST", Client::TrackActivateMultiPath, [](const HttpServerRequest&) {
            return Json(R"({"status":200,"data":{"deviceSource":"ds","trackDeviceId":"dev-9","trackToken":"tt-secret"}})");
        });
        tracking.On("GET", "/track/ping", [](const HttpServerRequest&) { return Json("{}"); });
        other.On("GET", "/elsewhere", [](const HttpServerRequest&) { return Json("{}"); });
        // Holds its answer until tear-down releases it, or for two seconds at most, so a client
        // limit of 0.3 seconds runs out first.
        other.On("GET", "/slow", [this](const HttpServerRequest&) {
            std::unique_lock lock(_mutex);
            _wake.wait_for(lock, std::chrono::seconds(2), [this] { return _released; });
            return Json("{}");
        });
        service.Start();
        tracking.Start();
        other.Start();
        client = Client::Instance();
        client->Baseurl = service.Url("");
        client->trackBaseurl = tracking.Url("");
        VexorSDKManager::Interface();
    }
    void TearDown() override {
        {
            // The flag is set under the lock so that the slow handler cannot miss the wake-up
            // between testing it and going to sleep. Once notified, the handler need not wait out
            // its two seconds.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _wake.notify_all();
    }

    // Steps frames until done answers true or five seconds of real time have passed.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Each pass advances game time by 0.05 seconds but sleeps only about a millisecond, so
            // game timers run far ahead of the transfers.
            world.Step(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last step still counts.
        return done();
    }
    // Steps until the server has seen count requests and the client has handled every answer (no
    // transfer, delivery or request routine left).
    bool Served(LoopbackHttpServer& server, size_t count) {
        // The count is the total since the server started, not the number of new requests. The
        // settling wait below runs even when the count was not reached, so late work does not
        // spill into the test's next step.
        const bool seen = StepUntil([&] { return server.Seen().size() >= count; });
        // An answer passes through a transfer, a delivery to the main thread and a coroutine, so
        // it is dealt with only when all three counts are zero in the same check. Follow-up
        // requests started by an answer are waited for as well.
        return StepUntil([] {
                   return HttpClient::activeCount() == 0 && MainThreadDispatcher::PendingCount() == 0 &&
                          CoroutineRunner::RunningCount() == 0;
               }) &&
               seen;
    }
    void LogIn() {
        VexorSDKMiniManager::Instance().login(R"({"code":"platform-credential"})");
        // This assertion ends only the helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(Served(service, 1));
    }

    LoopbackHttpServer service, tracking, other;
    Client* client = nullptr;
    GameSetting* setting = nullptr;
    std::string loginAnswer = kLoginAnswer;
    // The envelope has a status of its own besides the HTTP status below, and tests vary the two
    // separately.
    std::string configAnswer = std::string(R"({"status":200,"data":)") + kConfig + "}";
    int configHttpStatus = 200;

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _released = false;
};

TEST_F(ServerClientTest, LoginSendsItsFormAndStoresTheAnswer) {
    MiniSDKConfig::channelId = 7;
    MiniSDKConfig::gameVersion = "2.0.1";
    MiniSDKConfig::sdkVersionCode = "9";
    MiniSDKConfig::gameType = 2;  // no advert configuration
    setting->analyticsType = GameSetting::AnalyticsType::GravityEngine;
    PublisherTest::BackEndsPresent present;
    std::vector<std::string> logins;
    // The callback looks at IsLogin while it runs: the prefix "in:" proves that the facade was
    // already marked as logged in when the game heard of it.
    VexorSDKManager::Interface().OnLoginSuccess = [&](const std::string& msg) {
        logins.push_back(Facade()->IsLogin ? "in:" + msg : "out");
    };
    LogIn();

    const HttpServerRequest sent = service.Seen().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Header("authorization"), "");
    EXPECT_EQ(TestHttp::DecodeForm(sent.body), (HttpFields{{"channelId", "7"},
                                                           {"extension", R"({"code":"platform-credential"})"},
                                                           {"gameVersion", "2.0.1"},
                                                           {"sdkVersionCode", "9"}}));
    EXPECT_EQ(logins, std::vector<std::string>{"in:"});
    EXPECT_EQ(MiniSDKConfig::token, "tok-secret");
    EXPECT_EQ(MiniSDKConfig::userId, "u1");
    EXPECT_EQ(MiniSDKConfig::nickName, "Nick");
    EXPECT_EQ(MiniSDKConfig::openId, "open-1");
    EXPECT_EQ(MiniTtrackConfig::trackOpenId, "cu-1");
    // LogIn() waits for follow-up requests too, so a total of one proves that no configuration
    // request came after the login.
    EXPECT_EQ(service.Seen().size(), 1u);

    // Neither the platform's credential nor the token reaches a log or analytics.
    EXPECT_FALSE(world.logs().Contains("platform-credential"));
    EXPECT_FALSE(world.logs().Contains("tok-secret"));
    // The credential is replaced by its length: 9 characters before the value, 19 in
    // platform-credential and 2 after it make 30.
    EXPECT_TRUE(world.logs().Contains("VEXORSDK-Mini-SDK:login------------------->[30 characters withheld]"));
    // The log keeps the token's key and masks its value, while analytics below receives the data
    // object without the token field.
    EXPECT_TRUE(world.logs().Contains(R"(login------------------->result:{"status":200,"data":{"token":"***","userId")"));
    EXPECT_EQ(PublisherTest::RecordingAnalytics::calls,
              std::vector<std::string>{
                  R"(Login {"userId":"u1","nickName":"Nick","extension":"open-1","channelUserId":"cu-1"})"});
}

TEST_F(ServerClientTest, AFailedLoginReportsTheFailure) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The \r\n sits in a raw string, so it travels as JSON escapes and becomes control characters
    // only when the answer is parsed. The last two rows fail on the address: plain http is
    // accepted for the loopback servers but not for another host, and ftp not even for the
    // loopback address.
    const Case cases[] = {
        {"status", [this] { loginAnswer = R"({"status":401,"data":null})"; }},
        {"control characters in the token",
         [this] { loginAnswer = R"({"status":200,"data":{"token":"tok\r\nX-Evil: 1"}})"; }},
        {"no server", [this] { client->Baseurl = "http://127.0.0.1:1"; }},
        {"not https", [this] { client->Baseurl = "http://publisher.example"; }},
        {"other scheme", [this] { client->Baseurl = "ftp://127.0.0.1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        int failures = 0;
        VexorSDKManager::Interface().OnLoginFail = [&] { ++failures; };
        // Set to true first, so that false afterwards proves the failure cleared it.
        Facade()->IsLogin = true;
        VexorSDKMiniManager::Instance().login("{}");
        EXPECT_TRUE(StepUntil([&] { return failures > 0; }));
        EXPECT_FALSE(Facade()->IsLogin);
        EXPECT_EQ(MiniSDKConfig::token, "");
        // The address is put back after each row; the login answer is not, as the rows after the
        // second never reach the service.
        client->Baseurl = service.Url("");
    }
    EXPECT_TRUE(world.logs().Contains("login------------------->error:refused: \"http://publisher.example"));
    EXPECT_TRUE(world.logs().Contains("login------------------->error:the token holds control characters"));
    // Refused addresses never went out: the service saw only its two own answers.
    EXPECT_EQ(service.Seen().size(), 2u);
}

TEST_F(ServerClientTest, TheConfigurationIsStoredAppliedAndKeptThroughAFailedRequest) {
    MiniSDKConfig::channelId = 12;
    MiniSDKConfig::gameVersion = "1.0 beta";
    LogIn();
    // The login itself leads to the configuration request, which is therefore the second one the
    // service sees.
    ASSERT_TRUE(Served(service, 2));
    const HttpServerRequest request = service.Seen()[1];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.Header("authorization"), "tok-secret");
    EXPECT_EQ(GamePrefs::GetString(VexorSDKMiniManager::AdKey, ""), kConfig);
    EXPECT_TRUE(TukControl::Instance().isAdSwitch);
    EXPECT_EQ(TukControl::Instance().bannermaxCloseNum, 3);

    struct Case {
        const char* name;
        std::string answer;
        int httpStatus;
    };
    // The rows fail at different depths: a bad status inside a good HTTP answer, a bad HTTP
    // status, a value of the wrong type and no data at all. The first carries advertSwitch false,
    // so applying it would show.
    const Case cases[] = {
        {"status 500", R"({"status":500,"data":{"advertSwitch":false}})", 200},
        {"server error", "oops", 500},
        {"a configuration that does not read", R"({"status":200,"data":{"advertSwitch":"yes"}})", 200},
        {"no configuration", R"({"status":200})", 200},
    };
    size_t served = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configAnswer = c.answer;
        configHttpStatus = c.httpStatus;
        // The reset wipes the applied values, so the switch and the 3 found below must have been
        // read back from storage.
        TukControl::Reset();
        VexorSDKMiniManager::Instance().getAdConfigToApp();
        // One request per row: the total goes from 2 to 3 in the first round and reaches 6 in the
        // last.
        ASSERT_TRUE(Served(service, ++served));
        // The last good configuration is in force again, and still stored.
        EXPECT_TRUE(TukControl::Instance().isAdSwitch);
        EXPECT_EQ(TukControl::Instance().bannermaxCloseNum, 3);
        EXPECT_EQ(GamePrefs::GetString(VexorSDKMiniManager::AdKey, ""), kConfig);
    }
    EXPECT_TRUE(world.logs().Contains("getAdConfigToApp------------------->error:/advertSwitch: expected a boolean"));
}

TEST_F(ServerClientTest, WithoutAGoodStoredConfigurationAFailedRequestStartsNothing) {
    // The request fails in both rounds, so only the stored text could supply a configuration. The
    // second text is well-formed JSON, but its switch is a number where a boolean is expected.
    configHttpStatus = 503;
    for (const char* stored : {"", "{\"advertSwitch\":1}"}) {
        SCOPED_TRACE(stored);
        GamePrefs::SetString(VexorSDKMiniManager::AdKey, stored);
        TukControl::Reset();
        const size_t before = service.Seen().size();
        VexorSDKMiniManager::Instance().getAdConfigToApp();
        ASSERT_TRUE(Served(service, before + 1));
        EXPECT_FALSE(TukControl::Instance().isAdSwitch);
        EXPECT_FALSE(world.logs().Contains("VEXORSDK-Mini-Tuk:TukControl"));
    }
    EXPECT_TRUE(world.logs().Contains("the stored configuration does not read"));
}

TEST_F(ServerClientTest, TheAttributionChainRunsFromActivationWithoutLinkParameters) {
    MiniSDKConfig::channelId = 5;
    MiniSDKConfig::gameType = 2;
    // With tracking on and no trackParams set, login goes straight to activation. Game type 2
    // keeps the configuration request out, so the service's second request is the user report.
    MiniTtrackConfig::trackSwitch = true;
    MiniTtrackConfig::trackChannelId = "123456";
    MiniTtrackConfig::trackAppKey = "app-key";
    LogIn();
    ASSERT_TRUE(Served(tracking, 1));
    ASSERT_TRUE(Served(service, 2));

    ASSERT_EQ(tracking.Seen().size(), 1u);
    const HttpServerRequest activation = tracking.Seen()[0];
    EXPECT_EQ(activation.path, Client::TrackActivateMultiPath);
    EXPECT_EQ(activation.Header("authorization"), "tok-secret");
    // gameAppId is the first four characters of the channel id, 1234 of 123456.
    EXPECT_EQ(TestHttp::DecodeForm(activation.body), (HttpFields{{"trackChannelId", "123456"},
                                                                 {"gameAppId", "1234"},
                                                                 {"osType", "3"},
                                                                 {"sign", "56A17A1937BD47BAEA3F02026F11248A"}}));
    EXPECT_EQ(MiniTtrackConfig::deviceSource, "ds");
    EXPECT_EQ(MiniTtrackConfig::trackDeviceId, "dev-9");
    EXPECT_EQ(MiniTtrackConfig::trackToken, "tt-secret");
    EXPECT_FALSE(world.logs().Contains("tt-secret"));

    const HttpServerRequest report = service.Seen()[1];
    EXPECT_EQ(report.path, Client::ReportUserPath);
    // The report joins the settings, the login's user id and the device values from the activation
    // answer, so it can be sent only after that answer was handled.
    EXPECT_EQ(TestHttp::DecodeForm(report.body), (HttpFields{{"channelId", "5"},
                                                             {"deviceSource", "ds"},
                                                             {"trackChannelId", "123456"},
                                                             {"trackDeviceId", "dev-9"},
                                                             {"userId", "u1"}}));
    EXPECT_TRUE(world.logs().Contains("reportUserAscribeTrack------------------->result:{\"status\":200}"));
}

TEST_F(ServerClientTest, TheAttributionLinkCarriesTheChannelIdAsOnePathSegment) {
    MiniSDKConfig::channelId = 5;
    MiniSDKConfig::gameType = 2;
    MiniTtrackConfig::trackSwitch = true;
    MiniTtrackConfig::trackChannelId = "12/3?x=1#f";
    MiniTtrackConfig::trackAppKey = "k";
    MiniTtrackConfig::trackParams = "utm=ad";
    LogIn();
    // With link parameters present, the link request goes out first and activation follows, hence
    // two requests in a fixed order.
    ASSERT_TRUE(Served(tracking, 2));
    const HttpServerRequest link = tracking.Seen()[0];
    // The server shows the path decoded. Had the question mark gone out unescaped, the path would
    // have ended before it, at "/track/link/12/3".
    EXPECT_EQ(link.path, "/track/link/12/3?x=1#f");
    EXPECT_EQ(TestHttp::DecodeForm(link.body), (HttpFields{{"trackParams", "utm=ad"}, {"openId", "cu-1"}}));
    EXPECT_EQ(tracking.Seen()[1].path, Client::TrackActivateMultiPath);
    EXPECT_EQ(TestHttp::DecodeForm(tracking.Seen()[1].body)[1], (std::pair<std::string, std::string>{"gameAppId", "12/3"}));
}

TEST_F(ServerClientTest, AttributionStepsStopWhenASettingIsMissing) {
    VexorSDKMiniManager& mini = VexorSDKMiniManager::Instance();
    // The steps are called directly, without login or settings; each must log its own message and
    // return before starting a transfer.
    mini.ascribeTrackLink();
    mini.ascribeTrackActive();
    mini.reportUserAscribeTrack();
    for (const char* text : {"sdkConfig is null , can not do ascribeTrackLink",
                             "sdkConfig is null , can not do ascribeTrackActive",
                             "sdkConfig is null , can not do login report"})
        EXPECT_TRUE(world.logs().Contains(text)) << text;
    EXPECT_EQ(HttpClient::activeCount(), 0);
    EXPECT_EQ(VexorSDKMiniManager::GameAppIdOf("ab"), "ab");
    // The cut counts characters, not bytes: five characters of three UTF-8 bytes each give the
    // first four, 12 of 15 bytes. An id shorter than four comes back whole.
    EXPECT_EQ(VexorSDKMiniManager::GameAppIdOf("频道一二三"), "频道一二");
}

TEST_F(ServerClientTest, TheTokenGoesOnlyToTheTwoPublisherHosts) {
    // Sends one GET and returns the authorization header that the server received. Served() waits
    // until the request is finished, so the last one seen is the one just sent.
    auto authorizationAt = [&](LoopbackHttpServer& server, const std::string& url) {
        const size_t before = server.Seen().size();
        client->HttpRequestGet(url, nullptr);
        EXPECT_TRUE(Served(server, before + 1));
        return server.Seen().empty() ? std::string("-") : server.Seen().back().Header("authorization");
    };
    EXPECT_EQ(authorizationAt(other, other.Url("/elsewhere")), "");
    // The token is set by hand, so the results below depend on the address alone and not on a
    // login.
    MiniSDKConfig::token = "tok-secret";
    EXPECT_EQ(authorizationAt(service, service.Url(Client::AdConfigPath)), "tok-secret");
    EXPECT_EQ(authorizationAt(tracking, tracking.Url("/track/ping")), "tok-secret");
    EXPECT_EQ(authorizationAt(other, other.Url("/elsewhere")), "");
    // The same server under another host name is another host.
    const std::string byName = "http://localhost:" + std::to_string(service.port()) + Client::AdConfigPath;
    // Port and path equal those of the accepted request, so the spelling of the host alone makes
    // the difference.
    EXPECT_EQ(authorizationAt(service, byName), "");
    // A token unfit for a header is not sent at all.
    MiniSDKConfig::token = "a\nb";
    EXPECT_EQ(authorizationAt(service, service.Url(Client::AdConfigPath)), "");
    EXPECT_TRUE(world.logs().Contains("the login token holds control characters and is not sent"));
}

TEST_F(ServerClientTest, JsonPostsNameTheirCharacterSet) {
    LoopbackHttpServer echo;
    echo.On("POST", "/json", [](const HttpServerRequest&) { return Json("{}"); });
    echo.Start();
    std::string answered;
    // The callback leaves either the body or the error, so a failed transfer also ends the wait
    // and shows its reason in the comparison.
    client->HttpRequestPostJson(echo.Url("/json"), R"({"name":"中文"})",
                                [&](const HttpResponse& r) { answered = r.ok() ? r.body : r.error; });
    ASSERT_TRUE(StepUntil([&] { return !answered.empty(); }));
    EXPECT_EQ(answered, "{}");
    EXPECT_EQ(echo.Seen()[0].Header("content-type"), "application/json;charset=utf-8");
    EXPECT_EQ(echo.Seen()[0].body, R"({"name":"中文"})");
}

TEST_F(ServerClientTest, RequestsGiveUpAfterTheirTimeOut) {
    EXPECT_EQ(client->requestTimeoutSeconds, 5.0f);
    // Zero, negative and infinite limits fall back to the default of five seconds, while a finite
    // but large one is capped: 5000 becomes 120.
    for (float nonsense : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        client->requestTimeoutSeconds = nonsense;
        EXPECT_EQ(client->SafeTimeout(), 5.0f);
    }
    client->requestTimeoutSeconds = 5000.0f;
    EXPECT_EQ(client->SafeTimeout(), 120.0f);
    client->requestTimeoutSeconds = 0.3f;
    std::string error;
    client->HttpRequestGet(other.Url("/slow"), [&](const HttpResponse& r) { error = r.ok() ? "answered" : r.error; });
    ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
    EXPECT_NE(error, "answered");
}

TEST_F(ServerClientTest, TimersRunInGameTime) {
    int every = 0, once = 0, thrice = 0;
    // The arguments are the interval in seconds, the number of runs and the callback; -1 sets no
    // limit on the runs.
    client->setDelayTime(5, -1, [&] { ++every; });
    client->setDelayTime(0, 3, [&] { ++once; });
    client->setDelayTime(2, 3, [&] { ++thrice; });
    // An interval of zero runs the callback at once, inside the call, and just once in spite of
    // the count of 3.
    EXPECT_EQ(once, 1);
    // Steps of 0.25 add up exactly in binary, so the runs at 5, 10, 15, 20, 25 and 30 seconds all
    // fall within the advance. The limited timer runs at 2, 4 and 6 and then stops.
    world.AdvanceSeconds(30.0f, 0.25f);
    EXPECT_EQ(every, 6);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(once, 1);
    Time::SetTimeScale(0.0f);
    world.AdvanceSeconds(30.0f, 0.25f);
    EXPECT_EQ(every, 6);
}

TEST(VexorSDKMD5Test, DigestFormsMatchKnownValues) {
    struct Case {
        const char* text;
        const char* hex32;
        const char* hex16;
        const char* base64;
    };
    // The forms are views of one digest. The short one is characters 9 to 24 of the long one, so
    // 9E107D9D372BB6826BD81D3542A419D6 gives 372BB6826BD81D35. The form named 64 is the base64
    // text of the 16 raw bytes, whose opening nhB9 encodes 9E 10 7D. The last row pins that text
    // is hashed as UTF-8.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E", "8F00B204E9800998", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6", "372BB6826BD81D35",
         "nhB9nTcrtoJr2B01QqQZ1g=="},
        {"中", "AED1DFBC31703955E64806B799B67645", "31703955E64806B7", "rtHfvDFwOVXmSAa3mbZ2RQ=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VexorSDKMD5::EncryptMD5_32(c.text), c.hex32);
        EXPECT_EQ(VexorSDKMD5::EncryptMD5_16(c.text), c.hex16);
        EXPECT_EQ(VexorSDKMD5::EncryptMD5_64(c.text), c.base64);
    }
}

TEST(RedactionTest, TokensAreMaskedWhereverTheyStand) {
    // Both token and trackToken are masked, inside objects and lists alike, while other fields and
    // the order of the keys stay as they were.
    EXPECT_EQ(VexorSDKMiniManager::Redacted(R"({"status":200,"data":{"token":"t","list":[{"trackToken":"x"}]}})"),
              R"({"status":200,"data":{"token":"***","list":[{"trackToken":"***"}]}})");
    EXPECT_EQ(VexorSDKMiniManager::Redacted("plain text"), "plain text");
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "[";
    // A hundred brackets opened and closed are valid JSON, so the depth alone is refused, and the
    // whole answer is withheld instead of being printed unmasked.
    for (int i = 0; i < 100; ++i) deep += "]";
    EXPECT_EQ(VexorSDKMiniManager::Redacted(deep), "[answer withheld: nested too deeply]");
}

}  // namespace
