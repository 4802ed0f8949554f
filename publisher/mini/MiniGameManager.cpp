/*
 * Picks one implementation at construction and relays most channel calls to it through _interface.
 * The constructor leaves _interface pointing at an object owned by either _platformBackEnd or
 * _fallback, so the forwarding methods call through it with no null test. Getters return that
 * object's answer directly, and callbacks are moved on to it without being wrapped. Event and
 * user-property calls, the channel id and game-kind queries, the custom switch and the clock
 * bypass _interface, so they do not depend on which implementation was picked.
 */
#include "publisher/mini/MiniGameManager.h"

#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "publisher/GameSetting.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/mini/TukControl.h"
#include "publisher/nonative/VexorSDKInterfaceDefault.h"
#include "publisher/server/MiniSDKConfig.h"

namespace VexorSDK {

MiniGameManager::MiniGameManager() {
    GameSetting* setting = GameSetting::Instance();
    // WeiXin is asked first and wins if both tests hold. On other platforms the name stays null
    // and the fallback is chosen below without a warning.
    const char* name = setting->IsWeiXin() ? WeiXinBackEnd : setting->IsTiKTok() ? TikTokBackEnd : nullptr;
    if (name) {
        const Engine::TypeEntry* entry = Engine::TypeRegistry::Find(name);
        std::unique_ptr<Engine::Object> made;
        // A back end that throws a std::exception while being created does not abort construction:
        // the error is logged, made stays null, and the code goes on as if the type were not
        // registered.
        try {
            if (entry && entry->create) made = entry->create();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
        // The registry hands out a plain Engine::Object, so the cast checks at run time that it
        // also implements VexorSDKInterface. An object that does not is destroyed together with
        // made at the end of this block.
        if (auto* backEnd = made ? dynamic_cast<VexorSDKInterface*>(made.get()) : nullptr) {
            // Moving passes on ownership without relocating the object, so backEnd, taken
            // beforehand, stays valid. _interface only borrows it.
            _platformBackEnd = std::move(made);
            _interface = backEnd;
        } else {
            // One message covers an unregistered type, a failed creation and an object of the
            // wrong type; a caught exception has been logged separately above.
            Engine::Debug::LogWarning(std::string("MiniGameManager: the platform back end ") + name +
                                      " is missing; the default services stand in");
        }
    }
    // Reached both with no platform name and after a failed creation. _fallback is set only here,
    // which is what usesFallback relies on.
    if (!_interface) {
        _fallback = std::make_unique<VexorSDKInterfaceDefault>();
        _interface = _fallback.get();
    }
    Engine::Debug::Log("MiniGameManager.........1.0.4");
    // Runs whichever implementation was picked, since the event methods below go to this facade
    // and not to _interface.
    AnalyticsManager::Instance().Init();
}

// _interface is not deleted: it aliases the object held by one of the two owning pointers, and
// that pointer frees it.
MiniGameManager::~MiniGameManager() = default;

void MiniGameManager::Login() { _interface->Login(); }
void MiniGameManager::Logout() { _interface->Logout(); }
void MiniGameManager::switchAccount() { _interface->switchAccount(); }
void MiniGameManager::submitExtraData(const VEXORUserExtraData& data) { _interface->submitExtraData(data); }
void MiniGameManager::Exit() { _interface->Exit(); }
void MiniGameManager::ShowSplash(const std::string& data) { _interface->ShowSplash(data); }
void MiniGameManager::ShowBanner(const std::string& msg, const std::string&) { _interface->ShowBanner(msg, ""); }
void MiniGameManager::HideBanner() { _interface->HideBanner(); }
bool MiniGameManager::getIntersFlag() { return _interface->getIntersFlag(); }
void MiniGameManager::ShowInters(const std::string& data) { _interface->ShowInters(data); }
bool MiniGameManager::getVideoFlag() { return _interface->getVideoFlag(); }
void MiniGameManager::ShowReward(const std::string& data) { _interface->ShowReward(data); }
bool MiniGameManager::getHiddenVideoFlag() { return _interface->getHiddenVideoFlag(); }
void MiniGameManager::ShowHiddenVideo(const std::string& data) { _interface->ShowHiddenVideo(data); }
bool MiniGameManager::getBigNativeFlag() { return _interface->getBigNativeFlag(); }
void MiniGameManager::showBigNative(const std::string& data) { _interface->showBigNative(data); }
void MiniGameManager::hideBigNative() { _interface->hideBigNative(); }
bool MiniGameManager::getFloatIconFlag() { return _interface->getFloatIconFlag(); }
void MiniGameManager::ShowFloatIcon(float posx, float posy, const std::string& data) {
    _interface->ShowFloatIcon(posx, posy, data);
}
void MiniGameManager::HideFloatIcon() { _interface->HideFloatIcon(); }
bool MiniGameManager::getNativeLucencyFlag() { return _interface->getNativeLucencyFlag(); }
void MiniGameManager::ShowNativeLucency(float posx, float posy, const std::string& data) {
    _interface->ShowNativeLucency(posx, posy, data);
}
void MiniGameManager::HideNativeLucency() { _interface->HideNativeLucency(); }
void MiniGameManager::CentermutualPush(int valueType) { _interface->CentermutualPush(valueType); }
void MiniGameManager::CrossPushAction(int type) { _interface->CrossPushAction(type); }
void MiniGameManager::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    _interface->setGameArchive(GameArchiveVersion, data);
}
void MiniGameManager::getGameArchive(const std::string& GameArchiveVersion) {
    _interface->getGameArchive(GameArchiveVersion);
}
void MiniGameManager::ClearGameArchive(const std::string& gameArchiveVersion) {
    _interface->ClearGameArchive(gameArchiveVersion);
}
// This and the other analytics methods reach the facade even when the platform has a back end, so
// a back end sees none of these events through this class.
void MiniGameManager::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
    AnalyticsManager::Instance().setCustom(eventId, eventData);
}
void MiniGameManager::UmRegisterEvent(const std::string& eventdata) { AnalyticsManager::Instance().setRegister(eventdata); }
void MiniGameManager::setUserProperty(const std::string& param) { AnalyticsManager::Instance().setUserProperty(param); }
void MiniGameManager::setUserSetOnce(const std::string& param) { AnalyticsManager::Instance().setUserSetOnce(param); }
void MiniGameManager::setTrackUserAdd(const std::string& param) { AnalyticsManager::Instance().setTrackUserAdd(param); }
void MiniGameManager::showProtocol() { _interface->showProtocol(); }
void MiniGameManager::showUserAgreement() { _interface->showUserAgreement(); }
void MiniGameManager::getGameObbRes(const std::string& version) { _interface->getGameObbRes(version); }
void MiniGameManager::getBlockedWords(const std::string& words) { _interface->getBlockedWords(words); }
// Read from the settings at each call, so a later change of the channel id is visible at once.
int MiniGameManager::requestChannelValue() { return MiniSDKConfig::channelId; }
// The setting holds the opposite sense: onlineGame true makes this false.
bool MiniGameManager::isSingleGame() { return !MiniSDKConfig::onlineGame; }
// Answered by the advert scheduler's current value; the back end is not asked.
bool MiniGameManager::getCustomSwitch() { return TukControl::Instance().customSwitch; }
void MiniGameManager::Openforum() { _interface->Openforum(); }
int64_t MiniGameManager::getNewTime() { return TukControl::getTimeLong(); }

// The callback is moved on and no copy is kept here, so whether and when it runs is up to the back
// end.
void MiniGameManager::CreateShortcut(std::function<void(bool)> callback) { _interface->CreateShortcut(std::move(callback)); }
void MiniGameManager::FollowUserProfile(std::function<void(bool)> callback) {
    _interface->FollowUserProfile(std::move(callback));
}
// Show, Close and Click share one type, so swapping them would still compile; keep the order the
// same here and in the forwarded call.
void MiniGameManager::showGridGame(int type, int sizeType, int top, int left, Callback Show, Callback Close,
                                   TextCallback Error, Callback Click) {
    _interface->showGridGame(type, sizeType, top, left, std::move(Show), std::move(Close), std::move(Error),
                             std::move(Click));
}
void MiniGameManager::hideGridGame(int type) { _interface->hideGridGame(type); }
void MiniGameManager::startVRecorder(int maxtime, TextCallback onSuccess, FailCallback onFail) {
    _interface->startVRecorder(maxtime, std::move(onSuccess), std::move(onFail));
}
void MiniGameManager::stopVRecorder(TextCallback onSuccess, FailCallback onFail) {
    _interface->stopVRecorder(std::move(onSuccess), std::move(onFail));
}
// The callback types differ from the start and stop calls: success delivers a JSON value, and
// failure takes the text callback, not a FailCallback.
void MiniGameManager::shareVRecorder(std::function<void(const Engine::DynamicJson&)> onSuccess, TextCallback onFail) {
    _interface->shareVRecorder(std::move(onSuccess), std::move(onFail));
}
void MiniGameManager::showSideBar(Callback onSuccess, FailCallback onFail) {
    _interface->showSideBar(std::move(onSuccess), std::move(onFail));
}

}  // namespace VexorSDK
