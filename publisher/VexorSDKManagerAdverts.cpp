// The facade's advert shows: pending data texts, the result handlers made per show, the kind
// flags that guard a show, and the pause of the rewarded video.
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "publisher/ToastMgr.h"
#include "publisher/VexorSDKManager.h"

namespace VexorSDK {

namespace {
// Works on a copy because the callback may start another show, which replaces the channel's
// handler and destroys the closure that owned the original. A std::exception is logged here so
// that the caller's next steps still run, such as fail after onAdShowFailed in ShowVideo.
void Run(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> call = callback;
    try {
        call();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}
}  // namespace

std::string& VexorSDKManager::PendingText(AdKind kind) {
    switch (kind) {
        case AdKind::Splash: return splashData;
        case AdKind::Banner: return bannerData;
        case AdKind::Inters: return intersData;
        case AdKind::BigNative: return bigNativeData;
        case AdKind::FloatIcon: return floatIconData;
        case AdKind::NativeLucency: break;
    }
    return nativeLucencyData;
}

// Builds a handler for this show, stores it on the channel, tests the kind's flag where there is
// one, then takes the pending text and shows. The handler goes in first so that a result reported
// inside the show call finds it.
void VexorSDKManager::ShowAdvert(AdKind kind, float x, float y, const std::string& msg, AdShowCallbacks callbacks) {
    int type = AdParams::AD_TYPE_UNKNOW;
    switch (kind) {
        case AdKind::Splash: type = AdParams::AD_TYPE_SPLASH; break;
        case AdKind::Banner: type = AdParams::AD_TYPE_BANNER; break;
        case AdKind::Inters: type = AdParams::AD_TYPE_INTERSTITIAL; break;
        case AdKind::BigNative: type = AdParams::AD_TYPE_NATIVEBIG; break;
        case AdKind::FloatIcon: type = AdParams::AD_TYPE_FLOAT_ICON; break;
        case AdKind::NativeLucency: type = AdParams::AD_TYPE_NATIVE_LUCENCY; break;
    }
    // Splash and banner have no flag tested below, so a load failure is passed to their caller as
    // a failed show. For the other kinds that status is ignored.
    const bool loadFailureFails = kind == AdKind::Splash || kind == AdKind::Banner;
    VexorSDKInterface::AdCallback handler = [type, loadFailureFails, callbacks](const AdParams& result) {
        if (result.adType != type) return;
        switch (result.adStatus) {
            case AdParams::AD_SHOW_SUCCESS: Run(callbacks.onAdShowSuccess); break;
            case AdParams::AD_SHOW_FAILED: Run(callbacks.onAdShowFailed); break;
            case AdParams::AD_CLICK: Run(callbacks.onAdClicked); break;
            case AdParams::AD_CLOSE: Run(callbacks.OnAdClosed); break;
            case AdParams::AD_LOAD_FAILED:
                if (loadFailureFails) Run(callbacks.onAdShowFailed);
                break;
            default: break;
        }
    };
    Forward([&](VexorSDKInterface& channel) {
        bool flag = true;
        switch (kind) {
            case AdKind::Splash: channel.OnSplashResult = std::move(handler); break;
            case AdKind::Banner: channel.OnBannerResult = std::move(handler); break;
            case AdKind::Inters:
                channel.OnIntersResult = std::move(handler);
                flag = channel.getIntersFlag();
                break;
            case AdKind::BigNative:
                channel.OnNativeResult = std::move(handler);
                flag = channel.getBigNativeFlag();
                break;
            case AdKind::FloatIcon:
                channel.OnFloatIconResult = std::move(handler);
                flag = channel.getFloatIconFlag();
                break;
            case AdKind::NativeLucency:
                channel.OnNativeLucencyResult = std::move(handler);
                flag = channel.getNativeLucencyFlag();
                break;
        }
        if (!flag) {
            // The pending text stays for the next show of the kind.
            Run(callbacks.onAdShowFailed);
            return;
        }
        // Emptied before the call, so the text is used once even when the channel throws: with
        // bannerData set to "a", the first show sends "a" and the next sends an empty text unless
        // new data is given.
        const std::string text = std::exchange(PendingText(kind), std::string());
        switch (kind) {
            case AdKind::Splash: channel.ShowSplash(text); break;
            case AdKind::Banner: channel.ShowBanner(msg, text); break;
            case AdKind::Inters: channel.ShowInters(text); break;
            case AdKind::BigNative: channel.showBigNative(text); break;
            case AdKind::FloatIcon: channel.ShowFloatIcon(x, y, text); break;
            case AdKind::NativeLucency: channel.ShowNativeLucency(x, y, text); break;
        }
    });
}

void VexorSDKManager::ShowSplash(const std::string& data, AdShowCallbacks callbacks) {
    // The text is left in the pending field and picked up by ShowAdvert, so data given again
    // before a show goes out replaces what was waiting. The other data overloads below follow the
    // same path, with ShowVideo in its place for videos.
    splashData = data;
    ShowSplash(std::move(callbacks));
}
void VexorSDKManager::ShowSplash(AdShowCallbacks callbacks) { ShowAdvert(AdKind::Splash, 0, 0, {}, std::move(callbacks)); }

void VexorSDKManager::ShowBanners(const std::string& msg, const std::string& data, AdShowCallbacks callbacks) {
    bannerData = data;
    ShowBanner(msg, std::move(callbacks));
}
void VexorSDKManager::ShowBanner(const std::string& msg, AdShowCallbacks callbacks) {
    ShowAdvert(AdKind::Banner, 0, 0, msg, std::move(callbacks));
}

void VexorSDKManager::ShowInters(const std::string& data, AdShowCallbacks callbacks) {
    intersData = data;
    ShowInters(std::move(callbacks));
}
void VexorSDKManager::ShowInters(AdShowCallbacks callbacks) { ShowAdvert(AdKind::Inters, 0, 0, {}, std::move(callbacks)); }

void VexorSDKManager::ShowBigNative(const std::string& data, AdShowCallbacks callbacks) {
    // Stays pending when the flag refuses the show: after ShowBigNative("a") is refused, a later
    // ShowBigNative() sends "a".
    bigNativeData = data;
    ShowBigNative(std::move(callbacks));
}
void VexorSDKManager::ShowBigNative(AdShowCallbacks callbacks) {
    ShowAdvert(AdKind::BigNative, 0, 0, {}, std::move(callbacks));
}

void VexorSDKManager::ShowFloatIcon(float x, float y, const std::string& data, AdShowCallbacks callbacks) {
    floatIconData = data;
    ShowFloatIcon(x, y, std::move(callbacks));
}
void VexorSDKManager::ShowFloatIcon(float x, float y, AdShowCallbacks callbacks) {
    ShowAdvert(AdKind::FloatIcon, x, y, {}, std::move(callbacks));
}

void VexorSDKManager::ShowNativeLucency(float x, float y, const std::string& data, AdShowCallbacks callbacks) {
    nativeLucencyData = data;
    ShowNativeLucency(x, y, std::move(callbacks));
}
void VexorSDKManager::ShowNativeLucency(float x, float y, AdShowCallbacks callbacks) {
    ShowAdvert(AdKind::NativeLucency, x, y, {}, std::move(callbacks));
}

void VexorSDKManager::HidenBanner() {
    // Only the channel is told: the stored handler and any pending text stay, so a close reported
    // to that handler afterwards still runs OnAdClosed.
    Forward([](VexorSDKInterface& i) { i.HideBanner(); });
}
void VexorSDKManager::HidenBigNative() {
    Forward([](VexorSDKInterface& i) { i.hideBigNative(); });
}
void VexorSDKManager::HidenFloatIcon() {
    Forward([](VexorSDKInterface& i) { i.HideFloatIcon(); });
}
void VexorSDKManager::HideNativeLucency() {
    Forward([](VexorSDKInterface& i) { i.HideNativeLucency(); });
}

bool VexorSDKManager::IsInterFlag() {
    // ShowAdvert reads the same flag again at show time, so true here is no promise that the show
    // will go ahead. A channel exception reads as false.
    return Forward([](VexorSDKInterface& i) { return i.getIntersFlag(); }, false);
}
bool VexorSDKManager::IsVideoFlag() {
    return Forward([](VexorSDKInterface& i) { return i.getVideoFlag(); }, false);
}
bool VexorSDKManager::IsHiddenVideoFlag() {
    return Forward([](VexorSDKInterface& i) { return i.getHiddenVideoFlag(); }, false);
}
bool VexorSDKManager::IsBigNativeFlag() {
    return Forward([](VexorSDKInterface& i) { return i.getBigNativeFlag(); }, false);
}
bool VexorSDKManager::getFloatIconFlag() {
    return Forward([](VexorSDKInterface& i) { return i.getFloatIconFlag(); }, false);
}
bool VexorSDKManager::getNativeLucencyFlag() {
    return Forward([](VexorSDKInterface& i) { return i.getNativeLucencyFlag(); }, false);
}

void VexorSDKManager::ShowReward(const std::string& data, Callback success, Callback fail, AdShowCallbacks callbacks) {
    rewardData = data;
    ShowReward(std::move(success), std::move(fail), std::move(callbacks));
}
void VexorSDKManager::ShowReward(Callback success, Callback fail, AdShowCallbacks callbacks) {
    ShowVideo(true, std::move(success), std::move(fail), std::move(callbacks));
}

void VexorSDKManager::ShowHidenVideo(const std::string& data, Callback success, Callback fail,
                                     AdShowCallbacks callbacks) {
    hidenVideoData = data;
    ShowHidenVideo(std::move(success), std::move(fail), std::move(callbacks));
}
void VexorSDKManager::ShowHidenVideo(Callback success, Callback fail, AdShowCallbacks callbacks) {
    ShowVideo(false, std::move(success), std::move(fail), std::move(callbacks));
}

float VexorSDKManager::SafeRewardPauseTimeout() const {
    const float t = rewardPauseTimeoutSeconds;
    // NaN needs the isfinite test because NaN <= 0 is false, and a NaN or infinite deadline would
    // never be reached in Update. So 0, -5 and NaN give 120, 30 stays 30, and 5000 is cut to 3600
    // by the next line.
    if (!std::isfinite(t) || t <= 0.0f) return DefaultRewardPauseTimeoutSeconds;
    return std::min(t, 3600.0f);
}

void VexorSDKManager::BeginRewardPause() {
    Engine::Time::SetTimeScale(0.0f);
    _rewardPaused = true;
    _rewardPauseDeadline = Engine::Time::unscaledTimeAsDouble() + SafeRewardPauseTimeout();
}

void VexorSDKManager::EndRewardPause() {
    // A failed show, a close and the timeout can all arrive for one video. Of these calls only the
    // first restores the scale, so a scale the game sets afterwards is not overwritten. Play
    // resumes at 1 whatever the scale was before.
    if (!_rewardPaused) return;
    _rewardPaused = false;
    Engine::Time::SetTimeScale(1.0f);
}

void VexorSDKManager::ShowVideo(bool rewarded, Callback success, Callback fail, AdShowCallbacks callbacks) {
    // The channel lives apart from the facade and keeps the handlers, so they hold a Ref that
    // reads null once the facade is destroyed, not a bare this.
    const Engine::Ref<VexorSDKManager> self(this);
    // A failed show or a close also ends the pause: only a reward code would otherwise, and a
    // channel that never sends one would leave the game paused.
    VexorSDKInterface::AdCallback status = [self, rewarded, callbacks](const AdParams& result) {
        if (result.adType != AdParams::AD_TYPE_VIDEO) return;
        const bool ends = result.adStatus == AdParams::AD_SHOW_FAILED || result.adStatus == AdParams::AD_CLOSE;
        // A video without reward did not start a pause, so it must not end one. The pause ends
        // before the callbacks run, so they find the game running and may set their own time
        // scale.
        if (rewarded && ends)
            if (VexorSDKManager* facade = self.get()) facade->EndRewardPause();
        switch (result.adStatus) {
            case AdParams::AD_SHOW_SUCCESS: Run(callbacks.onAdShowSuccess); break;
            case AdParams::AD_SHOW_FAILED: Run(callbacks.onAdShowFailed); break;
            case AdParams::AD_CLICK: Run(callbacks.onAdClicked); break;
            case AdParams::AD_CLOSE: Run(callbacks.OnAdClosed); break;
            default: break;
        }
    };
    VexorSDKInterface::TextCallback code = [self, rewarded, success, fail](const std::string& rewardCode) {
        if (rewarded) {
            // Any reward code ends the pause, also one that is neither "1" nor "0" and so runs no
            // callback. Clearing the flag makes Update drop the deadline, and the scale is set
            // outside the null check so that play resumes even if the facade is gone.
            if (VexorSDKManager* facade = self.get()) facade->_rewardPaused = false;
            Engine::Time::SetTimeScale(1.0f);
        }
        if (rewardCode == "1") Run(success);
        else if (rewardCode == "0") Run(fail);
    };
    Forward([&](VexorSDKInterface& channel) {
        // Rewarded and hidden videos share these two slots, so starting one replaces the handlers
        // of the other; run one video at a time.
        channel.OnVideoResult = std::move(status);
        channel.OnRewardVideo = std::move(code);
        const bool flag = rewarded ? channel.getVideoFlag() : channel.getHiddenVideoFlag();
        if (!flag) {
            // A refusal comes before any pause or use of the pending text, so the data waits for
            // the next video of this kind. The caller gets both onAdShowFailed and fail.
            Run(callbacks.onAdShowFailed);
            ToastMgr::Instance()->Show("暂时没有广告！");
            Run(fail);
            return;
        }
        if (!rewarded) {
            channel.ShowHiddenVideo(std::exchange(hidenVideoData, std::string()));
            return;
        }
        // The pause begins before the show: a channel may answer the code inside the call.
        BeginRewardPause();
        try {
            channel.ShowReward(std::exchange(rewardData, std::string()));
        } catch (...) {
            // Without this a throwing channel would leave the game at scale 0 until the deadline.
            // The rethrow lets Forward log a std::exception; neither success nor fail is run for
            // it. If a code already came inside the call, EndRewardPause finds the flag cleared
            // and does nothing.
            EndRewardPause();
            throw;
        }
    });
}

}  // namespace VexorSDK
