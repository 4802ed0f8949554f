#pragma once
// The advert scheduler of the mini-game channels. It reads the server's advert configuration,
// starts the advert units it switches on, and paces interstitials and hidden videos: how many
// requests pass before the first show, how many lie between shows, how long between them, and
// which kind of advert fills an interstitial slot (a draw by the configured ratios).
//
// Server values are bounded when they are read: counts and ratios are not negative, times are at
// most a day. Times are milliseconds since 1970 (UTC) from getTimeLong().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher/mini/AdvertParams.h"
#include "publisher/mini/TukAdInterface.h"

namespace VexorSDK {

class TukControl {
public:
    static constexpr int MaxSeconds = 24 * 60 * 60;
    static constexpr int MaxMilliseconds = MaxSeconds * 1000;

    // Made on first use; main thread.
    static TukControl& Instance();
    // Drops the scheduler (engine reset).
    static void Reset();
    // Replaces the clock behind getTimeLong (null restores the system clock): replays and tests.
    static void SetClock(std::function<int64_t()> clock);

    std::string TAG = "VEXORSDK-Mini-Tuk:";
    std::shared_ptr<TukManageAdInterface> tukManageAd;
    std::optional<AdvertParams> advertParams;
    bool isAdSwitch = false;
    bool splashSwitch = false, nativeSplashSwitch = false, bannerSwitch = false, nativeBannerSwitch = false,
         customSwitch = false;
    // refreshRate and loadIntervalTime in seconds.
    int refreshRate = 30, loadIntervalTime = 0;
    std::string priority;
    int bannermaxCloseNum = 0;
    bool intersSwitch = false, intersVideoSwitch = false, nativeIntersSwitch = false, nativeBigSwitch = false;
    // interstIntervalTime in seconds.
    int interstStartNum = 0, interstIntervalNum = 0, interstIntervalTime = 0;
    bool interstEnableSwitch = false;
    int intersRatio = 0, nativeIntersRatio = 0, intersVideoRatio = 0, incentiveVideoRatio = 0, splashAdvertRatio = 0;
    bool delayedSwitch = false;
    // ejectionTime and ejectionEndTime in milliseconds.
    int ejectionTime = 0, ejectionEndTime = 0, ejectionInterval = 0;
    bool videoSwitch = false;
    bool videoEnableSwitch = false;
    // videoIntervalTime in seconds.
    int videoStartNum = 0, videolimitNum = 0, videoIntervalTime = 0;
    bool floatSwitch = false, nativeLucencySwitch = false;
    std::vector<std::string> bannerAdvertId, intersAdvertId, incentiveVideoAdvertId, nativeBannerAdvertId,
        nativeIntersAdvertId, nativeBigPictureAdvertId, floatIconAdvertId;
    int bannerCloseNum = 0;
    // Interstitial requests so far, time of the last interstitial (ms), the delay before a show
    // (seconds), the kind drawn for the next interstitial.
    int InStartNum = 0;
    int64_t Inlasttime = 0;
    float delayedtime = 0.0f;
    std::string interstFalg = "inters";
    // Hidden-video requests so far, hidden videos shown, time of the last one (ms).
    int VdStartNum = 0, VdCount = 0;
    int64_t Vdlasttime = 0;

    void setTukManageAdInterface(std::shared_ptr<TukManageAdInterface> provider);
    // Reads a configuration; an empty text does nothing. Errors are logged and dropped.
    void analysisTukControlData(const std::string& json);
    // Starts the unit of every kind that is switched on.
    void Init();

    bool getVideoFlag();
    bool getHiddenVideoFlag();
    bool getBigNativeFlag();
    bool getFloatIconFlag();
    bool getNativeLucencyFlag();
    bool getNativeIntersFlag();
    bool getIntersVideoFlag();
    // Draws the kind of the next interstitial and answers whether it can be shown.
    bool getIntersFlag();
    // One of "inters", "nativeInters", "intersVideo", "incentiveVideo", "splashAdvert".
    std::string getInterstControl();

    void showInterst(const std::string& data);
    void showHiddenVideo(const std::string& data);
    void showNativeInters(const std::string& data);
    void showIntersVideo(const std::string& data);
    void showReward(const std::string& data);
    void showBigNative(const std::string& data);
    void showFloatIcon(float posx, float posy, const std::string& data);
    void showNativeLucency(float posx, float posy, const std::string& data);
    void hideBigNative();
    void hideFloatIcon();
    void hideNativeLucency();
    void showBnner(const std::string& msg, const std::string& data);
    void hideBnner();
    void showSplash(const std::string&) {}
    void checkBigNative() {}

    // Swaps each position with one drawn from the whole array (the shared random generator).
    static void shuffleIds(std::vector<std::string>& ids);
    // Milliseconds since 1970 (UTC), or 0 when the clock fails.
    static int64_t getTimeLong();

private:
    TukAdInterface* Unit(TukAdType type) const;
    bool Loaded(TukAdType type) const;
    void ShowKind(const std::string& kind, const std::string& data);
    TukAdInterface* BannerUnit() const;
    void Apply(const AdvertParams& params);
};

}  // namespace VexorSDK
