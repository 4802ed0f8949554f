/*
 * Turns JSON messages from the native side into result hooks on the current channel. Awake
 * registers the message handler under this object and OnDestroy withdraws it. Each message is
 * split into a numeric type and a text body, logged, and dispatched by type; advert results are
 * parsed further and dispatched again by advert type. Bodies that need parsing are read in full
 * before their hook is raised, so a malformed one throws without a listener seeing half a result.
 * Login and logout messages also update the manager's IsLogin flag.
 */
#include "publisher/android/VexorSDKCallback.h"

#include <cctype>
#include <cstdint>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/platform/DynamicJson.h"
#include "engine/platform/MessageHandlers.h"
#include "publisher/AdParams.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/android/AndroidMessages.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::VexorSDKCallback)

namespace {
// The range check comes before the cast because narrowing could turn a bad number into a valid
// code: 4294967298 would become 2, which is LoginSuccess. The what argument only names the field
// in the error text.
int ReadInteger(const std::string& text, const char* what) {
    auto value = Engine::DynamicJson::ParseInteger(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        throw Engine::FormatException(Engine::Format("VexorReceive: {0} \"{1}\" is not an integer", what, text));
    return static_cast<int>(*value);
}

// Takes its text by value so that it can be lowercased in place. "True" and "FALSE" are accepted,
// while "1", an empty string or text with spaces around it throws.
bool ReadBool(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    throw Engine::FormatException("VexorReceive: \"" + text + "\" is not a boolean");
}
}  // namespace

VexorSDKCallback* VexorSDKCallback::InitCallback() {
    // Returning the live receiver keeps repeated calls from creating a second object with the same
    // name.
    if (VexorSDKCallback* live = _instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create(ObjectName);
    VexorSDKCallback* receiver = go->AddComponent<VexorSDKCallback>();
    _instance = receiver;
    Engine::Object::DontDestroyOnLoad(go);
    return receiver;
}

void VexorSDKCallback::Awake() {
    // Covers a receiver that was not made through InitCallback. A later duplicate does not replace
    // the first one here, but it still registers its own handler.
    if (!_instance.get()) _instance = this;
    Engine::MessageHandlers::Register(this, MethodName, [this](const std::string& data) { recieveMessageFromAndroid(data); });
}

// The registered lambda captures this, so it must be withdrawn before the object goes away.
void VexorSDKCallback::OnDestroy() { Engine::MessageHandlers::UnregisterAll(this); }

// Keys that are missing leave the AdParams defaults in place. An empty adCode or error counts as
// missing too, whereas an empty adSource is copied as it is.
AdParams VexorSDKCallback::ReadAdResult(const std::string& msg) {
    auto json = Engine::DynamicJson::Parse(msg);
    if (!json || !json->isObject()) throw Engine::FormatException("VexorReceive: the advert result is not a JSON object");
    AdParams ad;
    ad.platform = "android";
    if (json->Has("adCode")) {
        std::string code = json->GetString("adCode");
        if (!code.empty()) ad.adCode = code;
    }
    if (json->Has("adSource")) ad.adSource = json->GetString("adSource");
    if (json->Has("adType")) ad.adType = ReadInteger(json->GetString("adType"), "adType");
    if (json->Has("adStatus")) ad.adStatus = ReadInteger(json->GetString("adStatus"), "adStatus");
    if (json->Has("error")) {
        std::string error = json->GetString("error");
        if (!error.empty()) ad.error = error;
    }
    return ad;
}

void VexorSDKCallback::recieveMessageFromAndroid(const std::string& data) {
    auto json = Engine::DynamicJson::Parse(data);
    // Both keys are required even for types whose body is ignored, such as InitSDKSuccessful.
    if (!json || !json->isObject() || !json->Has("type") || !json->Has("msg"))
        throw Engine::FormatException("VexorReceive: the message is not a JSON object with \"type\" and \"msg\": " + data);
    const int type = ReadInteger(json->GetString("type"), "type");
    const std::string msg = json->GetString("msg");
    // A login text is the player's credential with the channel: its length is enough for a log.
    const std::string shown =
        type == FromAndroid::LoginSuccess ? Engine::Format("[{0} characters withheld]", msg.size()) : msg;
    Engine::Debug::Log(Engine::Format("recieveMessageFromAndroid type:{0} msg:{1}", type, shown));

    switch (type) {
        case FromAndroid::InitSDKSuccessful: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnInitSDKSuccessful); break;
        case FromAndroid::InitSDKFail: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnInitSDKFail); break;
        case FromAndroid::LoginSuccess:
            // Set before the hook is raised so that login listeners already see the new state; the
            // logout case clears it in the same order.
            VexorSDKManager::Instance()->IsLogin = true;
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnLoginSuccess, msg);
            break;
        case FromAndroid::LoginFail: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnLoginFail); break;
        // Recognised but raises no hook; the log entry above is its only effect.
        case FromAndroid::Exit: break;
        // This hook gets the body as raw text. Video adverts reported through onAdResult take
        // another path and reach OnVideoResult as a parsed record.
        case FromAndroid::onResult: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnRewardVideo, msg); break;
        case FromAndroid::onResourceResult:
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnResourceResult, msg);
            break;
        case FromAndroid::LogOut:
            VexorSDKManager::Instance()->IsLogin = false;
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnLoginOut);
            break;
        // IsLogin is left unchanged here; only the login-success and logout messages alter it.
        case FromAndroid::onSwitchAccount: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnSwitchAccount); break;
        case FromAndroid::getGameArchive:
            Engine::Debug::Log("msg::::::::::存档" + msg);
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnGameArchiveResult, msg);
            break;
        case FromAndroid::OnSelectResult: {
            const size_t split = msg.find('_');
            // Exactly one underscore is allowed. "true_False" splits at index 4 and raises the
            // hook with true and false; "true_false_true" is rejected here, and "true_" passes
            // this test but throws in ReadBool because its second half is empty.
            if (split == std::string::npos || msg.find('_', split + 1) != std::string::npos)
                throw Engine::FormatException("VexorReceive: the blocked-words answer is not two booleans joined by _: " + msg);
            const bool first = ReadBool(msg.substr(0, split));
            const bool second = ReadBool(msg.substr(split + 1));
            VexorSDKInterface::Raise(VexorSDKManager::Interface().OnBlockedWordsResult, first, second);
            break;
        }
        case FromAndroid::onAdResult: {
            const AdParams ad = ReadAdResult(msg);
            VexorSDKInterface& channel = VexorSDKManager::Interface();
            switch (ad.adType) {
                case AdParams::AD_TYPE_SPLASH: VexorSDKInterface::Raise(channel.OnSplashResult, ad); break;
                case AdParams::AD_TYPE_BANNER: VexorSDKInterface::Raise(channel.OnBannerResult, ad); break;
                case AdParams::AD_TYPE_INTERSTITIAL: VexorSDKInterface::Raise(channel.OnIntersResult, ad); break;
                case AdParams::AD_TYPE_VIDEO: VexorSDKInterface::Raise(channel.OnVideoResult, ad); break;
                case AdParams::AD_TYPE_NATIVEBIG: VexorSDKInterface::Raise(channel.OnNativeResult, ad); break;
                case AdParams::AD_TYPE_FLOAT_ICON: VexorSDKInterface::Raise(channel.OnFloatIconResult, ad); break;
                case AdParams::AD_TYPE_NATIVE_LUCENCY: VexorSDKInterface::Raise(channel.OnNativeLucencyResult, ad); break;
                // An advert type without a hook is dropped silently. A body with no adType is
                // dispatched on the AdParams default.
                default: break;
            }
            break;
        }
        case FromAndroid::ThirdResult: VexorSDKInterface::Raise(VexorSDKManager::Interface().OnThirdPartyResult, msg); break;
        // Unknown message types have already been logged above and are then ignored without an
        // exception.
        default: break;
    }
}

}  // namespace VexorSDK
