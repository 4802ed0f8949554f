#pragma once
// The numbers of the native service's messages: codes from the game to the native side, types of
// the answers from the native side, and the special-function names.

namespace VexorSDK {

struct SendAndroid {
    static constexpr int Login = 1;
    static constexpr int ShowInterVideo = 3;
    static constexpr int BannerAD = 4;
    static constexpr int ShowRewardedVideo = 5;
    static constexpr int Exit = 8;
    static constexpr int ShowSplash = 11;
    static constexpr int getGameObbRes = 12;
    static constexpr int OpenMoment = 13;
    static constexpr int HideBanner = 14;
    // Declared by the native side; the game never sends it.
    static constexpr int getBigNativeFlag = 15;
    static constexpr int hideBigNative = 16;
    // Declared by the native side; the game never sends it.
    static constexpr int checkBigNative = 17;
    static constexpr int OpenMoreGame = 18;
    static constexpr int showBigNative = 19;
    static constexpr int UmCustomEvent = 20;
    static constexpr int switchAccount = 22;
    static constexpr int onLogout = 23;
    static constexpr int UmRegisterEvent = 24;
    static constexpr int setGameArchive = 25;
    static constexpr int getGameArchive = 26;
    // Declared by the native side; the game never sends it.
    static constexpr int showNativeInters = 27;
    static constexpr int setVibrator = 28;
    static constexpr int getBlockedWords = 30;
    static constexpr int ClearGameArchive = 31;
    static constexpr int showHiddenVideo = 32;
    static constexpr int callSpecialFinc = 33;
    static constexpr int ShowFloatIcon = 34;
    static constexpr int HideFloatIcon = 35;
    static constexpr int SelectmutualPush = 37;
    static constexpr int setUserProperty = 38;
    static constexpr int submitExtraData = 39;
    static constexpr int showProtocol = 40;
    static constexpr int showUserAgreement = 41;
    static constexpr int ShowNativeLucency = 42;
    static constexpr int HideNativeLucency = 43;
    static constexpr int SelectCrossPush = 44;
    static constexpr int updateApk = 45;
    static constexpr int setUserSetOnce = 46;
    static constexpr int setTrackUserAdd = 47;
};

struct FromAndroid {
    static constexpr int InitSDKSuccessful = 0;
    static constexpr int InitSDKFail = 1;
    static constexpr int LoginSuccess = 2;
    static constexpr int LoginFail = 3;
    static constexpr int Exit = 4;
    static constexpr int onResult = 7;
    static constexpr int onResourceResult = 8;
    static constexpr int LogOut = 9;
    static constexpr int onSwitchAccount = 10;
    static constexpr int getGameArchive = 12;
    static constexpr int OnSelectResult = 13;
    static constexpr int onAdResult = 14;
    static constexpr int ThirdResult = 15;
};

struct CallSpecialFinc {
    static constexpr const char* TAPTAPSHARE = "TaptapShare";
};

}  // namespace VexorSDK
