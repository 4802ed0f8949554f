#pragma once
// Asynchronous HTTP over libcurl. Transfers run on the main thread inside one curl multi handle
// that the frame loop advances without blocking once per frame (async phase), so no request state
// is ever shared with another thread. A finished transfer is handed to the main-thread dispatcher,
// and its completion (callback, then the awaitable operation) arrives in a later frame than the
// one that sent it.
//
// Only http and https are spoken, redirects are not followed (a 3xx arrives as the answer), and
// TLS certificates and host names are always verified: no request goes anywhere but to the URL the
// caller gave.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Coroutine.h"

namespace Engine {

enum class HttpResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, Cancelled = 4 };

// Name and value pairs, kept in the order given (headers, form fields).
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    HttpFields headers;
    // Whole transfer limit in seconds; 0 waits for ever.
    double timeoutSeconds = 0.0;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    // The HTTP status, 0 when no answer arrived.
    long statusCode = 0;
    // Empty on success; the transport's message, "HTTP/1.1 <code> <reason>" for an error status,
    // or "Request aborted".
    std::string error;
    // The answer's bytes, also for an error status.
    std::string body;
    // Content-Type of the answer, empty when it gave none.
    std::string contentType;

    bool ok() const { return result == HttpResult::Success; }
};

// The parts of an absolute URL as curl reads them (lower-case scheme and host; port filled in from
// the scheme when the URL gives none).
struct HttpUrl {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;

    // Same scheme, host and port.
    bool SameOrigin(const HttpUrl& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
    // 127.0.0.0/8, ::1 or "localhost".
    bool IsLoopback() const;
};

// The handle of one request; copies share it. Await it from a coroutine with co_await.
class HttpRequest {
public:
    struct State;
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool valid() const { return static_cast<bool>(_state); }
    const std::string& url() const;
    bool isDone() const;
    // The response so far; complete once isDone.
    const HttpResponse& response() const;
    HttpResult result() const { return response().result; }
    long responseCode() const { return response().statusCode; }
    const std::string& error() const { return response().error; }
    const std::string& text() const { return response().body; }
    // Stops the transfer; the completion (result Cancelled) still arrives in a later frame.
    // Nothing happens once the request is done or already cancelled.
    void Cancel();
    // Done together with the request; failed unless the result is Success.
    AsyncOperation operation() const;

private:
    std::shared_ptr<State> _state;
};

inline AsyncOperationAwaiter operator co_await(const HttpRequest& request) {
    return AsyncOperationAwaiter{request.operation()};
}

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // Main thread. The completion runs on the main thread; it may be empty.
    static HttpRequest Get(const std::string& url, const HttpOptions& options = {}, Completion done = {});
    // A URL-encoded form (application/x-www-form-urlencoded), fields in the order given.
    static HttpRequest PostForm(const std::string& url, const HttpFields& fields, const HttpOptions& options = {},
                                Completion done = {});
    // body is sent as is (UTF-8 text) with the given Content-Type.
    static HttpRequest PostRaw(const std::string& url, std::string body, const std::string& contentType,
                               const HttpOptions& options = {}, Completion done = {});
    // The encoded form body PostForm sends.
    static std::string EncodeForm(const HttpFields& fields);
    // Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~"), so
    // the text stays one query value or one path segment.
    static std::string Escape(const std::string& text);
    // Null when the text is not an absolute URL that curl accepts.
    static std::optional<HttpUrl> ParseUrl(const std::string& url);

    // Transfers not finished yet.
    static int activeCount();
    // Advances the transfers without blocking; the frame loop calls it.
    static void Step();
    // Drops every transfer without completing it (engine reset).
    static void Reset();
};

}  // namespace Engine
