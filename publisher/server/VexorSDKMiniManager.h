#pragma once
// The client of the publisher's server on the mini-game channels: the login that hands out the
// token, the advert configuration that drives the scheduler (the last good one kept in the
// preferences), and the attribution chain. Secrets never reach a log or analytics: the platform's
// login text is logged by its length only, and tokens in logged answers are masked.
#include <string>

namespace VexorSDK {

class VexorSDKMiniManager {
public:
    static constexpr const char* TAG = "VEXORSDK-Mini-SDK:";
    static constexpr const char* AdKey = "AdConfigData";

    // Made on first use; main thread.
    static VexorSDKMiniManager& Instance();
    static void Reset();

    // json is the platform's login text.
    void login(const std::string& json);
    void getAdConfigToApp();
    void ascribeTrackLink();
    void ascribeTrackActive();
    void reportUserAscribeTrack();

    // The activation request's signature over its values and the tracking key.
    static std::string ActivationSign(const std::string& trackChannelId, const std::string& gameAppId,
                                      const std::string& osType, const std::string& trackAppKey);
    // The first four characters (not bytes) of the tracking channel id, or all of a shorter one.
    static std::string GameAppIdOf(const std::string& trackChannelId);
    // The text with the values of "token" and "trackToken" masked wherever they stand, when it is
    // JSON; as it is otherwise.
    static std::string Redacted(const std::string& text);

private:
    // The stored configuration, when it still reads as one; empty otherwise.
    static std::string StoredConfiguration();
};

}  // namespace VexorSDK
