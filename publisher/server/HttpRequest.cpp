/*
 * Sends the channel's web requests and runs repeated timers, both as coroutines on one scene
 * object. A request passes the address check in Send, then Transfer adds the timeout and headers,
 * waits for the answer and hands it to the callback. Exceptions derived from std::exception that a
 * callback or timer action throws are logged here and go no further.
 */
#include "publisher/server/HttpRequest.h"

#include <cmath>
#include <exception>
#include <optional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "publisher/server/MiniSDKConfig.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::HttpRequest)

namespace {
// Catching here keeps a repeating timer going: an action that throws on one round is still called
// on the next.
void Run(const std::function<void()>& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

// A header value must not carry line breaks or other control characters.
bool FitForHeader(const std::string& value) {
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed
    // values they would count as below 0x20.
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool OnHost(const Engine::HttpUrl& target, const std::string& base) {
    // A server that is not configured matches nothing, so no token goes out on its account.
    if (base.empty()) return false;
    std::optional<Engine::HttpUrl> host = Engine::HttpClient::ParseUrl(base);
    return host && target.SameOrigin(*host);
}
}  // namespace

HttpRequest* HttpRequest::Instance() {
    if (HttpRequest* live = _instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create("HttpRequest");
    HttpRequest* client = go->AddComponent<HttpRequest>();
    _instance = client;
    return client;
}

void HttpRequest::Awake() {
    if (!_instance.get()) _instance = this;
}

std::string HttpRequest::Join(const std::string& base, const char* path) {
    std::string joined = base;
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    return joined + path;
}

float HttpRequest::SafeTimeout() const {
    const float t = requestTimeoutSeconds;
    // NaN, infinity, zero and negative settings give the default of 5 s; a finite 500 is cut to
    // 120 below.
    if (!std::isfinite(t) || t <= 0.0f) return DefaultTimeoutSeconds;
    return std::min(t, MaxTimeoutSeconds);
}

std::string HttpRequest::RefusalOf(const std::string& url) {
    std::optional<Engine::HttpUrl> parts = Engine::HttpClient::ParseUrl(url);
    if (!parts) return "refused: \"" + url + "\" is not an absolute address";
    if (parts->scheme == "https") return {};
    // Plain http passes only for a loopback address; other schemes fall through to the refusal.
    if (parts->scheme == "http" && parts->IsLoopback()) return {};
    return "refused: \"" + url + "\" is not https";
}

Engine::HttpFields HttpRequest::HeadersFor(const std::string& url) const {
    Engine::HttpFields headers;
    const std::string& token = MiniSDKConfig::token;
    if (token.empty()) return headers;
    std::optional<Engine::HttpUrl> target = Engine::HttpClient::ParseUrl(url);
    // The target is compared by origin with both configured servers, so requests elsewhere still
    // go out, but without the token.
    if (!target || !(OnHost(*target, Baseurl) || OnHost(*target, trackBaseurl))) return headers;
    if (!FitForHeader(token)) {
        Engine::Debug::LogError("VEXORSDK-Mini-SDK: the login token holds control characters and is not sent");
        return headers;
    }
    headers.emplace_back("Authorization", token);
    return headers;
}

void HttpRequest::HttpRequestGet(const std::string& url, Completion callback) {
    Send(Method::Get, url, {}, {}, std::move(callback));
}

void HttpRequest::HttpRequestPost(const std::string& url, const Engine::HttpFields& form, Completion callback) {
    Send(Method::PostForm, url, {}, form, std::move(callback));
}

void HttpRequest::HttpRequestPostJson(const std::string& url, const std::string& json, Completion callback) {
    Send(Method::PostJson, url, json, {}, std::move(callback));
}

void HttpRequest::Send(Method method, const std::string& url, std::string body, const Engine::HttpFields& form,
                       Completion callback) {
    // A refused request never starts a coroutine: its callback runs before Send returns, so
    // callers must be ready for it to run inside their own call.
    const std::string refusal = RefusalOf(url);
    if (!refusal.empty()) {
        Engine::HttpResponse refused;
        refused.result = Engine::HttpResult::ConnectionError;
        refused.error = refusal;
        if (callback) {
            try {
                callback(refused);
            } catch (const std::exception& e) {
                Engine::Debug::LogException(e);
            }
        }
        return;
    }
    StartCoroutine(Transfer(method, url, std::move(body), form, std::move(callback)));
}

// The parameters are taken by value because the coroutine goes on after the caller's strings and
// fields may be gone.
Engine::Coroutine HttpRequest::Transfer(Method method, std::string url, std::string body, Engine::HttpFields form,
                                        Completion callback) {
    Engine::HttpOptions options;
    options.timeoutSeconds = SafeTimeout();
    // The token is read when the transfer starts, so a login finishing later does not change a
    // request already under way.
    options.headers = HeadersFor(url);
    Engine::HttpRequest request;
    switch (method) {
        case Method::Get: request = Engine::HttpClient::Get(url, options); break;
        case Method::PostForm: request = Engine::HttpClient::PostForm(url, form, options); break;
        case Method::PostJson:
            request = Engine::HttpClient::PostRaw(url, std::move(body), "application/json;charset=utf-8", options);
            break;
    }
    co_await request;
    if (!callback) co_return;
    try {
        callback(request.response());
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

Engine::CoroutineHandle HttpRequest::setDelayTime(float time, int count, std::function<void()> action) {
    return StartCoroutine(Repeat(time, count, std::move(action)));
}

Engine::Coroutine HttpRequest::Repeat(float time, int count, std::function<void()> action) {
    // Written as a negation so that NaN also lands here; otherwise it would be passed on as a
    // waiting time. The count is ignored in this case.
    if (!(time > 0.0f)) {
        Run(action);
        co_return;
    }
    // The wait comes before the action: time 2 and count 3 run it after about 2, 4 and 6 s. A
    // count of 0 never runs it.
    for (int i = 0; count < 0 || i < count; ++i) {
        co_await Engine::WaitForSeconds(time);
        Run(action);
    }
}

}  // namespace VexorSDK
