#pragma once
// The channel interface: one implementation per distribution channel (the native bridge, the
// implementations without a native service, the mini-game channel). Each result hook holds one
// callback; assigning a hook drops the callback it held. The channels raise the hooks of the
// facade's interface (VexorSDKManager::Interface()), the facade and the start-up object assign them.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/DynamicJson.h"
#include "publisher/AdParams.h"
#include "publisher/VEXORUserExtraData.h"

namespace VexorSDK {

ZE_EXCEPTION(NotImplementedException, Engine::Exception, "The method or operation is not implemented.")

class VexorSDKInterface {
public:
    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;
    using FailCallback = std::function<void(int code, const std::string& message)>;
    using AdCallback = std::function<void(const AdParams&)>;

    virtual ~VexorSDKInterface() = default;

    Callback OnInitSDKSuccessful;
    Callback OnInitSDKFail;
    // The channel's login text; may be empty.
    TextCallback OnLoginSuccess;
    Callback OnLoginFail;
    Callback OnLoginOut;
    Callback OnSwitchAccount;
    TextCallback OnResourceResult;
    // JSON text with the key "gameArchive".
    TextCallback OnGameArchiveResult;
    std::function<void(bool reqSuccess, bool isContain)> OnBlockedWordsResult;
    TextCallback OnThirdPartyResult;
    AdCallback OnSplashResult;
    AdCallback OnBannerResult;
    AdCallback OnIntersResult;
    AdCallback OnVideoResult;
    AdCallback OnNativeResult;
    AdCallback OnFloatIconResult;
    AdCallback OnNativeLucencyResult;
    // "1" reward, "0" none.
    TextCallback OnRewardVideo;

    // Calls the hook when it is assigned. A callback that throws is logged; the caller goes on.
    template <class Hook, class... Args>
    static void Raise(const Hook& hook, const Args&... args) {
        if (!hook) return;
        Hook call = hook;  // the callback may reassign its own hook
        try {
            call(args...);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }

    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void switchAccount() = 0;
    virtual void submitExtraData(const VEXORUserExtraData& data) = 0;
    virtual void Exit() = 0;
    virtual void ShowSplash(const std::string& data) = 0;
    // msg is the position text.
    virtual void ShowBanner(const std::string& msg, const std::string& data) = 0;
    virtual void HideBanner() = 0;
    virtual bool getIntersFlag() = 0;
    virtual void ShowInters(const std::string& data) = 0;
    virtual bool getVideoFlag() = 0;
    virtual void ShowReward(const std::string& data) = 0;
    virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo(const std::string& data) = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual void showBigNative(const std::string& data) = 0;
    virtual void hideBigNative() = 0;
    virtual bool getFloatIconFlag() = 0;
    // Screen position in pixels.
    virtual void ShowFloatIcon(float posx, float posy, const std::string& data) = 0;
    virtual void HideFloatIcon() = 0;
    virtual bool getNativeLucencyFlag() = 0;
    virtual void ShowNativeLucency(float posx, float posy, const std::string& data) = 0;
    virtual void HideNativeLucency() = 0;
    // 1 centre, 2 select, 3 hide.
    virtual void CentermutualPush(int valueType) = 0;
    virtual void CrossPushAction(int type) = 0;
    virtual void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) = 0;
    virtual void getGameArchive(const std::string& GameArchiveVersion) = 0;
    virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
    // eventData is JSON text, or empty for none.
    virtual void UmCustomEvent(const std::string& eventId, const std::string& eventData) = 0;
    virtual void UmRegisterEvent(const std::string& eventdata) = 0;
    virtual void setUserProperty(const std::string& param) = 0;
    virtual void setUserSetOnce(const std::string& param) = 0;
    virtual void setTrackUserAdd(const std::string& param) = 0;
    virtual void showProtocol() = 0;
    virtual void showUserAgreement() = 0;
    virtual void getGameObbRes(const std::string& version) = 0;
    virtual void getBlockedWords(const std::string& words) = 0;
    virtual int requestChannelValue() = 0;
    virtual bool isSingleGame() = 0;
    virtual bool getCustomSwitch() = 0;
    virtual void Openforum() = 0;
    // The current time as the channel tells it, milliseconds.
    virtual int64_t getNewTime() = 0;

    virtual void OpenMoreGame() {}
    virtual bool isSupportExit() { return false; }
    virtual void setVibrator(int64_t vibratorTime) { (void)vibratorTime; }
    virtual void updateApk() {}
    // json is absent for a call without data.
    virtual void callSpecialFinc(const std::string& funname, const std::optional<std::string>& json) {
        (void)funname, (void)json;
    }
    virtual void ShowAchievementUI() {}
    virtual void SetAchievementProgress(const std::string& achievementId, float progress) {
        (void)achievementId, (void)progress;
    }
    virtual void HideAchievementUI() {}
    virtual void ShowLeaderboards() {}
    virtual void SetLeaderboardsProgress(const std::string& rankingId, float progress) {
        (void)rankingId, (void)progress;
    }
    virtual void HideLeaderboards() {}
    virtual void Rate(const std::string& appId) { (void)appId; }
    virtual void CopyCommentContent() {}
    virtual void GameCenter() {}
    virtual void CreateShortcut(std::function<void(bool)> callback) { (void)callback; }
    virtual void FollowUserProfile(std::function<void(bool)> callback) { (void)callback; }
    virtual void showGridGame(int type, int sizeType, int top, int left, Callback Show, Callback Close,
                              TextCallback Error, Callback Click) {
        (void)type, (void)sizeType, (void)top, (void)left, (void)Show, (void)Close, (void)Error, (void)Click;
    }
    virtual void hideGridGame(int type) { (void)type; }
    virtual void startVRecorder(int maxtime, TextCallback onSuccess, FailCallback onFail) {
        (void)maxtime, (void)onSuccess, (void)onFail;
    }
    virtual void stopVRecorder(TextCallback onSuccess, FailCallback onFail) { (void)onSuccess, (void)onFail; }
    virtual void shareVRecorder(std::function<void(const Engine::DynamicJson&)> onSuccess, TextCallback onFail) {
        (void)onSuccess, (void)onFail;
    }
    virtual void showSideBar(Callback onSuccess, FailCallback onFail) { (void)onSuccess, (void)onFail; }
};

}  // namespace VexorSDK
