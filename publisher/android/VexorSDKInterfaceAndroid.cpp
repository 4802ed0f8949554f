/*
 * Carries out channel operations by calling the native side through the bridge handle. Commands go
 * through SendMessageToAndroid, which passes a SendAndroid code and a text body to the one native
 * method named in the constructor. Queries instead call a native method by its own name and return
 * its result at once. Both kinds run inside Guarded, which turns an exception into an error log
 * and a fallback value. Bodies are built before that guarded call, so an exception raised while
 * building one reaches the caller.
 */
#include "publisher/android/VexorSDKInterfaceAndroid.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/DynamicJson.h"
#include "publisher/android/AndroidMessages.h"

namespace VexorSDK {

namespace {
// R is deduced from the fallback argument alone, and the result of call is converted to it. The
// fallback's type therefore has to be as wide as the value expected. The method name is used only
// in the log text.
template <class R, class Call>
R Guarded(const std::string& method, Call call, R fallback) {
    try {
        return call();
    } catch (const std::exception& e) {
        Engine::Debug::LogError("VexorSDKInterfaceAndroid " + method + " failed: " + e.what());
        return fallback;
    }
}

// The position object of the float icon and the native lucency advert.
std::string PositionBody(float posx, float posy, const std::string& data) {
    // Widening a float to double keeps its exact value, so 0.1f is stored as about 0.10000000149
    // rather than 0.1.
    Engine::DynamicJson json;
    json.Set("PosX", static_cast<double>(posx)).Set("PosY", static_cast<double>(posy)).Set("data", data);
    return json.ToString();
}
}  // namespace

VexorSDKInterfaceAndroid::VexorSDKInterfaceAndroid(std::string messageMethod)
    : jo(Engine::NativeBridge::currentHandle()), _messageMethod(std::move(messageMethod)) {}

void VexorSDKInterfaceAndroid::SDKCall(const std::string& method, const Engine::NativeArgs& param) {
    // The comma expression gives the lambda a bool result to match the fallback. That result is
    // discarded, so callers of SDKCall learn of a failure only from the log.
    Guarded(method, [&] { return (jo->Call(method, param), true); }, false);
}
bool VexorSDKInterfaceAndroid::SDKCallBool(const std::string& method, const Engine::NativeArgs& param) {
    // A failed call looks the same to the caller as a native answer of false; the error log is
    // what tells them apart.
    return Guarded(method, [&] { return jo->CallBool(method, param); }, false);
}
int VexorSDKInterfaceAndroid::SDKCallInt(const std::string& method, const Engine::NativeArgs& param) {
    return Guarded(method, [&] { return jo->CallInt(method, param); }, 0);
}
int64_t VexorSDKInterfaceAndroid::SDKCallLong(const std::string& method, const Engine::NativeArgs& param) {
    // The fallback must be written as int64_t{0}. A plain 0 would make R an int, and results above
    // 2147483647 would be narrowed before being returned.
    return Guarded(method, [&] { return jo->CallLong(method, param); }, int64_t{0});
}

// The native method takes the code first and the body second. Operations without data still send
// an empty body, so it gets two arguments every time. Nothing is returned here; answers come in
// separately through VexorSDKCallback.
void VexorSDKInterfaceAndroid::SendMessageToAndroid(int Type, const std::string& msg) {
    SDKCall(_messageMethod, {Type, msg});
}

// Returning from this call does not mean the player is logged in. It sends code 1, and the outcome
// is reported by a later message of type 2 (LoginSuccess) or 3 (LoginFail).
void VexorSDKInterfaceAndroid::Login() { SendMessageToAndroid(SendAndroid::Login, ""); }
// Does not touch the manager's IsLogin flag, which is cleared when the LogOut message arrives.
void VexorSDKInterfaceAndroid::Logout() { SendMessageToAndroid(SendAndroid::onLogout, ""); }
void VexorSDKInterfaceAndroid::switchAccount() { SendMessageToAndroid(SendAndroid::switchAccount, ""); }
void VexorSDKInterfaceAndroid::submitExtraData(const VEXORUserExtraData& data) {
    SendMessageToAndroid(SendAndroid::submitExtraData, data.ToJson());
}
void VexorSDKInterfaceAndroid::Exit() { SendMessageToAndroid(SendAndroid::Exit, ""); }
void VexorSDKInterfaceAndroid::ShowSplash(const std::string& data) { SendMessageToAndroid(SendAndroid::ShowSplash, data); }
void VexorSDKInterfaceAndroid::ShowBanner(const std::string& msg, const std::string& data) {
    Engine::DynamicJson json;
    // A message has room for one text body, so the two strings are packed into a JSON object. The
    // data string goes in as given, without being parsed.
    json.Set("postion", msg).Set("data", data);
    SendMessageToAndroid(SendAndroid::BannerAD, json.ToString());
}
void VexorSDKInterfaceAndroid::HideBanner() { SendMessageToAndroid(SendAndroid::HideBanner, ""); }
bool VexorSDKInterfaceAndroid::getIntersFlag() { return SDKCallBool("getIntersFlag"); }
void VexorSDKInterfaceAndroid::ShowInters(const std::string& data) { SendMessageToAndroid(SendAndroid::ShowInterVideo, data); }
bool VexorSDKInterfaceAndroid::getVideoFlag() { return SDKCallBool("getVideoFlag"); }
void VexorSDKInterfaceAndroid::ShowReward(const std::string& data) {
    SendMessageToAndroid(SendAndroid::ShowRewardedVideo, data);
}
bool VexorSDKInterfaceAndroid::getHiddenVideoFlag() { return SDKCallBool("getHiddenVideoFlag"); }
void VexorSDKInterfaceAndroid::ShowHiddenVideo(const std::string& data) {
    SendMessageToAndroid(SendAndroid::showHiddenVideo, data);
}
bool VexorSDKInterfaceAndroid::getBigNativeFlag() { return SDKCallBool("getBigNativeFlag"); }
void VexorSDKInterfaceAndroid::showBigNative(const std::string& data) {
    SendMessageToAndroid(SendAndroid::showBigNative, data);
}
void VexorSDKInterfaceAndroid::hideBigNative() { SendMessageToAndroid(SendAndroid::hideBigNative, ""); }
bool VexorSDKInterfaceAndroid::getFloatIconFlag() { return SDKCallBool("getFloatIconFlag"); }
void VexorSDKInterfaceAndroid::ShowFloatIcon(float posx, float posy, const std::string& data) {
    SendMessageToAndroid(SendAndroid::ShowFloatIcon, PositionBody(posx, posy, data));
}
void VexorSDKInterfaceAndroid::HideFloatIcon() { SendMessageToAndroid(SendAndroid::HideFloatIcon, ""); }
bool VexorSDKInterfaceAndroid::getNativeLucencyFlag() { return SDKCallBool("getNativeLucencyFlag"); }
void VexorSDKInterfaceAndroid::ShowNativeLucency(float posx, float posy, const std::string& data) {
    SendMessageToAndroid(SendAndroid::ShowNativeLucency, PositionBody(posx, posy, data));
}
void VexorSDKInterfaceAndroid::HideNativeLucency() { SendMessageToAndroid(SendAndroid::HideNativeLucency, ""); }
void VexorSDKInterfaceAndroid::CentermutualPush(int valueType) {
    // Numbers travel as decimal text because the body is a string: 3 is sent as "3".
    SendMessageToAndroid(SendAndroid::SelectmutualPush, std::to_string(valueType));
}
void VexorSDKInterfaceAndroid::CrossPushAction(int type) {
    SendMessageToAndroid(SendAndroid::SelectCrossPush, std::to_string(type));
}
void VexorSDKInterfaceAndroid::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    // The version and the data are joined by an underscore, so "2" and "abc" give "2_abc". Keep
    // underscores out of the version: "1_0" with "abc" gives "1_0_abc", where the boundary is no
    // longer clear.
    SendMessageToAndroid(SendAndroid::setGameArchive, GameArchiveVersion + "_" + data);
}
void VexorSDKInterfaceAndroid::getGameArchive(const std::string& GameArchiveVersion) {
    // The archive itself arrives later as a message of type 12, which raises OnGameArchiveResult
    // with the text.
    SendMessageToAndroid(SendAndroid::getGameArchive, GameArchiveVersion);
}
void VexorSDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::ClearGameArchive, gameArchiveVersion);
}
// The event data is embedded as a JSON value, not as quoted text: "buy" with {"n":1} becomes
// {"eventId":"buy","data":{"n":1}}. Empty event data leaves the "data" key out altogether.
void VexorSDKInterfaceAndroid::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
    Engine::DynamicJson json;
    json.Set("eventId", eventId);
    if (!eventData.empty()) {
        auto data = Engine::DynamicJson::Parse(eventData);
        // Thrown outside Guarded, so it is not logged and swallowed as a failed native call would
        // be.
        if (!data) throw Engine::FormatException("UmCustomEvent: the event data is not JSON: " + eventData);
        json.value()["data"] = data->value();
    }
    SendMessageToAndroid(SendAndroid::UmCustomEvent, json.ToString());
}
void VexorSDKInterfaceAndroid::UmRegisterEvent(const std::string& eventdata) {
    SendMessageToAndroid(SendAndroid::UmRegisterEvent, eventdata);
}
void VexorSDKInterfaceAndroid::setUserProperty(const std::string& param) {
    SendMessageToAndroid(SendAndroid::setUserProperty, param);
}
void VexorSDKInterfaceAndroid::setUserSetOnce(const std::string& param) {
    SendMessageToAndroid(SendAndroid::setUserSetOnce, param);
}
void VexorSDKInterfaceAndroid::setTrackUserAdd(const std::string& param) {
    SendMessageToAndroid(SendAndroid::setTrackUserAdd, param);
}
void VexorSDKInterfaceAndroid::showProtocol() { SendMessageToAndroid(SendAndroid::showProtocol, ""); }
void VexorSDKInterfaceAndroid::showUserAgreement() { SendMessageToAndroid(SendAndroid::showUserAgreement, ""); }
void VexorSDKInterfaceAndroid::getGameObbRes(const std::string& version) {
    SendMessageToAndroid(SendAndroid::getGameObbRes, version);
}
void VexorSDKInterfaceAndroid::getBlockedWords(const std::string& words) {
    // The answer is a message of type 13 holding two booleans joined by an underscore, which
    // VexorSDKCallback passes to OnBlockedWordsResult.
    SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}
// A result of 0 may also mean that the native call failed.
int VexorSDKInterfaceAndroid::requestChannelValue() { return SDKCallInt("requestChannelValue"); }
bool VexorSDKInterfaceAndroid::isSingleGame() { return SDKCallBool("isSingleGame"); }
bool VexorSDKInterfaceAndroid::getCustomSwitch() { return SDKCallBool("getCustomSwitch"); }
void VexorSDKInterfaceAndroid::Openforum() { SendMessageToAndroid(SendAndroid::OpenMoment, ""); }
// Callers should allow for 0, which is what a failed native call gives, before using the result as
// a time.
int64_t VexorSDKInterfaceAndroid::getNewTime() { return SDKCallLong("getNewTime"); }

void VexorSDKInterfaceAndroid::OpenMoreGame() { SendMessageToAndroid(SendAndroid::OpenMoreGame, ""); }
bool VexorSDKInterfaceAndroid::isSupportExit() { return SDKCallBool("isSupportExit"); }
void VexorSDKInterfaceAndroid::setVibrator(int64_t vibratorTime) {
    // Formatted straight from the 64-bit value, so long durations are not cut down to an int on
    // the way.
    SendMessageToAndroid(SendAndroid::setVibrator, std::to_string(vibratorTime));
}
void VexorSDKInterfaceAndroid::updateApk() { SendMessageToAndroid(SendAndroid::updateApk, ""); }
void VexorSDKInterfaceAndroid::callSpecialFinc(const std::string& funname, const std::optional<std::string>& json) {
    Engine::DynamicJson body;
    body.Set("funname", funname);
    // An absent value leaves out the "data" key, while an empty string still sends it. The text is
    // stored without the parsing that UmCustomEvent does, so malformed JSON does not throw here.
    if (json) body.Set("data", *json);
    SendMessageToAndroid(SendAndroid::callSpecialFinc, body.ToString());
}

}  // namespace VexorSDK
