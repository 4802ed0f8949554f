/*
 * Runs the channel's exchange with its servers: login, then the advert configuration and the
 * attribution calls. Each step sends a request through HttpRequest and continues in the callback,
 * so results travel between steps in the static fields of MiniSDKConfig and MiniTtrackConfig.
 * Login has to store its results before the later steps start, because their forms and headers
 * read them. Attribution runs link, activation and user report in that order, and begins at
 * activation when there are no link parameters. When the server gives no usable advert
 * configuration, the last stored one is used.
 */
#include "publisher/server/VexorSDKMiniManager.h"

#include <exception>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/platform/DynamicJson.h"
#include "engine/platform/HttpClient.h"
#include "foundation/save/GamePrefs.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/mini/AdvertParams.h"
#include "publisher/mini/TukControl.h"
#include "publisher/server/HttpRequest.h"
#include "publisher/server/MiniSDKConfig.h"
#include "publisher/server/VexorSDKMD5.h"

namespace VexorSDK {

namespace {
// A static inside a function is created on first use, so the slot is ready however the static
// objects of different source files are ordered at start.
std::unique_ptr<VexorSDKMiniManager>& Slot() {
    static std::unique_ptr<VexorSDKMiniManager> slot;
    return slot;
}
// Drops the manager on an engine reset; the next Instance() call builds a new one, so references
// to the old one must not be kept.
const int kResetHook = Engine::Runtime::AddResetHook([] { VexorSDKMiniManager::Reset(); });

void Log(const std::string& text) { Engine::Debug::Log(std::string(VexorSDKMiniManager::TAG) + text); }
void LogError(const std::string& text) { Engine::Debug::LogError(std::string(VexorSDKMiniManager::TAG) + text); }

// Tests the same byte range as FitForHeader in the HTTP client, so a token the client would
// decline to send is already turned down at login.
bool HasControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The answer's text for a log, or the transport's error.
std::string AnswerOrError(const Engine::HttpResponse& response) {
    return response.ok() ? VexorSDKMiniManager::Redacted(response.body) : response.error;
}

void LoginFailed() {
    // The flag is cleared before the event is raised, so a listener that reads IsLogin sees the
    // failed state.
    VexorSDKManager::Instance()->IsLogin = false;
    VexorSDKInterface::Raise(VexorSDKManager::Interface().OnLoginFail);
}

// Bounds the recursion of MaskTokens, so a deeply nested answer cannot exhaust the stack there.
constexpr int kRedactDepth = 64;

// Masks in place. False means the depth limit was passed and the value may be only partly masked,
// so the caller must not print it.
bool MaskTokens(Engine::DynamicJson::Json& value, int depth) {
    if (depth > kRedactDepth) return false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The key must match exactly, at whatever level it stands: {"data":{"token":"abc"}}
            // becomes {"data":{"token":"***"}}. The value is replaced whatever its type, so
            // nothing beneath it needs a visit.
            if (it.key() == "token" || it.key() == "trackToken") *it = "***";
            else if (!MaskTokens(*it, depth + 1)) return false;
        }
    } else if (value.is_array()) {
        for (auto& item : value)
            if (!MaskTokens(item, depth + 1)) return false;
    }
    return true;
}
}  // namespace

VexorSDKMiniManager& VexorSDKMiniManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<VexorSDKMiniManager>();
    return *Slot();
}

void VexorSDKMiniManager::Reset() { Slot().reset(); }

std::string VexorSDKMiniManager::Redacted(const std::string& text) {
    auto json = Engine::DynamicJson::Parse(text);
    if (!json) return text;
    Engine::DynamicJson::Json value = json->value();
    // Masking may have stopped halfway, so the value is dropped and a fixed text takes its place.
    if (!MaskTokens(value, 0)) return "[answer withheld: nested too deeply]";
    return value.dump();
}

// Takes the first four characters, counted as UTF-8 code points and not as bytes, so a character
// is never cut apart. "123456" gives "1234"; "äbcde" gives "äbcd", which is five bytes; a shorter
// id comes back whole.
std::string VexorSDKMiniManager::GameAppIdOf(const std::string& trackChannelId) {
    size_t end = 0;
    for (int characters = 0; characters < 4 && end < trackChannelId.size(); ++characters) {
        ++end;
        // Continuation bytes of UTF-8 belong to the character before them.
        while (end < trackChannelId.size() && (static_cast<unsigned char>(trackChannelId[end]) & 0xC0) == 0x80) ++end;
    }
    return trackChannelId.substr(0, end);
}

// The order of the fields, with the key last, is part of the signed text, and changing it changes
// the digest. For channel "abcd12" and osType "3" the text is
// "gameAppId=abcd&osType=3&trackChannelId=abcd12&key=" followed by the key.
std::string VexorSDKMiniManager::ActivationSign(const std::string& trackChannelId, const std::string& gameAppId,
                                                const std::string& osType, const std::string& trackAppKey) {
    return VexorSDKMD5::EncryptMD5_32("gameAppId=" + gameAppId + "&osType=" + osType +
                                      "&trackChannelId=" + trackChannelId + "&key=" + trackAppKey);
}

void VexorSDKMiniManager::login(const std::string& json) {
    // The login text is the player's credential with the platform.
    Log(Engine::Format("login------------------->[{0} characters withheld]", json.size()));
    HttpRequest* client = HttpRequest::Instance();
    const Engine::HttpFields form{{"channelId", std::to_string(MiniSDKConfig::channelId)},
                                  {"extension", json},
                                  {"gameVersion", MiniSDKConfig::gameVersion},
                                  {"sdkVersionCode", MiniSDKConfig::sdkVersionCode}};
    client->HttpRequestPost(client->loginApi(), form, [](const Engine::HttpResponse& response) {
        if (!response.ok()) {
            LogError("login------------------->error:" + response.error);
            LoginFailed();
            return;
        }
        try {
            Log("login------------------->result:" + Redacted(response.body));
            auto answer = Engine::DynamicJson::Parse(response.body);
            if (!answer || !answer->isObject()) throw Engine::FormatException("the login answer is not a JSON object");
            // A missing status reads as 0 and therefore counts as a failed login.
            if (answer->GetInt("status", 0) != 200) {
                LoginFailed();
                return;
            }
            const Engine::DynamicJson data = answer->Get("data");
            const std::string token = data.GetString("token");
            // Checked before anything is stored, so a token turned down here leaves the fields of
            // an earlier login untouched.
            if (HasControlCharacters(token)) {
                LogError("login------------------->error:the token holds control characters");
                LoginFailed();
                return;
            }
            // All results are stored before the success event and the follow-up requests, since
            // those may need the token and ids at once.
            MiniSDKConfig::token = token;
            MiniSDKConfig::userId = data.GetString("userId");
            MiniSDKConfig::nickName = data.GetString("nickName");
            MiniSDKConfig::openId = data.GetString("extension");
            MiniTtrackConfig::trackOpenId = data.GetString("channelUserId");
            VexorSDKManager::Instance()->IsLogin = true;
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnLoginSuccess, std::string());
            // Analytics gets the player's data, never the token.
            Engine::DynamicJson forAnalytics = data;
            forAnalytics.Remove("token");
            AnalyticsManager::Instance().Login(forAnalytics.ToString());
            // Game type 2 skips the advert configuration; the attribution below does not depend on
            // the game type.
            if (MiniSDKConfig::gameType != 2) Instance().getAdConfigToApp();
            // Both branches aim at activation: with link parameters, the link request goes first
            // and its callback starts the activation.
            if (MiniTtrackConfig::trackSwitch) {
                if (MiniTtrackConfig::trackParams.empty()) Instance().ascribeTrackActive();
                else Instance().ascribeTrackLink();
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("Exception-login:") + e.what());
        }
    });
}

// Returns the saved configuration only if it still parses, otherwise an empty text. The saved
// entry itself is left as it is.
std::string VexorSDKMiniManager::StoredConfiguration() {
    std::string stored = GamePrefs::GetString(AdKey, "");
    if (stored.empty()) return stored;
    std::string why;
    if (!AdvertParams::Parse(stored, &why)) {
        LogError("getAdConfigToApp------------------->error:the stored configuration does not read (" + why +
                 ") and is ignored");
        return {};
    }
    return stored;
}

// Asks the server for the advert configuration and hands TukControl either the fresh one or the
// stored one. A transport error, a status other than 200 and unusable data all lead to the stored
// one, which may be empty.
void VexorSDKMiniManager::getAdConfigToApp() {
    Log("getAdConfigToApp-------------------");
    HttpRequest* client = HttpRequest::Instance();
    // The version is free text and must be escaped to stay one query value; the channel id is a
    // number and needs no escaping.
    const std::string url = client->adConfig() + "?channelId=" + std::to_string(MiniSDKConfig::channelId) +
                            "&gameVersion=" + Engine::HttpClient::Escape(MiniSDKConfig::gameVersion);
    client->HttpRequestGet(url, [](const Engine::HttpResponse& response) {
        if (!response.ok()) {
            LogError("getAdConfigToApp------------------->error:" + response.error);
            TukControl::Instance().analysisTukControlData(StoredConfiguration());
            return;
        }
        try {
            auto answer = Engine::DynamicJson::Parse(response.body);
            if (!answer || !answer->isObject()) throw Engine::FormatException("the answer is not a JSON object");
            Log("getAdConfigToApp------------------->result:" + Redacted(response.body));
            if (answer->GetInt("status", 0) != 200) {
                TukControl::Instance().analysisTukControlData(StoredConfiguration());
                return;
            }
            // Only a configuration that reads replaces the last good one.
            const Engine::DynamicJson::Json& raw = answer->value();
            auto data = raw.find("data");
            // This reason stands when data is missing or not an object; if the object is there but
            // does not parse, AdvertParams::Parse gets to replace it with its own.
            std::string why = "the answer has no configuration object";
            if (data != raw.end() && data->is_object()) {
                // Only the data object is saved, not the whole answer, so StoredConfiguration can
                // later check the entry with the same parser.
                const std::string text = data->dump();
                if (AdvertParams::Parse(text, &why)) {
                    GamePrefs::SetString(AdKey, text);
                    TukControl::Instance().analysisTukControlData(text);
                    return;
                }
            }
            LogError("getAdConfigToApp------------------->error:" + why);
            TukControl::Instance().analysisTukControlData(StoredConfiguration());
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("Exception-getAdConfigToApp:") + e.what());
        }
    });
}

void VexorSDKMiniManager::ascribeTrackLink() {
    // The open id is filled in by the login answer, so this step belongs after a login.
    if (MiniTtrackConfig::trackParams.empty() || MiniTtrackConfig::trackOpenId.empty()) {
        Log("sdkConfig is null , can not do ascribeTrackLink");
        return;
    }
    HttpRequest* client = HttpRequest::Instance();
    // The channel id becomes one path segment, whatever it holds.
    const std::string url = client->trackLinkApi() + Engine::HttpClient::Escape(MiniTtrackConfig::trackChannelId);
    const Engine::HttpFields form{{"trackParams", MiniTtrackConfig::trackParams},
                                  {"openId", MiniTtrackConfig::trackOpenId}};
    client->HttpRequestPost(url, form, [](const Engine::HttpResponse& response) {
        Log("ascribeTrackLink------------------->result:" + AnswerOrError(response));
        // Activation follows whatever the link request brought: its answer or error is only
        // logged.
        Instance().ascribeTrackActive();
    });
}

void VexorSDKMiniManager::ascribeTrackActive() {
    // The channel id and the key are both needed for the signature, so nothing is sent without
    // them.
    if (MiniTtrackConfig::trackChannelId.empty() || MiniTtrackConfig::trackAppKey.empty()) {
        Log("sdkConfig is null , can not do ascribeTrackActive");
        return;
    }
    HttpRequest* client = HttpRequest::Instance();
    const std::string channel = MiniTtrackConfig::trackChannelId;
    const std::string gameAppId = GameAppIdOf(channel);
    // The same local values go into the form and the signature; if the two differed, the signature
    // would no longer describe the fields sent.
    const std::string osType = "3";
    const Engine::HttpFields form{{"trackChannelId", channel},
                                  {"gameAppId", gameAppId},
                                  {"osType", osType},
                                  {"sign", ActivationSign(channel, gameAppId, osType, MiniTtrackConfig::trackAppKey)}};
    client->HttpRequestPost(client->trackActivateMultiApi(), form, [](const Engine::HttpResponse& response) {
        if (!response.ok()) {
            LogError("ascribeTrackActive------------------->error:" + response.error);
            return;
        }
        try {
            Log("ascribeTrackActive------------------->result:" + Redacted(response.body));
            auto answer = Engine::DynamicJson::Parse(response.body);
            if (!answer || !answer->isObject()) throw Engine::FormatException("the answer is not a JSON object");
            // Any other status ends the chain quietly: the tracking fields keep their values and
            // no user report is sent.
            if (answer->GetInt("status", 0) != 200) return;
            const Engine::DynamicJson data = answer->Get("data");
            // These are stored before the report starts, because its form reads the device source
            // and device id from here.
            MiniTtrackConfig::deviceSource = data.GetString("deviceSource");
            MiniTtrackConfig::trackDeviceId = data.GetString("trackDeviceId");
            MiniTtrackConfig::trackToken = data.GetString("trackToken");
            Instance().reportUserAscribeTrack();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("Exception-ascribeTrackActive:") + e.what());
        }
    });
}

void VexorSDKMiniManager::reportUserAscribeTrack() {
    // Channel id 0 is the start value and counts as not set. The key is only a condition here; it
    // does not go into the form.
    if (MiniSDKConfig::channelId == 0 || MiniTtrackConfig::trackAppKey.empty()) {
        Log("sdkConfig is null , can not do login report");
        return;
    }
    HttpRequest* client = HttpRequest::Instance();
    const Engine::HttpFields form{{"channelId", std::to_string(MiniSDKConfig::channelId)},
                                  {"deviceSource", MiniTtrackConfig::deviceSource},
                                  {"trackChannelId", MiniTtrackConfig::trackChannelId},
                                  {"trackDeviceId", MiniTtrackConfig::trackDeviceId},
                                  {"userId", MiniSDKConfig::userId}};
    // This is the last step of the chain, so the outcome is logged and nothing depends on it.
    client->HttpRequestPost(client->reportUser(), form, [](const Engine::HttpResponse& response) {
        Log("reportUserAscribeTrack------------------->result:" + AnswerOrError(response));
    });
}

}  // namespace VexorSDK
