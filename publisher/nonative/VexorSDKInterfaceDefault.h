#pragma once
// The channel that answers as if every service were there without a native service: login
// succeeds at once and advert requests become client events for the simulated advert canvases.
// The mini-game channel falls back to it when its platform back end is missing.
#include "publisher/nonative/VEXORSDKInterfaceManager.h"

namespace VexorSDK {

class VexorSDKInterfaceDefault : public VEXORSDKInterfaceManager {
public:
    void Login() override;
    void Logout() override;
    void switchAccount() override;
    void submitExtraData(const VEXORUserExtraData& data) override;
    void Exit() override;
    void ShowSplash(const std::string& data) override;
    void ShowBanner(const std::string& msg, const std::string& data) override;
    void HideBanner() override;
    bool getIntersFlag() override { return true; }
    void ShowInters(const std::string& data) override;
    bool getVideoFlag() override { return true; }
    void ShowReward(const std::string& data) override;
    bool getHiddenVideoFlag() override { return true; }
    void ShowHiddenVideo(const std::string& data) override;
    bool getBigNativeFlag() override { return true; }
    void showBigNative(const std::string& data) override;
    void hideBigNative() override;
    bool getFloatIconFlag() override { return false; }
    void ShowFloatIcon(float posx, float posy, const std::string& data) override;
    void HideFloatIcon() override;
    bool getNativeLucencyFlag() override { return false; }
    void ShowNativeLucency(float posx, float posy, const std::string& data) override;
    void HideNativeLucency() override;
    void CentermutualPush(int valueType) override;
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    void UmCustomEvent(const std::string& eventId, const std::string& eventData) override;
    void UmRegisterEvent(const std::string& eventdata) override;
    void setUserProperty(const std::string& param) override;
    void setUserSetOnce(const std::string&) override {}
    void setTrackUserAdd(const std::string&) override {}
    void showProtocol() override {}
    void showUserAgreement() override {}
    void getGameObbRes(const std::string& version) override;
    void getBlockedWords(const std::string& words) override;
    int requestChannelValue() override { return 0; }
    bool isSingleGame() override { return true; }
    bool getCustomSwitch() override { return false; }
    void Openforum() override;
    // getNewTime and CrossPushAction stay unserved (NotImplementedException).

    void OpenMoreGame() override;
    bool isSupportExit() override { return true; }
    void setVibrator(int64_t vibratorTime) override;
};

}  // namespace VexorSDK
