/*
 * Runs the load, show and close cycle of one advert slot and reports its events to the game and to
 * analytics. Init fixes the slot type, copies the id lists from TukControl, starts the first load
 * and registers a delayed callback that tries again. LoadNext rotates through the ids of the
 * slot's type, while OnLoad, OnShow and OnClose maintain the loaded flag and the failure count
 * that decide whether it may load. Init has to come first, because both the list choice and the
 * reports depend on adtype.
 */
#include "publisher/mini/TukAdInterface.h"

#include <exception>

#include "engine/core/Debug.h"
#include "publisher/GameSetting.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/mini/TukControl.h"
#include "publisher/server/HttpRequest.h"

namespace VexorSDK {

// _alive is a lifetime token: destroying this object releases it, and the delayed callback sees
// its weak reference expire.
TukAdInterface::TukAdInterface() : _alive(std::make_shared<bool>(true)) {}

TukAdInterface::~TukAdInterface() = default;

void TukAdInterface::Init(int type) {
    adtype = type;
    TukControl& control = TukControl::Instance();
    bannerAdvertId = control.bannerAdvertId;
    intersAdvertId = control.intersAdvertId;
    incentiveVideoAdvertId = control.incentiveVideoAdvertId;
    nativeBannerAdvertId = control.nativeBannerAdvertId;
    nativeIntersAdvertId = control.nativeIntersAdvertId;
    nativeBigPictureAdvertId = control.nativeBigPictureAdvertId;
    floatIconAdvertId = control.floatIconAdvertId;
    LoadNext();
    // The callback holds a raw this, so it tests the token before touching any member. The weak
    // reference keeps the token from being held alive by the callback itself.
    std::weak_ptr<bool> alive = _alive;
    HttpRequest::Instance()->setDelayTime(ReloadSeconds, -1, [this, alive] {
        if (!alive.expired()) LoadNext();
    });
}

void TukAdInterface::LoadNext() {
    // Nothing is requested while an advert is loaded, or once failnum exceeds the limit; a count
    // equal to the limit still gets one more try.
    if (isload || failnum > MaxFailuresInARow) return;
    const std::vector<std::string>* ids = nullptr;
    int offset = 0;
    switch (static_cast<TukAdType>(adtype)) {
        case TukAdType::Banner: ids = &bannerAdvertId; break;
        case TukAdType::Interst: ids = &intersAdvertId; break;
        case TukAdType::Reward: ids = &incentiveVideoAdvertId; break;
        case TukAdType::HiddenVideo:
            ids = &incentiveVideoAdvertId;
            // Shares the reward list but starts one id further on, so with two or more ids the two
            // slot types differ at equal nextnum.
            offset = 1;
            break;
        case TukAdType::NativeBig: ids = &nativeBigPictureAdvertId; break;
        case TukAdType::FloatIcon: ids = &floatIconAdvertId; break;
        case TukAdType::NativeBanner: ids = &nativeBannerAdvertId; break;
        case TukAdType::NativeInterst: ids = &nativeIntersAdvertId; break;
        // Splash, NativeSplash, InterstVideo and NativeLucency have no list here, so ids stays
        // null and nothing is loaded for them.
        default: break;
    }
    if (ids && !ids->empty()) {
        // The index wraps round the list: with 3 ids and nextnum 4 it is 1, or 2 for HiddenVideo.
        // The sum is taken in 64 bits so that adding the offset cannot overflow an int.
        adid = (*ids)[static_cast<size_t>((static_cast<int64_t>(nextnum) + offset) % static_cast<int64_t>(ids->size()))];
        load(adid);
    }
    ++nextnum;
}

void TukAdInterface::OnLoad(bool loads, const std::string&) {
    isload = loads;
    if (loads) {
        failnum = 0;
        ReportStatus(AdParams::AD_LOAD_SUCCESS);
    } else {
        // No immediate retry: the next attempt comes from the delayed callback or from OnClose.
        ++failnum;
        ReportStatus(AdParams::AD_LOAD_FAILED);
    }
}

void TukAdInterface::OnShow(bool show, const std::string&) {
    isShow = show;
    // A show event ends the failure streak even when showing failed, which lets LoadNext past its
    // limit again.
    failnum = 0;
    ReportStatus(show ? AdParams::AD_SHOW_SUCCESS : AdParams::AD_SHOW_FAILED);
}

void TukAdInterface::OnClose() {
    failnum = 0;
    // Must be cleared before LoadNext, which returns at once while isload is set.
    isload = false;
    isShow = false;
    LoadNext();
    ReportStatus(AdParams::AD_CLOSE);
}

void TukAdInterface::OnClick() { ReportStatus(AdParams::AD_CLICK); }

bool TukAdInterface::isLoad() { return isload; }

// Raises the reward event directly, bypassing ReportStatus, so no analytics event is sent from
// here.
void TukAdInterface::RewardCallBack(const std::string& code) {
    VexorSDKInterface::Raise(VexorSDKManager::Interface().OnRewardVideo, code);
}

// Folds slot types into the coarser public ones: Reward and HiddenVideo both become AD_TYPE_VIDEO.
// A number outside the enumeration falls through to AD_TYPE_UNKNOW.
int TukAdInterface::ResultAdType(int tukAdType) {
    switch (static_cast<TukAdType>(tukAdType)) {
        case TukAdType::Splash:
        case TukAdType::NativeSplash: return AdParams::AD_TYPE_SPLASH;
        case TukAdType::Banner:
        case TukAdType::NativeBanner: return AdParams::AD_TYPE_BANNER;
        case TukAdType::Interst:
        case TukAdType::NativeInterst:
        case TukAdType::InterstVideo: return AdParams::AD_TYPE_INTERSTITIAL;
        case TukAdType::Reward:
        case TukAdType::HiddenVideo: return AdParams::AD_TYPE_VIDEO;
        case TukAdType::NativeBig: return AdParams::AD_TYPE_NATIVEBIG;
        case TukAdType::FloatIcon: return AdParams::AD_TYPE_FLOAT_ICON;
        case TukAdType::NativeLucency: return AdParams::AD_TYPE_NATIVE_LUCENCY;
    }
    return AdParams::AD_TYPE_UNKNOW;
}

void TukAdInterface::ReportStatus(int status) {
    try {
        AdParams ad;
        GameSetting* setting = GameSetting::Instance();
        ad.platform = setting->IsWeiXin() ? "weixin" : setting->IsTiKTok() ? "tiktok" : "default";
        ad.adCode = adid;
        // Carries the unfolded slot type, so Reward and HiddenVideo stay distinguishable although
        // their adType is equal.
        ad.adSource = std::to_string(adtype);
        ad.adStatus = status;
        ad.adType = ResultAdType(adtype);
        ad.error = "";
        ad.gamedata = gamedata;
        VexorSDKInterface& channel = VexorSDKManager::Interface();
        switch (ad.adType) {
            case AdParams::AD_TYPE_SPLASH: VexorSDKInterface::Raise(channel.OnSplashResult, ad); break;
            case AdParams::AD_TYPE_BANNER:
                // Counted before the listeners run, so they see the new total and an exception
                // from one cannot lose the count.
                if (status == AdParams::AD_CLOSE) TukControl::Instance().bannerCloseNum += 1;
                VexorSDKInterface::Raise(channel.OnBannerResult, ad);
                break;
            case AdParams::AD_TYPE_INTERSTITIAL: VexorSDKInterface::Raise(channel.OnIntersResult, ad); break;
            case AdParams::AD_TYPE_VIDEO: VexorSDKInterface::Raise(channel.OnVideoResult, ad); break;
            case AdParams::AD_TYPE_NATIVEBIG: VexorSDKInterface::Raise(channel.OnNativeResult, ad); break;
            case AdParams::AD_TYPE_FLOAT_ICON: VexorSDKInterface::Raise(channel.OnFloatIconResult, ad); break;
            case AdParams::AD_TYPE_NATIVE_LUCENCY: VexorSDKInterface::Raise(channel.OnNativeLucencyResult, ad); break;
            default: break;
        }
        // Also reached for an unknown type, which has no listener. A std::exception from a
        // listener that gets this far up skips the tracking; it is logged below and does not reach
        // the caller.
        AnalyticsManager::Instance().TrackAdEvent(ad);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("VEXORSDK-Mini-SDK  AdCallback:") + e.what());
    }
}

}  // namespace VexorSDK
