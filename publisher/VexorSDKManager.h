#pragma once
// The publisher's service facade: one persistent object for the whole run that forwards every
// service request to the channel implementation chosen once from GameSetting. Every failure of the
// channel is logged and answered with a default here, so nothing of it reaches play.
//
// A rewarded video pauses the game (time scale 0) while it plays. The pause ends with the reward
// code, a failed show, a close, or, when the channel never answers, after
// rewardPauseTimeoutSeconds of unscaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "publisher/VexorSDKInterface.h"

namespace VexorSDK {

// The four optional callbacks of an advert show.
struct AdShowCallbacks {
    std::function<void()> onAdShowSuccess;
    std::function<void()> onAdShowFailed;
    std::function<void()> onAdClicked;
    std::function<void()> OnAdClosed;
};

class VexorSDKManager : public Engine::Behaviour {
    ZE_OBJECT(VexorSDKManager, "VexorSDK.VexorSDKManager", Engine::Behaviour)

public:
    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;

    static constexpr const char* SdkVersion = "1.4.1";
    static constexpr float DefaultRewardPauseTimeoutSeconds = 120.0f;

    // Set by the channels: true on login, false on logout and on a failed server login.
    bool IsLogin = false;
    // The data text handed with the next show of each kind, then emptied.
    std::string splashData, bannerData, intersData, rewardData, hidenVideoData, bigNativeData, floatIconData,
        nativeLucencyData;
    // Unscaled seconds a rewarded video may hold the pause without any answer; at most an hour.
    float rewardPauseTimeoutSeconds = DefaultRewardPauseTimeoutSeconds;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("rewardPauseTimeoutSeconds", rewardPauseTimeoutSeconds);
    }

    // The facade; made on first use on a persistent object "VexorSDKManager", with the native
    // message receiver. Main thread.
    static VexorSDKManager* Instance();
    // The facade, or null; never makes one.
    static VexorSDKManager* UnsafeInstance() { return _instance.get(); }
    // The channel implementation, chosen on first use and kept for the run. Logs each use.
    static VexorSDKInterface& Interface();

    // Account.
    void Login();
    void LogOut();
    void SwitchAccount();
    void submitExtraData(const VEXORUserExtraData& data);
    void Exit();

    // Adverts. A data overload keeps its text pending for the next show of that kind.
    void ShowSplash(const std::string& data, AdShowCallbacks callbacks = {});
    void ShowSplash(AdShowCallbacks callbacks = {});
    void ShowBanners(const std::string& msg, const std::string& data, AdShowCallbacks callbacks = {});
    void ShowBanner(const std::string& msg, AdShowCallbacks callbacks = {});
    void HidenBanner();
    void HidenBigNative();
    void HidenFloatIcon();
    void HideNativeLucency();
    bool IsInterFlag();
    bool IsVideoFlag();
    bool IsHiddenVideoFlag();
    bool IsBigNativeFlag();
    bool getFloatIconFlag();
    bool getNativeLucencyFlag();
    void ShowInters(const std::string& data, AdShowCallbacks callbacks = {});
    void ShowInters(AdShowCallbacks callbacks = {});
    void ShowBigNative(const std::string& data, AdShowCallbacks callbacks = {});
    void ShowBigNative(AdShowCallbacks callbacks = {});
    // x, y: screen position in pixels.
    void ShowFloatIcon(float x, float y, const std::string& data, AdShowCallbacks callbacks = {});
    void ShowFloatIcon(float x, float y, AdShowCallbacks callbacks = {});
    void ShowNativeLucency(float x, float y, const std::string& data, AdShowCallbacks callbacks = {});
    void ShowNativeLucency(float x, float y, AdShowCallbacks callbacks = {});
    // success runs on the reward code "1", fail on "0" or when no video can be shown.
    void ShowReward(const std::string& data, Callback success, Callback fail, AdShowCallbacks callbacks = {});
    void ShowReward(Callback success, Callback fail, AdShowCallbacks callbacks = {});
    // As ShowReward, without the pause.
    void ShowHidenVideo(const std::string& data, Callback success, Callback fail, AdShowCallbacks callbacks = {});
    void ShowHidenVideo(Callback success, Callback fail, AdShowCallbacks callbacks = {});
    // Whether a rewarded video holds the game paused now.
    bool rewardPauseActive() const { return _rewardPaused; }

    // Cloud archive, resources, blocked words. Each callback replaces the one of an earlier request.
    void SetGameArchive(const std::string& id, const std::string& data, TextCallback callback);
    void GetGameArchive(const std::string& id, TextCallback callback);
    void ClearGameArchive(const std::string& id, TextCallback callback);
    void getGameObbRes(const std::string& version, TextCallback callback);
    void GetBlockedWords(const std::string& str, std::function<void(bool reqSuccess, bool isContain)> callback);

    // Analytics events.
    void UmCustomeEvent(const std::string& eventId);
    void UmCustomeEvents(const std::string& eventId, const std::string& label);
    // Later pairs with the same key replace earlier ones.
    void UmCustomeEventDictionary(const std::string& eventId,
                                  const std::vector<std::pair<std::string, std::string>>& dictionary);

    void SelectmutualPush();
    void CentermutualPush();
    void HiddenMutualPush();
    void CrossPushAction(int type);
    void showProtocol();
    void showUserAgreement();
    void setOpenforum();
    int RequestChannelValue();
    bool isSingleGame();
    bool getCustomSwitch();
    // Milliseconds as the channel tells them; 0 when it cannot.
    int64_t getNewTime();
    bool isSupportExit();

    void OpenMoreGame();
    void setVibrator(int64_t milliseconds);
    void updateApk();
    void callSpecialFinc(const std::string& funname, const std::optional<std::string>& json = std::nullopt);
    void ShowAchievementUI();
    void SetAchievementProgress(const std::string& achievementId, float progress);
    void HideAchievementUI();
    void ShowLeaderboards();
    void SetLeaderboardsProgress(const std::string& rankingId, float progress);
    void HideLeaderboards();
    void Rate(const std::string& appId);
    void CopyCommentContent();
    void GameCenter();
    void CreateShortcut(std::function<void(bool)> callback);
    void FollowUserProfile(std::function<void(bool)> callback);
    void showGridGame(int type, int sizeType, int top, int left, Callback Show, Callback Close, TextCallback Error,
                      Callback Click);
    void hideGridGame(int type);
    void startVRecorder(int maxtime, TextCallback onSuccess, VexorSDKInterface::FailCallback onFail);
    void stopVRecorder(TextCallback onSuccess, VexorSDKInterface::FailCallback onFail);
    void shareVRecorder(std::function<void(const Engine::DynamicJson&)> onSuccess, TextCallback onFail);
    void showSideBar(Callback onSuccess, VexorSDKInterface::FailCallback onFail);

    // Screen size in pixels.
    int getWidth();
    int getHeight();

    void Awake() override;
    void Update() override;
    // The facade lives for the run: losing it ends the application.
    void OnDestroy() override;

private:
    enum class AdKind { Splash, Banner, Inters, BigNative, FloatIcon, NativeLucency };
    std::string& PendingText(AdKind kind);
    void ShowAdvert(AdKind kind, float x, float y, const std::string& msg, AdShowCallbacks callbacks);
    void ShowVideo(bool rewarded, Callback success, Callback fail, AdShowCallbacks callbacks);
    void BeginRewardPause();
    void EndRewardPause();
    float SafeRewardPauseTimeout() const;

    // Runs op on the channel; an exception is logged and fallback answered.
    template <class R, class Op>
    static R Forward(Op op, R fallback);
    template <class Op>
    static void Forward(Op op);

    bool _rewardPaused = false;
    double _rewardPauseDeadline = 0.0;

    static inline Engine::Ref<VexorSDKManager> _instance;
};

template <class R, class Op>
R VexorSDKManager::Forward(Op op, R fallback) {
    try {
        return op(Interface());
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return fallback;
    }
}

template <class Op>
void VexorSDKManager::Forward(Op op) {
    try {
        op(Interface());
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

}  // namespace VexorSDK
