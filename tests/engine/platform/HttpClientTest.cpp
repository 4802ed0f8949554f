// HTTP against a server on the loopback interface. These are real network transfers, so the
// waits are in real time; the one deliberately slow case is kept to a fraction of a second.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/testing/TestWorld.h"
#include "engine/platform/LoopbackServer.h"

using namespace Engine;

namespace {

using TestHttp::HttpServerRequest;
using TestHttp::HttpServerResponse;

// The routes the tests use, with a slow one that a test can release early.
class LoopbackServer {
public:
    // Each route goes in before the Start call at the end, as the wrapped server's On requires.
    // The handlers run on the server's own threads, not on the test's, so whatever they share with
    // the test needs a lock.
    LoopbackServer() {
        _server.On("GET", "/hello", [](const HttpServerRequest&) { return HttpServerResponse{200, "OK", "text/plain", "hello world", {}}; });
        _server.On("GET", "/missing", [](const HttpServerRequest&) { return HttpServerResponse{404, "Not Found", "text/plain", "nope", {}}; });
        // The target is built when the request comes in, so it carries the port the server was
        // really given.
        _server.On("GET", "/moved", [this](const HttpServerRequest&) {
            return HttpServerResponse{302, "Found", "text/plain", "", {{"Location", Url("/hello")}}};
        });
        _server.On("GET", "/slow", [this](const HttpServerRequest&) {
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex while it sleeps, so Release can take it. The predicate
            // also covers a Release that came before the request: the handler then answers at once
            // instead of sitting out the second.
            _wake.wait_for(lock, std::chrono::seconds(1), [this] { return _released; });
            return HttpServerResponse{200, "OK", "text/plain", "late", {}};
        });
        _server.On("POST", "/form", [](const HttpServerRequest&) { return HttpServerResponse{200, "OK", "text/plain", "ok", {}}; });
        _server.On("POST", "/json", [](const HttpServerRequest&) {
            return HttpServerResponse{200, "OK", "application/json", R"({"status":200})", {}};
        });
        _server.Start();
    }
    ~LoopbackServer() {
        // Stopping the server waits for handlers still running, and one parked in /slow would hold
        // that up for as long as a second, so it is let go first.
        Release();
        _server.Stop();
    }

    std::string Url(const std::string& path) const { return _server.Url(path); }
    // Lets slow handlers answer at once.
    void Release() {
        {
            // The flag changes under the mutex so that a handler which has just tested it, but is
            // not yet asleep, cannot miss the wake-up.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _wake.notify_all();
    }
    // Works on the copy that Seen makes under its lock, so a handler may record another request
    // meanwhile. With nothing recorded it returns an empty request, and the comparisons in a test
    // then fail instead of reading past the end.
    HttpServerRequest Last() {
        auto seen = _server.Seen();
        return seen.empty() ? HttpServerRequest{} : seen.back();
    }
    int RequestCount() { return static_cast<int>(_server.Seen().size()); }

private:
    // Declared first and therefore destroyed last, after the mutex and condition variable its
    // handlers use; the explicit Stop in the destructor is what ends the handlers before those go
    // away.
    TestHttp::LoopbackHttpServer _server;
    std::mutex _mutex;
    std::condition_variable _wake;
    // Guarded by _mutex. It goes from false to true and is never set back, so /slow requests after
    // a Release answer immediately as well.
    bool _released = false;
};

class HttpClientTest : public Testing::WorldTest {
protected:
    // Steps frames until the request is done or five seconds of real time have passed.
    bool Await(const HttpRequest& request) {
        // Real time bounds the loop because the transfer uses a real socket, while each Step gives
        // a finished answer a frame to be delivered in. A false result means the deadline passed,
        // so callers assert on it before they read the response.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            world.Step(0.125f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request.isDone();
    }

    // googletest builds a new fixture for each test, so the recorded requests and the released
    // flag never carry over from one test to the next.
    LoopbackServer server;
};

TEST_F(HttpClientTest, GetDeliversTheAnswerOnTheMainThreadInALaterFrame) {
    world.Step(0.125f);
    // Taken just before sending. The callback must see a higher number, so an answer handed over
    // inside Get or within the same frame fails the test.
    const int sentFrame = Time::frameCount();
    const auto mainThread = std::this_thread::get_id();
    int deliveredFrame = -1;
    bool onMainThread = false;
    HttpResponse seen;
    HttpOptions options;
    options.headers = {{"Authorization", "token-123"}};
    HttpRequest request = HttpClient::Get(server.Url("/hello"), options, [&](const HttpResponse& r) {
        deliveredFrame = Time::frameCount();
        onMainThread = std::this_thread::get_id() == mainThread;
        seen = r;
    });
    // Completion needs a frame, and no Step has run since Get, so the request is still open here
    // however fast the server was.
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(HttpClient::activeCount(), 1);
    ASSERT_TRUE(Await(request));

    EXPECT_GT(deliveredFrame, sentFrame);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(seen.result, HttpResult::Success);
    EXPECT_EQ(seen.statusCode, 200);
    EXPECT_EQ(seen.body, "hello world");
    EXPECT_EQ(seen.error, "");
    // rfind from position 0 can match only at the start, so this is a prefix test that tolerates a
    // charset after the type.
    EXPECT_EQ(seen.contentType.rfind("text/plain", 0), 0u) << seen.contentType;
    EXPECT_EQ(request.text(), "hello world");
    EXPECT_FALSE(request.operation().failed());
    EXPECT_EQ(HttpClient::activeCount(), 0);
    HttpServerRequest last = server.Last();
    EXPECT_EQ(last.method, "GET");
    EXPECT_EQ(last.Header("authorization"), "token-123");
}

TEST_F(HttpClientTest, FormFieldsArriveDecodedInOrder) {
    // The values hold the characters that separate form fields, & and =, along with quotes, a
    // space and non-ASCII text; one missed escape would split or change a field.
    const HttpFields fields{{"channelId", "7"}, {"extension", R"({"openId":"a b&c=d"})"}, {"name", "中文"}};
    // A space becomes %20, not +, and & becomes %26, so "x y&z" travels as one value.
    EXPECT_EQ(HttpClient::EncodeForm({{"a", "1"}, {"b", "x y&z"}}), "a=1&b=x%20y%26z");

    HttpRequest request = HttpClient::PostForm(server.Url("/form"), fields);
    ASSERT_TRUE(Await(request));
    ASSERT_TRUE(request.response().ok()) << request.error();
    HttpServerRequest last = server.Last();
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.Header("content-type"), "application/x-www-form-urlencoded");
    // Comparing with EncodeForm alone would not notice a mistake in the encoder itself, so the
    // body is also decoded by separate code and compared with the original fields, order included.
    EXPECT_EQ(last.body, HttpClient::EncodeForm(fields));
    EXPECT_EQ(TestHttp::DecodeForm(last.body), fields);
}

TEST_F(HttpClientTest, RawPostSendsTheBodyWithTheCallersContentType) {
    const std::string body = R"({"token":"x","name":"中文"})";
    HttpOptions options;
    // A very long timeout must neither delay nor fail a transfer that is answered at once.
    options.timeoutSeconds = 5000;
    HttpRequest request =
        HttpClient::PostRaw(server.Url("/json"), body, "application/json;charset=utf-8", options);
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.text(), R"({"status":200})");
    HttpServerRequest last = server.Last();
    EXPECT_EQ(last.body, body);
    EXPECT_EQ(last.Header("content-type"), "application/json;charset=utf-8");
    // Header gives an empty string for a header that never arrived, so this shows the client added
    // no authorization of its own.
    EXPECT_EQ(last.Header("authorization"), "");
}

TEST_F(HttpClientTest, FailuresAreReportedAsSuch) {
    // A port that was just free: nothing listens there.
    int closedPort = 0;
    {
        // The constructor binds a port chosen by the system, and leaving the block stops the
        // server and gives the port back.
        TestHttp::LoopbackHttpServer probe;
        closedPort = probe.port();
    }
    struct Case {
        std::string url;
        HttpResult result;
        long status;
        std::string error;  // exact, or empty for "any text"
        std::string body;
    };
    // An HTTP answer with an error status is a ProtocolError and keeps its status and body. A
    // request that got no answer at all is a ConnectionError with status 0 and an empty body.
    const std::vector<Case> cases{
        {server.Url("/missing"), HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", "nope"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", HttpResult::ConnectionError, 0, "", ""},
        // Only http and https are spoken: nothing is read from the disk.
        {"file:///etc/hostname", HttpResult::ConnectionError, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        bool called = false;
        HttpRequest request = HttpClient::Get(c.url, {}, [&](const HttpResponse&) { called = true; });
        ASSERT_TRUE(Await(request));
        EXPECT_TRUE(called);
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.responseCode(), c.status);
        EXPECT_TRUE(request.operation().failed());
        if (c.error.empty()) EXPECT_FALSE(request.error().empty());
        else EXPECT_EQ(request.error(), c.error);
        EXPECT_EQ(request.text(), c.body);
    }
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    HttpRequest request = HttpClient::Get(server.Url("/moved"));
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(request.responseCode(), 302);
    // The redirect points to a route that exists, so following it would succeed and raise this
    // count to 2.
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Last().path, "/moved");
}

TEST_F(HttpClientTest, ASlowAnswerTimesOut) {
    HttpOptions options;
    // A quarter of a second runs out well before the full second /slow may hold its answer, so the
    // client's timeout decides the outcome.
    options.timeoutSeconds = 0.25;
    HttpRequest request = HttpClient::Get(server.Url("/slow"), options);
    ASSERT_TRUE(Await(request));
    server.Release();
    EXPECT_EQ(request.result(), HttpResult::ConnectionError);
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
}

TEST_F(HttpClientTest, CancelStopsTheTransferAndStillCompletesLater) {
    int calls = 0;
    HttpResponse seen;
    HttpRequest request = HttpClient::Get(server.Url("/slow"), {}, [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    world.Step(0.125f);
    // Cancelling has two stages: the transfer leaves the active count at once, but the request is
    // done and its callback runs only in the next frame. The caller is never called back from
    // inside Cancel.
    request.Cancel();
    EXPECT_EQ(HttpClient::activeCount(), 0);
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(calls, 0);
    world.Step(0.125f);
    server.Release();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.result, HttpResult::Cancelled);
    EXPECT_EQ(seen.error, "Request aborted");
    EXPECT_TRUE(request.operation().failed());
    // Cancelling a finished request must change nothing; the extra frames would bring out a second
    // callback if one had been queued.
    request.Cancel();
    world.StepFrames(2, 0.125f);
    EXPECT_EQ(calls, 1);
}

// A component whose coroutine carries one request from start to end. The url must be set before
// the coroutine starts, because the body reads it for the Get. Fetch stores text before it sets
// finished, so a loop that sees finished can read text.
class Fetcher : public Behaviour {
    ZE_OBJECT(Fetcher, "Tests.Fetcher", Behaviour)
public:
    std::string url;
    std::string text;
    bool finished = false;
    Coroutine Fetch() {
        HttpRequest request = HttpClient::Get(url);
        // The request is a local of the coroutine and lives on across the suspension, so its text
        // can be read after resuming.
        co_await request;
        text = request.text();
        finished = true;
    }
};

TEST_F(HttpClientTest, ACoroutineAwaitsTheRequest) {
    auto* fetcher = world.Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/hello");
    fetcher->StartCoroutine(fetcher->Fetch());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Await needs the HttpRequest, which here is hidden inside the coroutine, so the same bounded
    // loop watches the finished flag instead.
    while (!fetcher->finished && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.125f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->text, "hello world");
}

}  // namespace

namespace {

TEST_F(HttpClientTest, AnEngineResetDropsTransfersWithoutCompletingThem) {
    bool called = false;
    HttpRequest request = HttpClient::Get(server.Url("/slow"), {}, [&](const HttpResponse&) { called = true; });
    world.Step(0.125f);
    // Unlike Cancel, Reset never completes the request: the callback stays uncalled and isDone
    // stays false in the frames that follow.
    HttpClient::Reset();
    server.Release();
    EXPECT_EQ(HttpClient::activeCount(), 0);
    // Cancelling after the reset must not queue a completion for the dropped transfer.
    request.Cancel();
    world.StepFrames(3, 0.125f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(request.isDone());
}

}  // namespace
