/*
 * Turns a parsed server configuration into switches, limits and shuffled id lists, starts the
 * switched-on advert units through a provider, and decides request by request whether one of them
 * shows. Configuration flows from analysisTukControlData through Apply to Init. The provider has
 * to be registered before that, because without one Init only logs a warning, and registering it
 * later does not start the units. An interstitial takes two calls: getIntersFlag draws a kind and
 * tells whether it can show, then showInterst uses the kind held in interstFalg. Counters and
 * last-show times live in the single instance, so Reset starts the pacing afresh.
 */
#include "publisher/mini/TukControl.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "publisher/server/HttpRequest.h"

namespace VexorSDK {

namespace {
// A function-local static is built on first call, so it can be used whatever the order of static
// initialisation across source files.
std::unique_ptr<TukControl>& Slot() {
    static std::unique_ptr<TukControl> slot;
    return slot;
}
std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}
// The constant exists to run the registration during static initialisation. An engine reset then
// drops the scheduler with its counters and also a replaced clock.
const int kResetHook = Engine::Runtime::AddResetHook([] {
    TukControl::Reset();
    TukControl::SetClock(nullptr);
});

// Negative server counts become 0, which several checks below read as no limit or no interval.
int Count(int value) { return std::max(0, value); }
// A configured 100000 is cut to 86400 and -5 becomes 0.
int Seconds(int value) { return std::clamp(value, 0, TukControl::MaxSeconds); }
int Milliseconds(int value) { return std::clamp(value, 0, TukControl::MaxMilliseconds); }

// Empty pieces are kept: "a;;b" gives "a", "" and "b". An empty text would give one empty id, a
// case TakeIds filters out before calling.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        ids.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The last piece is already stored here. Going on with npos would wrap start round to 0
        // and split the text again without end.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ids;
}

// Splits and shuffles a non-empty id text; an empty one keeps the ids held.
void TakeIds(const std::string& text, std::vector<std::string>& ids) {
    if (text.empty()) return;
    ids = SplitIds(text);
    TukControl::shuffleIds(ids);
}
}  // namespace

// Builds a new scheduler after a Reset, so a reference kept across a Reset dangles. Code that runs
// later has to fetch the instance again, as the callback in showInterst does.
TukControl& TukControl::Instance() {
    if (!Slot()) Slot() = std::make_unique<TukControl>();
    return *Slot();
}

void TukControl::Reset() { Slot().reset(); }

void TukControl::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

int64_t TukControl::getTimeLong() {
    try {
        if (Clock()) return Clock()();
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(Engine::Format("getTimeLong Error = {0}", e.what()));
        // With a time of 0 and a last show that is not negative, the elapsed time in showInterst
        // is never above 0, so a failing clock holds interstitials back.
        return 0;
    }
}

void TukControl::setTukManageAdInterface(std::shared_ptr<TukManageAdInterface> provider) {
    // The provider's name has to be read before the move below empties the pointer.
    Engine::Debug::Log(TAG + "setTukManageAdInterface-----------" + (provider ? provider->ToString() : std::string()));
    tukManageAd = std::move(provider);
}

// Null means either that no provider is registered or that the provider has no unit of this kind,
// so callers cover both cases with one check.
TukAdInterface* TukControl::Unit(TukAdType type) const {
    return tukManageAd ? tukManageAd->TukAd(static_cast<int>(type)) : nullptr;
}

// A missing unit counts as not loaded. The kind's switch is not consulted.
bool TukControl::Loaded(TukAdType type) const {
    TukAdInterface* unit = Unit(type);
    return unit && unit->isLoad();
}

void TukControl::shuffleIds(std::vector<std::string>& ids) {
    // With fewer than two ids there is nothing to reorder, and leaving here draws nothing from the
    // shared random sequence.
    if (ids.size() < 2) return;
    const int n = static_cast<int>(ids.size());
    for (int i = 0; i < n; ++i) std::swap(ids[i], ids[Engine::Random::Range(0, n)]);
}

// The order matters: Init reads the switches that Apply sets, and the units it starts take the ids
// that Apply has stored.
void TukControl::analysisTukControlData(const std::string& json) {
    if (json.empty()) return;
    try {
        Engine::Debug::Log(TAG + "TukControl" + json);
        std::string why;
        std::optional<AdvertParams> params = AdvertParams::Parse(json, &why);
        // Thrown so that a parse failure ends in the same handler as an error from Apply.
        // advertParams is assigned only after this check and so keeps its earlier value.
        if (!params) throw Engine::FormatException(why);
        advertParams = params;
        // With advertSwitch off the parsed values are stored, but nothing is applied and no unit
        // is started.
        if (!params->advertSwitch) {
            Engine::Debug::Log(TAG + "Adall--------No");
            return;
        }
        Apply(*params);
        Init();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Exception-analysisTukControlData:") + e.what());
    }
}

// The switches are overwritten by each configuration, whereas an optional block that is absent
// leaves its limits, ratios or ids as they were. A configuration without adSwitch throws before
// limits and ids are touched, and analysisTukControlData logs the error.
void TukControl::Apply(const AdvertParams& params) {
    isAdSwitch = true;
    if (!params.adSwitch) throw Engine::NullReferenceException("the configuration has no adSwitch");
    const AdSwitch& sw = *params.adSwitch;
    splashSwitch = sw.splashSwitch;
    nativeSplashSwitch = sw.nativeSplashSwitch;
    bannerSwitch = sw.bannerSwitch;
    nativeBannerSwitch = sw.nativeBannerSwitch;
    customSwitch = sw.customSwitch;
    if (const auto& banner = params.adBannerControl) {
        refreshRate = Seconds(banner->refreshRate);
        loadIntervalTime = Seconds(banner->loadIntervalTime);
        priority = banner->priority;
        bannermaxCloseNum = Count(banner->maxCloseNum);
    }
    intersSwitch = sw.intersSwitch;
    intersVideoSwitch = sw.intersVideoSwitch;
    nativeIntersSwitch = sw.nativeIntersSwitch;
    nativeBigSwitch = sw.nativeBigSwitch;
    if (const auto& inters = params.adIntersControl) {
        interstStartNum = Count(inters->startNum);
        interstIntervalNum = Count(inters->intervalNum);
        interstIntervalTime = Seconds(inters->intervalTime);
    }
    if (const auto& combine = params.adCombineControl) {
        interstEnableSwitch = combine->enableSwitch;
        intersRatio = Count(combine->intersRatio);
        nativeIntersRatio = Count(combine->nativeIntersRatio);
        intersVideoRatio = Count(combine->intersVideoRatio);
        incentiveVideoRatio = Count(combine->incentiveVideoRatio);
        splashAdvertRatio = Count(combine->splashAdvertRatio);
    }
    if (const auto& delayed = params.adCombineDelayed) {
        delayedSwitch = delayed->delayedSwitch;
        ejectionTime = Milliseconds(delayed->ejectionTime);
        ejectionEndTime = Milliseconds(delayed->ejectionEndTime);
        ejectionInterval = Count(delayed->ejectionInterval);
    }
    videoSwitch = sw.videoSwitch;
    if (const auto& video = params.adIncentiveVideoControl) {
        videoEnableSwitch = video->enableSwitch;
        videoStartNum = Count(video->startNum);
        videolimitNum = Count(video->limitNum);
        videoIntervalTime = Seconds(video->intervalTime);
    }
    floatSwitch = sw.floatSwitch;
    nativeLucencySwitch = sw.nativeLucencyAdvertSwitch;
    if (const auto& ids = params.advertIdMini) {
        TakeIds(ids->bannerAdvertId, bannerAdvertId);
        TakeIds(ids->intersAdvertId, intersAdvertId);
        TakeIds(ids->incentiveVideoAdvertId, incentiveVideoAdvertId);
        TakeIds(ids->nativeBannerAdvertId, nativeBannerAdvertId);
        TakeIds(ids->nativeIntersAdvertId, nativeIntersAdvertId);
        TakeIds(ids->nativeBigPictureAdvertId, nativeBigPictureAdvertId);
        TakeIds(ids->floatIconAdvertId, floatIconAdvertId);
    }
}

void TukControl::Init() {
    Engine::Debug::Log(TAG + "InitAD--------->" + Engine::ToString(isAdSwitch));
    if (!isAdSwitch) return;
    if (!tukManageAd) {
        Engine::Debug::LogWarning(TAG + "no advert unit provider is registered: no advert unit starts");
        return;
    }
    // The array fixes the order in which units start. The hidden-video unit starts on
    // videoEnableSwitch alone, while showHiddenVideo also asks for videoSwitch.
    const std::pair<bool, TukAdType> order[] = {
        {splashSwitch, TukAdType::Splash},          {nativeSplashSwitch, TukAdType::NativeSplash},
        {bannerSwitch, TukAdType::Banner},          {nativeBannerSwitch, TukAdType::NativeBanner},
        {intersSwitch, TukAdType::Interst},         {intersVideoSwitch, TukAdType::InterstVideo},
        {nativeIntersSwitch, TukAdType::NativeInterst}, {videoSwitch, TukAdType::Reward},
        {videoEnableSwitch, TukAdType::HiddenVideo}, {nativeBigSwitch, TukAdType::NativeBig},
        {floatSwitch, TukAdType::FloatIcon},        {nativeLucencySwitch, TukAdType::NativeLucency},
    };
    // A kind for which the provider returns no unit is passed over without a message, and the
    // remaining kinds still start.
    for (const auto& [on, type] : order)
        if (on)
            if (TukAdInterface* unit = Unit(type)) unit->Init(static_cast<int>(type));
}

// Tells only whether the unit is loaded. showReward checks videoSwitch itself, so true here does
// not promise a show.
bool TukControl::getVideoFlag() {
    const bool flag = Loaded(TukAdType::Reward);
    Engine::Debug::Log(TAG + "getVideoFlag--------->" + Engine::ToString(flag));
    return flag;
}
// Says nothing about pacing: showHiddenVideo may still refuse a loaded video because of its counts
// or interval.
bool TukControl::getHiddenVideoFlag() {
    const bool flag = Loaded(TukAdType::HiddenVideo);
    Engine::Debug::Log(TAG + "getHiddenVideoFlag--------->" + Engine::ToString(flag));
    return flag;
}
bool TukControl::getBigNativeFlag() {
    const bool flag = Loaded(TukAdType::NativeBig);
    Engine::Debug::Log(TAG + "getBigNativeFlag--------->" + Engine::ToString(flag));
    return flag;
}
bool TukControl::getFloatIconFlag() {
    const bool flag = Loaded(TukAdType::FloatIcon);
    Engine::Debug::Log(TAG + "getFloatIconFlag--------->" + Engine::ToString(flag));
    return flag;
}
bool TukControl::getNativeLucencyFlag() {
    const bool flag = Loaded(TukAdType::NativeLucency);
    Engine::Debug::Log(TAG + "getNativeLucencyFlag--------->" + Engine::ToString(flag));
    return flag;
}
bool TukControl::getNativeIntersFlag() {
    const bool flag = Loaded(TukAdType::NativeInterst);
    Engine::Debug::Log(TAG + "getNativeIntersFlag--------->" + Engine::ToString(flag));
    return flag;
}
bool TukControl::getIntersVideoFlag() {
    const bool flag = Loaded(TukAdType::InterstVideo);
    Engine::Debug::Log(TAG + "getIntersVideoFlag--------->" + Engine::ToString(flag));
    return flag;
}

// The kind stays "inters" when interstEnableSwitch is off or no ratio is at least 1. Otherwise one
// number below the sum of the ratios is drawn, and the kinds are walked in array order, taking
// each ratio off until the number falls inside one. With ratios 50, 30, 0, 20, 0 the sum is 100. A
// draw of 65 passes the first 50 and leaves 15, which is below 30, so "nativeInters" is chosen.
std::string TukControl::getInterstControl() {
    std::string kind = "inters";
    if (interstEnableSwitch) {
        const std::pair<const char*, int> kinds[] = {{"inters", intersRatio},
                                                      {"nativeInters", nativeIntersRatio},
                                                      {"intersVideo", intersVideoRatio},
                                                      {"incentiveVideo", incentiveVideoRatio},
                                                      {"splashAdvert", splashAdvertRatio}};
        // The sum is 64-bit because five large int ratios together can exceed an int. The bound of
        // the draw is capped at INT32_MAX for the same reason.
        int64_t total = 0;
        for (const auto& [name, ratio] : kinds)
            if (ratio >= 1) total += ratio;
        if (total > 0) {
            // Each kind takes a share of the draw as large as its ratio.
            int64_t r = Engine::Random::Range(0, static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
            for (const auto& [name, ratio] : kinds) {
                if (ratio < 1) continue;
                if (r < ratio) {
                    kind = name;
                    break;
                }
                r -= ratio;
            }
        }
    }
    Engine::Debug::Log(TAG + "getInterstControl--------->" + Engine::ToString(interstEnableSwitch) + "==" + kind);
    return kind;
}

// Each call draws again and overwrites interstFalg, so the answer holds only for the latest draw.
// The kind "splashAdvert" is answered with true without asking a unit, while the other kinds need
// a loaded one.
bool TukControl::getIntersFlag() {
    interstFalg = getInterstControl();
    bool flag = false;
    if (interstFalg == "inters") flag = Loaded(TukAdType::Interst);
    else if (interstFalg == "nativeInters") flag = getNativeIntersFlag();
    else if (interstFalg == "intersVideo") flag = getIntersVideoFlag();
    else if (interstFalg == "incentiveVideo") flag = getHiddenVideoFlag();
    else if (interstFalg == "splashAdvert") flag = true;
    Engine::Debug::Log(TAG + "getIntersFlag--------->" + Engine::ToString(flag));
    return flag;
}

// Game data is set before show so that the unit already holds it when the advert starts. The kinds
// "nativeInters" and "intersVideo" pass through methods that check their own switches again. The
// kind "incentiveVideo" goes straight to the hidden-video unit, so it neither obeys nor changes
// the counters of showHiddenVideo. An unknown kind shows nothing.
void TukControl::ShowKind(const std::string& kind, const std::string& data) {
    if (kind == "inters") {
        if (TukAdInterface* unit = Unit(TukAdType::Interst)) {
            unit->setGameData(data);
            unit->show();
        }
    } else if (kind == "nativeInters") {
        showNativeInters(data);
    } else if (kind == "intersVideo") {
        showIntersVideo(data);
    } else if (kind == "incentiveVideo") {
        if (TukAdInterface* unit = Unit(TukAdType::HiddenVideo)) {
            unit->setGameData(data);
            unit->show();
        }
    } else if (kind == "splashAdvert") {
        showSplash(data);
    }
}

// A request has to pass three tests: start count, rhythm and elapsed time. InStartNum holds the
// number of earlier requests, so with interstStartNum 3 and interstIntervalNum 2 the requests
// numbered 0 to 3 are refused, and 4, 6 and 8 may show if enough time has passed.
void TukControl::showInterst(const std::string& data) {
    Engine::Debug::Log(TAG + "showInterst--------->" + interstFalg);
    const int64_t now = getTimeLong();
    const bool started = InStartNum >= interstStartNum;
    // Zero is tested first because a remainder by 0 is undefined.
    const bool onInterval = interstIntervalNum == 0 || InStartNum % interstIntervalNum == 0;
    // The comparison is strict: with an interval of 30 s, 30000 ms is still refused and 30001 ms
    // passes. Inlasttime starts at 0, so under the system clock the first request is not held back
    // by time.
    const bool timePassed = now - Inlasttime > static_cast<int64_t>(interstIntervalTime) * 1000;
    if (started && onInterval && timePassed) {
        Engine::Debug::Log(TAG + "showInterst--------->Success:" + interstFalg);
        // The interval runs from the accepted request and not from the moment the advert appears,
        // so a delay counts towards it.
        Inlasttime = now;
        // ejectionInterval is a second rhythm over the same request number. An ejectionTime of 500
        // and an ejectionEndTime of 1500 give a delay from 0.5 s to just under 1.5 s.
        if (delayedSwitch && ejectionEndTime != 0 && (ejectionInterval == 0 || InStartNum % ejectionInterval == 0)) {
            // An empty range gives no delay rather than its lower end.
            delayedtime = ejectionEndTime > ejectionTime
                              ? static_cast<float>(Engine::Random::Range(ejectionTime, ejectionEndTime)) / 1000.0f
                              : 0.0f;
        }
        // Copied because another getIntersFlag call may redraw interstFalg before the delay ends.
        // The callback captures no this pointer and asks for the instance when it runs, so a Reset
        // in between leaves it nothing dangling.
        const std::string kind = interstFalg;
        HttpRequest::Instance()->setDelayTime(delayedtime, 1, [kind, data] { TukControl::Instance().ShowKind(kind, data); });
    }
    ++InStartNum;
}

void TukControl::showHiddenVideo(const std::string& data) {
    Engine::Debug::Log(TAG + "showHiddenVideo--------->" + Engine::ToString(videoEnableSwitch));
    const int64_t now = getTimeLong();
    // Zero in videoStartNum or videolimitNum lifts that condition, and a Vdlasttime of 0 means no
    // video yet, so the interval is skipped. With videoStartNum 2 and videolimitNum 3, the first
    // two requests are refused, and once three have been accepted all later ones are refused.
    const bool mayShow = videoSwitch && videoEnableSwitch && (videoStartNum == 0 || VdStartNum >= videoStartNum) &&
                         (videolimitNum == 0 || VdCount < videolimitNum) &&
                         (Vdlasttime == 0 || now - Vdlasttime > static_cast<int64_t>(videoIntervalTime) * 1000);
    TukAdInterface* unit = Unit(TukAdType::HiddenVideo);
    if (mayShow) {
        Engine::Debug::Log("showHiddenVideo--------->Success:");
        if (unit) {
            unit->setGameData(data);
            unit->show();
        }
        ++VdCount;
        Vdlasttime = now;
    } else if (unit) {
        // A refusal goes out through the reward hook as "0", so the game hears an outcome for this
        // request too.
        unit->RewardCallBack("0");
    }
    // Refused requests count as well, otherwise a videoStartNum above 0 would never be reached.
    ++VdStartNum;
}

// ShowKind also comes here, possibly after a delay, so the switch is read at the time of the show.
void TukControl::showNativeInters(const std::string& data) {
    Engine::Debug::Log(TAG + "showNativeInters--------->" + Engine::ToString(nativeIntersSwitch));
    if (!nativeIntersSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::NativeInterst)) {
        unit->setGameData(data);
        unit->show();
    }
}

void TukControl::showIntersVideo(const std::string& data) {
    Engine::Debug::Log(TAG + "showIntersVideo--------->" + Engine::ToString(intersVideoSwitch));
    if (!intersVideoSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::InterstVideo)) {
        unit->setGameData(data);
        unit->show();
    }
}

// Reward videos are not paced here: only the switch and the presence of a unit decide, and no
// counter changes.
void TukControl::showReward(const std::string& data) {
    Engine::Debug::Log(TAG + "showReward--------->" + Engine::ToString(videoSwitch));
    if (!videoSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::Reward)) {
        unit->setGameData(data);
        unit->show();
    }
}

void TukControl::showBigNative(const std::string& data) {
    Engine::Debug::Log(TAG + "showBigNative--------->" + Engine::ToString(nativeBigSwitch));
    if (!nativeBigSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::NativeBig)) {
        unit->setGameData(data);
        unit->show();
    }
}

void TukControl::showFloatIcon(float posx, float posy, const std::string& data) {
    Engine::Debug::Log(TAG + "showFloatIcon--------->" + Engine::ToString(floatSwitch) + "==posx:" +
                       Engine::ToString(posx) + "==posy" + Engine::ToString(posy));
    if (!floatSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::FloatIcon)) {
        unit->setGameData(data);
        // The base class's version of this overload does nothing, so a unit has to override the
        // one with a position to appear here.
        unit->show(posx, posy);
    }
}

void TukControl::showNativeLucency(float posx, float posy, const std::string& data) {
    Engine::Debug::Log(TAG + "showNativeLucency--------->" + Engine::ToString(nativeLucencySwitch));
    if (!nativeLucencySwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::NativeLucency)) {
        unit->setGameData(data);
        unit->show(posx, posy);
    }
}

void TukControl::hideBigNative() {
    Engine::Debug::Log(TAG + "hideBigNative--------->" + Engine::ToString(nativeBigSwitch));
    if (!nativeBigSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::NativeBig)) unit->hide();
}

void TukControl::hideFloatIcon() {
    Engine::Debug::Log(TAG + "hideFloatIcon--------->" + Engine::ToString(floatSwitch));
    if (!floatSwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::FloatIcon)) unit->hide();
}

void TukControl::hideNativeLucency() {
    Engine::Debug::Log(TAG + "hideNativeLucency--------->" + Engine::ToString(nativeLucencySwitch));
    if (!nativeLucencySwitch) return;
    if (TukAdInterface* unit = Unit(TukAdType::NativeLucency)) unit->hide();
}

// showBnner and hideBnner both choose their unit here, so a hide reaches the banner that was shown
// as long as priority and the switches stay the same. If priority is "nativeBanner" but
// nativeBannerSwitch is off, the plain banner is used when its own switch is on. A native unit the
// provider lacks gives null, without that fallback.
TukAdInterface* TukControl::BannerUnit() const {
    if (priority == "nativeBanner" && nativeBannerSwitch) return Unit(TukAdType::NativeBanner);
    if (bannerSwitch) return Unit(TukAdType::Banner);
    return nullptr;
}

// The limit counts hides, not shows: with bannermaxCloseNum 3, requests are refused once three
// hides have been counted.
void TukControl::showBnner(const std::string& msg, const std::string& data) {
    Engine::Debug::Log(TAG + "showBnner--------->" + priority);
    // A maximum of 0 sets no limit.
    if (bannermaxCloseNum != 0 && bannerCloseNum >= bannermaxCloseNum) {
        Engine::Debug::Log(TAG + "showBnner--------->End:" + std::to_string(bannerCloseNum) + "==" +
                           std::to_string(bannermaxCloseNum));
        return;
    }
    if (TukAdInterface* unit = BannerUnit()) {
        unit->setGameData(data);
        unit->show(msg);
    }
}

void TukControl::hideBnner() {
    Engine::Debug::Log(TAG + "hideBnner--------->" + priority);
    if (bannermaxCloseNum != 0 && bannerCloseNum > bannermaxCloseNum) {
        Engine::Debug::Log(TAG + "hideBnner--------->End:" + std::to_string(bannerCloseNum) + "==" +
                           std::to_string(bannermaxCloseNum));
        return;
    }
    // Raised for the hide request itself, whether or not a unit is found below. showBnner compares
    // this count with its maximum.
    ++bannerCloseNum;
    if (TukAdInterface* unit = BannerUnit()) unit->hide();
}

}  // namespace VexorSDK
