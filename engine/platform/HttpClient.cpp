/*
 * Runs HTTP requests without blocking, over one curl multi handle they share. Start builds a state
 * and adds it to the active list; Step has to be called repeatedly to move the transfers on, and
 * it sorts ended ones into success or error. Answers, failed setups and cancels all go through
 * Finish, which frees the curl handles and queues Deliver on the main-thread dispatcher; Deliver
 * runs the completion, then completes the operation. A generation number ties each state to the
 * current run, so Reset can drop deliveries already queued.
 */
#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <exception>

#include <curl/curl.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace Engine {

// Shared by the caller's HttpRequest, the active list and the queued delivery, so it outlives
// whichever of them goes first. The curl callbacks hold a raw pointer to it, which is why the easy
// handle must be released before the state dies.
struct HttpRequest::State {
    std::string url;
    HttpResponse response;
    AsyncOperation operation;
    HttpClient::Completion done;
    // The transfer ended (or was cancelled) and its delivery is queued.
    bool finished = false;
    int startFrame = 0;
    // Copied from Transfers at the start; a mismatch later means a Reset came in between.
    int generation = 0;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl reads the body from here without copying it, so it must stay unchanged while the
    // transfer runs.
    std::string postBody;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
constexpr LogTag kHttp{"HttpClient"};

using StatePtr = std::shared_ptr<HttpRequest::State>;

struct Transfers {
    CURLM* multi = nullptr;
    std::vector<StatePtr> active;
    int generation = 1;

    // Easy handles have to leave the multi handle before it is cleaned up, so the transfers are
    // released first.
    ~Transfers() {
        for (auto& s : active) Release(*s);
        active.clear();
        if (multi) curl_multi_cleanup(multi);
    }
    // Nulls what it frees, so a second call on the same state does nothing. The header list goes
    // after the easy handle that refers to it.
    void Release(HttpRequest::State& s) {
        if (s.easy) {
            if (multi) curl_multi_remove_handle(multi, s.easy);
            curl_easy_cleanup(s.easy);
            s.easy = nullptr;
        }
        if (s.headers) {
            curl_slist_free_all(s.headers);
            s.headers = nullptr;
        }
    }
};
Transfers& T() {
    static Transfers t;
    return t;
}
// The static makes curl's global setup run once, on first use; functions here that may be the
// first to touch curl call it.
void GlobalInit() {
    static const bool kInitialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)kInitialised;
}

const int kResetHook = Runtime::AddResetHook([] { HttpClient::Reset(); });

const HttpResponse& EmptyResponse() {
    static const HttpResponse r;
    return r;
}

void Deliver(const StatePtr& s) {
    // A delivery queued before a Reset ends here, without running the completion.
    if (s->generation != T().generation) return;
    // The completion belongs to a later frame than the send, even when the answer was instant.
    if (Time::frameCount() <= s->startFrame) {
        // Goes round the queue again until the frame number has moved on: a request sent in frame
        // 10 is delivered in frame 11 at the earliest.
        MainThreadDispatcher::Enqueue([s] { Deliver(s); });
        return;
    }
    if (s->done) {
        // Moved out first, so the completion can run only once and its captures are freed when
        // this block ends.
        auto done = std::move(s->done);
        s->done = nullptr;
        try {
            done(s->response);
        } catch (const std::exception& e) {
            // A standard exception is logged and goes no further, so the operation below still
            // completes.
            Debug::LogException(e);
        }
    }
    // Comes after the completion, so isDone() is still false while that runs.
    s->operation.Complete(!s->response.ok(), s->response.error);
}

// Ends the transfer's curl side and queues the delivery.
void Finish(const StatePtr& s) {
    Transfers& t = T();
    // Released before the delivery is queued, so curl can no longer write into the response that
    // the completion will read.
    t.Release(*s);
    std::erase(t.active, s);
    s->finished = true;
    MainThreadDispatcher::Enqueue([s] { Deliver(s); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpRequest::State*>(user);
    s->response.body.append(data, size * count);
    // curl takes any other count as a write error and aborts the transfer.
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpRequest::State*>(user);
    std::string_view line(data, size * count);
    // An answer may carry several status lines, such as an interim 100 before the final 200; each
    // overwrites the last, so the final one stays.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        s->statusLine = std::string(line);
    }
    return size * count;
}

std::optional<int> ParsePort(const std::string& text) {
    // Five digits at most keep the value at 99999 or below, so the sum cannot overflow; the range
    // check then refuses 0 and 65536.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || value > 65535) return std::nullopt;
    return value;
}

// Takes the same queued route as a real answer, so the caller has its HttpRequest before the
// completion runs.
void FailAtOnce(const StatePtr& s, const std::string& error) {
    s->response.result = HttpResult::ConnectionError;
    s->response.error = error;
    Finish(s);
}

// A null postBody makes a GET, and contentType is then ignored. Failures come back through the
// response, never as an exception from curl.
HttpRequest Start(const std::string& url, const HttpOptions& options, HttpClient::Completion done,
                  const std::string* postBody, const std::string& contentType) {
    GlobalInit();
    Transfers& t = T();
    auto s = std::make_shared<HttpRequest::State>();
    s->url = url;
    s->done = std::move(done);
    s->startFrame = Time::frameCount();
    s->generation = t.generation;
    s->response.result = HttpResult::InProgress;

    if (!t.multi) t.multi = curl_multi_init();
    s->easy = curl_easy_init();
    // Listed before the first failure check, since Finish expects to take the state off this list.
    t.active.push_back(s);
    if (!t.multi || !s->easy) {
        FailAtOnce(s, "HTTP transfers are unavailable (curl failed to start)");
        return HttpRequest(s);
    }

    CURL* e = s->easy;
    bool ok = true;
    // Remembers a failure across the whole run of options, so one check after the last of them is
    // enough.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, s.get()));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get()));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get()));
    // Zero or less sets no limit. A tiny positive value is raised to 1 ms, because curl reads 0 as
    // no timeout: 0.0004 s would otherwise truncate to 0.
    if (options.timeoutSeconds > 0.0)
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(options.timeoutSeconds * 1000.0))));

    if (postBody) {
        s->postBody = *postBody;
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, s->postBody.data()));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->postBody.size())));
        s->headers = curl_slist_append(s->headers, ("Content-Type: " + contentType).c_str());
        // A waiting "100 continue" handshake only costs a round trip here.
        s->headers = curl_slist_append(s->headers, "Expect:");
    }
    for (const auto& [name, value] : options.headers) {
        // curl drops a header given as "Name:"; "Name;" sends it with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure curl returns null and leaves the old list as it was, so headers keeps
        // pointing at it and Release can free it.
        if (curl_slist* grown = curl_slist_append(s->headers, line.c_str())) s->headers = grown;
        else ok = false;
    }
    if (s->headers) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->headers));

    if (!ok) {
        FailAtOnce(s, "HTTP request could not be set up for " + url);
        return HttpRequest(s);
    }
    // This only registers the transfer; it advances in Step.
    if (curl_multi_add_handle(t.multi, e) != CURLM_OK) {
        FailAtOnce(s, "HTTP request could not be queued for " + url);
        return HttpRequest(s);
    }
    return HttpRequest(s);
}
}  // namespace

const std::string& HttpRequest::url() const {
    static const std::string kEmpty;
    return _state ? _state->url : kEmpty;
}

bool HttpRequest::isDone() const { return _state && _state->operation.isDone(); }

// While the transfer runs, this shows the response as filled so far, with the result InProgress.
const HttpResponse& HttpRequest::response() const { return _state ? _state->response : EmptyResponse(); }

void HttpRequest::Cancel() {
    // A transfer that has already ended keeps its real result, and one from before a Reset is left
    // alone.
    if (!_state || _state->finished || _state->generation != T().generation) return;
    // Drops any partly received body. The completion still runs in a later frame, with the result
    // Cancelled.
    _state->response = HttpResponse{};
    _state->response.result = HttpResult::Cancelled;
    _state->response.error = "Request aborted";
    Finish(_state);
}

AsyncOperation HttpRequest::operation() const {
    if (_state) return _state->operation;
    // A request that was never sent is done and failed, so awaiting it does not hang.
    AsyncOperation none;
    none.Complete(true, "No request");
    return none;
}

HttpRequest HttpClient::Get(const std::string& url, const HttpOptions& options, Completion done) {
    return Start(url, options, std::move(done), nullptr, {});
}

HttpRequest HttpClient::PostForm(const std::string& url, const HttpFields& fields, const HttpOptions& options,
                                 Completion done) {
    std::string body = EncodeForm(fields);
    return Start(url, options, std::move(done), &body, "application/x-www-form-urlencoded");
}

HttpRequest HttpClient::PostRaw(const std::string& url, std::string body, const std::string& contentType,
                                const HttpOptions& options, Completion done) {
    // The pointer to the local body is enough, as Start copies it into the state before returning.
    return Start(url, options, std::move(done), &body, contentType);
}

std::string HttpClient::Escape(const std::string& text) {
    GlobalInit();
    std::string out;
    // The returned text belongs to curl and must go back through curl_free. A failure gives an
    // empty string.
    if (char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()))) {
        out = escaped;
        curl_free(escaped);
    }
    return out;
}

std::string HttpClient::EncodeForm(const HttpFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // The equals sign is added even for an empty name, so body is non-empty after the first
        // pair. The fields a="1 2" and b="x" give "a=1%202&b=x".
        if (!body.empty()) body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

// Needs a scheme, a host and a port, but the port may come from the scheme: an https URL without
// one gives 443. Scheme and host are lowered so they can be compared directly.
std::optional<HttpUrl> HttpClient::ParseUrl(const std::string& url) {
    GlobalInit();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
        char* text = nullptr;
        // Leaves out untouched when the part is missing.
        if (curl_url_get(handle.get(), which, &text, flags) != CURLUE_OK || !text) return false;
        out = text;
        curl_free(text);
        return true;
    };
    HttpUrl parts;
    std::string port;
    if (!part(CURLUPART_SCHEME, 0, parts.scheme) || !part(CURLUPART_HOST, 0, parts.host) ||
        !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, port))
        return std::nullopt;
    part(CURLUPART_PATH, 0, parts.path);
    auto lower = [](std::string& text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(parts.scheme);
    lower(parts.host);
    auto number = ParsePort(port);
    if (!number) return std::nullopt;
    parts.port = *number;
    return parts;
}

// Compares the host as it stands, so it expects the lower case that ParseUrl produces. The
// bracketed form is how curl returns an IPv6 host.
bool HttpUrl::IsLoopback() const {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

// Transfers whose delivery is queued but not yet run are no longer counted.
int HttpClient::activeCount() { return static_cast<int>(T().active.size()); }

void HttpClient::Step() {
    Transfers& t = T();
    if (t.active.empty() || !t.multi) return;
    int running = 0;
    CURLMcode code = curl_multi_perform(t.multi, &running);
    if (code != CURLM_OK) Debug::LogError(kHttp, Format("curl_multi_perform failed: {0}", curl_multi_strerror(code)));
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied out now, because the message is no longer valid once Finish
        // removes the handle.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = std::find_if(t.active.begin(), t.active.end(), [&](const StatePtr& s) { return s->easy == easy; });
        if (it == t.active.end()) continue;
        // A copy, not a reference into the list: Finish erases that entry while still using the
        // state.
        StatePtr s = *it;
        HttpResponse& r = s->response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.statusCode = status;
        char* type = nullptr;
        // The text belongs to the easy handle, so it is copied before Finish frees that.
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
        // A transfer error outranks the status, so a connection lost in the middle of a 200 answer
        // is a ConnectionError. Statuses below 400 count as success, including a 302, since
        // redirects are not followed.
        if (result != CURLE_OK) {
            r.result = HttpResult::ConnectionError;
            r.error = s->errorBuffer[0] ? std::string(s->errorBuffer) : std::string(curl_easy_strerror(result));
        } else if (status >= 400) {
            r.result = HttpResult::ProtocolError;
            r.error = s->statusLine.empty() ? Format("HTTP/1.1 {0}", status) : s->statusLine;
        } else {
            r.result = HttpResult::Success;
        }
        Finish(s);
    }
}

// Stops the transfers without running completions or completing operations. Raising the generation
// also silences deliveries still in the queue, while the multi handle is kept for later requests.
void HttpClient::Reset() {
    Transfers& t = T();
    for (auto& s : t.active) t.Release(*s);
    t.active.clear();
    ++t.generation;
}

}  // namespace Engine
