#pragma once
// The server's advert configuration for the mini-game channels, as the JSON names it. Only what
// the advert scheduler copies has an effect; the rest is carried. A nested record the server left
// out is absent here, so the scheduler keeps what it had for it.
#include <optional>
#include <string>

namespace VexorSDK {

struct AdvertIdMini {
    int channelId = 0;
    bool enableSwitch = false;
    // Ids separated by ";".
    std::string bannerAdvertId, intersAdvertId, incentiveVideoAdvertId, nativeBannerAdvertId, nativeIntersAdvertId,
        nativeBigPictureAdvertId, floatIconAdvertId;
};

struct AdIntersControl {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    // intervalTime in seconds.
    int startNum = 0, intervalNum = 0, intervalTime = 0;
};

struct AdInoutControlEntity {
    int channelId = 0;
    bool enableSwitch = false;
    std::string popupType;
    int intervalNum = 0, intervalTime = 0, intersRatio = 0, nativeIntersRatio = 0, nativeSplashRatio = 0,
        splashAdvertRatio = 0;
};

struct AdDynamicNativeInters {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    bool nativePasterSwitch = false;
    int nativePasterMostNumber = 0;
    std::string nativePasterBigPicStyle;
    bool nativeIntersSwitch = false;
    int nativeIntersStartNumber = 0, nativeIntersIntervalTime = 0, nativeIntersMaxNumber = 0;
    bool nativePasterMaskSwitch = false;
    int nativePasterHeightRatio = 0, nativePasterStartNumber = 0, nativePasterIntervalTime = 0;
    bool nativeIntersRandomStyleSwitch = false;
    int nativeIntersIntervalNumber = 0, nativePasterIntervalNumber = 0;
    bool nativeLucencySwitch = false, nativeLucencyMaskSwitch = false;
    int nativeLucencyStartNumber = 0, nativeLucencyMaxNumber = 0, nativeLucencyIntervalTime = 0,
        nativeLucencyIntervalNumber = 0, nativeLucencyHeightRatio = 0;
    bool nativeSplashSwitch = false;
    int nativeSplashStartNumber = 0, nativeSplashMaxNumber = 0, nativeSplashIntervalTime = 0,
        nativeSplashIntervalNumber = 0;
};

struct AdCombineControl {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    bool enableSwitch = false;
    int intersRatio = 0, nativeIntersRatio = 0, intersVideoRatio = 0, splashAdvertRatio = 0, incentiveVideoRatio = 0;
};

struct AdCombineDelayed {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    bool delayedSwitch = false;
    // ejectionTime and ejectionEndTime in milliseconds.
    int ejectionTime = 0, ejectionInterval = 0, ejectionEndTime = 0;
};

struct AdVirtualKeyControl {
    bool virtualKeySwitch = false, virtualProbability = false;
};

struct AdSwitch {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    bool bannerSwitch = false, intersSwitch = false, splashSwitch = false, videoSwitch = false,
         nativeBannerSwitch = false, nativeIntersSwitch = false, nativeBigSwitch = false, intersVideoSwitch = false,
         floatSwitch = false, disableRealnameSwitch = false, jumpRealnameSwitch = false,
         rebootSkipLoginSwitch = false, nativeLucencyAdvertSwitch = false, nativeSplashSwitch = false,
         customSwitch = false;
};

struct AdBannerControl {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    int refreshRate = 0, loadIntervalTime = 0;
    std::string priority;
    int maxCloseNum = 0;
};

struct AdIncentiveVideoControl {
    std::string id;
    int channelId = 0, configType = 0;
    std::string configTypeValue;
    bool enableSwitch = false;
    // intervalTime in seconds.
    int startNum = 0, intervalTime = 0, limitNum = 0;
};

struct AdReturnKeyControl {
    bool returnKeySwitch = false;
    int returnProbability = 0;
    std::string popupType;
};

struct AdvertParams {
    std::optional<AdIntersControl> adIntersControl;
    std::optional<AdInoutControlEntity> adInoutControlEntity;
    bool advertSwitch = false;
    std::optional<AdDynamicNativeInters> adDynamicNativeInters;
    std::optional<AdCombineControl> adCombineControl;
    std::optional<AdCombineDelayed> adCombineDelayed;
    std::optional<AdVirtualKeyControl> adVirtualKeyControl;
    std::optional<AdSwitch> adSwitch;
    std::string ip;
    std::optional<AdBannerControl> adBannerControl;
    std::optional<AdIncentiveVideoControl> adIncentiveVideoControl;
    std::optional<AdReturnKeyControl> adReturnKeyControl;
    std::optional<AdvertIdMini> advertIdMini;

    // The record of a JSON object whose known keys hold values of their types (integers within 32
    // bits); unknown keys are ignored and null counts as missing. Null otherwise, with the reason
    // (the key path) in error.
    static std::optional<AdvertParams> Parse(const std::string& json, std::string* error = nullptr);
};

}  // namespace VexorSDK
