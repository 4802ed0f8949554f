#pragma once
// The mini-game channel's HTTP client: GET, form POST and JSON POST as routines on its object, and
// the timers of the advert units. Requests go only over https, or plain http to this machine
// (development servers); anything else is refused before it is sent. The login token travels as
// "Authorization" only to the two configured publisher hosts, the service and the tracking server.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/platform/HttpClient.h"

namespace VexorSDK {

class HttpRequest : public Engine::Behaviour {
    ZE_OBJECT(HttpRequest, "VexorSDK.HttpRequest", Engine::Behaviour)

public:
    using Completion = std::function<void(const Engine::HttpResponse&)>;

    static constexpr const char* LoginPath = "/api/quorlan-vexorsdk-server/mobile/login/getMiniToken";
    static constexpr const char* ReportUserPath = "/api/quorlan-vexorsdk-server/mobile/reportUserAscribeTrack";
    static constexpr const char* AdConfigPath = "/api/quorlan-vexorsdk-advert/mobile/advert/downAdConfigure";
    static constexpr const char* TrackLinkPath = "/track/link/";
    static constexpr const char* TrackActivateMultiPath = "/track/mobile/activateMulti";
    static constexpr float DefaultTimeoutSeconds = 5.0f;
    static constexpr float MaxTimeoutSeconds = 120.0f;

    // The service and tracking servers ("https://host[:port]"); empty until the edition sets them.
    std::string Baseurl;
    std::string trackBaseurl;
    // Whole-request limit; kept within (0, 120] s.
    float requestTimeoutSeconds = DefaultTimeoutSeconds;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("Baseurl", Baseurl);
        v("trackBaseurl", trackBaseurl);
        v("requestTimeoutSeconds", requestTimeoutSeconds);
    }

    // The client; made on first use on a new object "HttpRequest" (which lives with its scene).
    static HttpRequest* Instance();

    std::string loginApi() const { return Join(Baseurl, LoginPath); }
    std::string reportUser() const { return Join(Baseurl, ReportUserPath); }
    std::string adConfig() const { return Join(Baseurl, AdConfigPath); }
    std::string trackLinkApi() const { return Join(trackBaseurl, TrackLinkPath); }
    std::string trackActivateMultiApi() const { return Join(trackBaseurl, TrackActivateMultiPath); }

    // The callback runs on the main thread in a later frame (at once for a refused address) with the
    // finished request: an error, or the answer.
    void HttpRequestGet(const std::string& url, Completion callback);
    void HttpRequestPost(const std::string& url, const Engine::HttpFields& form, Completion callback);
    // json goes as a UTF-8 body with "Content-Type" "application/json;charset=utf-8".
    void HttpRequestPostJson(const std::string& url, const std::string& json, Completion callback);

    // time 0 (or less): action once, at once. Otherwise every time seconds of game time, count times
    // in all, or without end when count is negative.
    Engine::CoroutineHandle setDelayTime(float time, int count, std::function<void()> action);

    // Why the address may not be requested; empty when it may.
    static std::string RefusalOf(const std::string& url);
    // The headers of a request to url: "Authorization" when a token is set, the address is on a
    // configured publisher host and the token is fit for a header.
    Engine::HttpFields HeadersFor(const std::string& url) const;
    float SafeTimeout() const;

    void Awake() override;

private:
    enum class Method { Get, PostForm, PostJson };
    static std::string Join(const std::string& base, const char* path);
    void Send(Method method, const std::string& url, std::string body, const Engine::HttpFields& form,
              Completion callback);
    Engine::Coroutine Transfer(Method method, std::string url, std::string body, Engine::HttpFields form,
                               Completion callback);
    Engine::Coroutine Repeat(float time, int count, std::function<void()> action);

    static inline Engine::Ref<HttpRequest> _instance;
};

}  // namespace VexorSDK
