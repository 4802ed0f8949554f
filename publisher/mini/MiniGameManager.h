#pragma once
// The channel implementation of the mini-game distribution channels. It forwards most operations
// to the platform back end, made by its type name ("WXInterfaceMini", "TiTokInterfaceMini": engine
// objects that also implement VexorSDKInterface, outside this build); without one it falls back to
// VexorSDKInterfaceDefault. Analytics operations go to the analytics facade, and a few queries are
// answered from the channel's settings and the advert scheduler.
#include <memory>

#include "engine/core/Object.h"
#include "publisher/nonative/VEXORSDKInterfaceManager.h"

namespace VexorSDK {

class MiniGameManager : public VEXORSDKInterfaceManager {
public:
    static constexpr const char* WeiXinBackEnd = "WXInterfaceMini";
    static constexpr const char* TikTokBackEnd = "TiTokInterfaceMini";

    MiniGameManager();
    ~MiniGameManager() override;

    // The platform back end; never null.
    VexorSDKInterface* _interface = nullptr;
    // Whether _interface is the fallback rather than the platform's own back end.
    bool usesFallback() const { return static_cast<bool>(_fallback); }

    void Login() override;
    void Logout() override;
    void switchAccount() override;
    void submitExtraData(const VEXORUserExtraData& data) override;
    void Exit() override;
    void ShowSplash(const std::string& data) override;
    // Forwards the position text only: the data stays with the caller.
    void ShowBanner(const std::string& msg, const std::string& data) override;
    void HideBanner() override;
    bool getIntersFlag() override;
    void ShowInters(const std::string& data) override;
    bool getVideoFlag() override;
    void ShowReward(const std::string& data) override;
    bool getHiddenVideoFlag() override;
    void ShowHiddenVideo(const std::string& data) override;
    bool getBigNativeFlag() override;
    void showBigNative(const std::string& data) override;
    void hideBigNative() override;
    bool getFloatIconFlag() override;
    void ShowFloatIcon(float posx, float posy, const std::string& data) override;
    void HideFloatIcon() override;
    bool getNativeLucencyFlag() override;
    void ShowNativeLucency(float posx, float posy, const std::string& data) override;
    void HideNativeLucency() override;
    void CentermutualPush(int valueType) override;
    void CrossPushAction(int type) override;
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    void UmCustomEvent(const std::string& eventId, const std::string& eventData) override;
    void UmRegisterEvent(const std::string& eventdata) override;
    void setUserProperty(const std::string& param) override;
    void setUserSetOnce(const std::string& param) override;
    void setTrackUserAdd(const std::string& param) override;
    void showProtocol() override;
    void showUserAgreement() override;
    void getGameObbRes(const std::string& version) override;
    void getBlockedWords(const std::string& words) override;
    // The channel id of the mini-game settings.
    int requestChannelValue() override;
    bool isSingleGame() override;
    bool getCustomSwitch() override;
    void Openforum() override;
    // Milliseconds since 1970 (UTC).
    int64_t getNewTime() override;

    void CreateShortcut(std::function<void(bool)> callback) override;
    void FollowUserProfile(std::function<void(bool)> callback) override;
    void showGridGame(int type, int sizeType, int top, int left, Callback Show, Callback Close, TextCallback Error,
                      Callback Click) override;
    void hideGridGame(int type) override;
    void startVRecorder(int maxtime, TextCallback onSuccess, FailCallback onFail) override;
    void stopVRecorder(TextCallback onSuccess, FailCallback onFail) override;
    void shareVRecorder(std::function<void(const Engine::DynamicJson&)> onSuccess, TextCallback onFail) override;
    void showSideBar(Callback onSuccess, FailCallback onFail) override;

private:
    std::unique_ptr<Engine::Object> _platformBackEnd;
    std::unique_ptr<VexorSDKInterface> _fallback;
};

}  // namespace VexorSDK
