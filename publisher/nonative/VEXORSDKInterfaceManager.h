/*
 * Sits between the channel interface and the concrete channels: a call lands on the channel's own
 * override where there is one and otherwise on the throwing body declared here. A gap in a channel
 * therefore shows up at run time, when the operation is called, and not when the channel is
 * compiled.
 */
#pragma once
// Base of every channel implementation: each operation of the channel interface that a channel
// does not serve raises NotImplementedException to its caller.
#include "publisher/VexorSDKInterface.h"

namespace VexorSDK {

// Holds no data of its own. Interface operations that are not redeclared here, such as
// OpenMoreGame, isSupportExit and setVibrator, keep whatever the interface gives them.
class VEXORSDKInterfaceManager : public VexorSDKInterface {
public:
    void Login() override;
    void Logout() override;
    void switchAccount() override;
    void submitExtraData(const VEXORUserExtraData& data) override;
    void Exit() override;
    void ShowSplash(const std::string& data) override;
    void ShowBanner(const std::string& msg, const std::string& data) override;
    void HideBanner() override;
    // A channel that overrides ShowInters() needs this override too, or callers that ask before
    // showing meet the exception.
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
    // The order of the two numbers matters: the default channel forwards posx and then posy, and
    // the icon canvas reads them back by index.
    void ShowFloatIcon(float posx, float posy, const std::string& data) override;
    void HideFloatIcon() override;
    bool getNativeLucencyFlag() override;
    void ShowNativeLucency(float posx, float posy, const std::string& data) override;
    void HideNativeLucency() override;
    // Separate from CrossPushAction() although both take a single int; the default channel serves
    // this one and leaves the other throwing.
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
    int requestChannelValue() override;
    bool isSingleGame() override;
    bool getCustomSwitch() override;
    void Openforum() override;
    int64_t getNewTime() override;
};

}  // namespace VexorSDK
