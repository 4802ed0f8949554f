/*
 * Divides the operations in three: a few have bodies in the source file, the queries answer fixed
 * values, and the rest take their arguments and do nothing. The empty bodies matter, because
 * without one the call would fall through to the base class and throw NotImplementedException.
 * Removing an override that looks idle thus changes what callers see.
 */
#pragma once
// The no-advert channel: no adverts are shown, a rewarded video grants its reward inside the call,
// and login completes at once.
#include "publisher/nonative/VEXORSDKInterfaceManager.h"

namespace VexorSDK {

class VexorSDKInterfaceNoAd : public VEXORSDKInterfaceManager {
public:
    void Login() override;
    void Logout() override;
    void ShowReward(const std::string& data) override;
    void submitExtraData(const VEXORUserExtraData& data) override;
    // A fixed answer that tracks no loading state: ShowInters() below returns at once with nothing
    // displayed and no callback raised.
    bool getIntersFlag() override { return true; }
    bool getVideoFlag() override { return true; }
    bool getHiddenVideoFlag() override { return true; }
    bool getBigNativeFlag() override { return true; }
    bool isSupportExit() override { return true; }
    bool isSingleGame() override { return true; }
    // False for both adverts placed by position, in line with their empty show and hide bodies.
    bool getFloatIconFlag() override { return false; }
    bool getNativeLucencyFlag() override { return false; }
    bool getCustomSwitch() override { return false; }
    // The same channel number as the default channel, so this value cannot tell the two apart.
    int requestChannelValue() override { return 0; }
    // getNewTime and CrossPushAction stay unserved (NotImplementedException).

    void switchAccount() override {}
    void Exit() override {}
    // Does not log in, unlike the default channel, so here OnLoginSuccess comes only from a
    // separate Login() call.
    void ShowSplash(const std::string&) override {}
    void ShowBanner(const std::string&, const std::string&) override {}
    void HideBanner() override {}
    void ShowInters(const std::string&) override {}
    void ShowHiddenVideo(const std::string&) override {}
    void showBigNative(const std::string&) override {}
    void hideBigNative() override {}
    void ShowFloatIcon(float, float, const std::string&) override {}
    void HideFloatIcon() override {}
    void ShowNativeLucency(float, float, const std::string&) override {}
    void HideNativeLucency() override {}
    void CentermutualPush(int) override {}
    void setGameArchive(const std::string&, const std::string&) override {}
    // Raises no callback, so a caller must not wait for archive data after this.
    void getGameArchive(const std::string&) override {}
    void ClearGameArchive(const std::string&) override {}
    // Events are dropped without even the log line that the default channel writes.
    void UmCustomEvent(const std::string&, const std::string&) override {}
    void UmRegisterEvent(const std::string&) override {}
    void setUserProperty(const std::string&) override {}
    void setUserSetOnce(const std::string&) override {}
    void setTrackUserAdd(const std::string&) override {}
    void showProtocol() override {}
    void showUserAgreement() override {}
    void getGameObbRes(const std::string&) override {}
    void getBlockedWords(const std::string&) override {}
    void Openforum() override {}
};

}  // namespace VexorSDK
