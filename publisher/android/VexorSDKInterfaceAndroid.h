#pragma once
// The channel implementation over the publisher's native service: numbered messages with a text
// body to the native side, direct queries that answer at once, and answers coming back as JSON
// messages to the receiver object "VexorReceive" (VexorSDKCallback). A native call that fails is
// logged and answered with false or 0.
#include <memory>
#include <string>

#include "engine/platform/NativeBridge.h"
#include "publisher/nonative/VEXORSDKInterfaceManager.h"

namespace VexorSDK {

class VexorSDKInterfaceAndroid : public VEXORSDKInterfaceManager {
public:
    static constexpr const char* DefaultMessageMethod = "SendMessageToAndroid";

    // Reads the native side's handle once. messageMethod is the native method that takes (code, body).
    explicit VexorSDKInterfaceAndroid(std::string messageMethod = DefaultMessageMethod);

    // The native side, as read when this was made.
    std::shared_ptr<Engine::NativeBridge> jo;

    void SDKCall(const std::string& method, const Engine::NativeArgs& param = {});
    bool SDKCallBool(const std::string& method, const Engine::NativeArgs& param = {});
    int SDKCallInt(const std::string& method, const Engine::NativeArgs& param = {});
    int64_t SDKCallLong(const std::string& method, const Engine::NativeArgs& param = {});
    void SendMessageToAndroid(int Type, const std::string& msg);

    void Login() override;
    void Logout() override;
    void switchAccount() override;
    void submitExtraData(const VEXORUserExtraData& data) override;
    void Exit() override;
    void ShowSplash(const std::string& data) override;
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
    // Throws FormatException, before sending, when eventData is neither empty nor JSON.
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

    void OpenMoreGame() override;
    bool isSupportExit() override;
    void setVibrator(int64_t vibratorTime) override;
    void updateApk() override;
    void callSpecialFinc(const std::string& funname, const std::optional<std::string>& json) override;

private:
    std::string _messageMethod;
};

}  // namespace VexorSDK
