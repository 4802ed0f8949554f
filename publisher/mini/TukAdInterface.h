#pragma once
// An advert unit of a mini-game platform: it loads adverts by rotating through the scheduler's ids
// for its kind, reloads every 5 s of game time, and reports each status to the facade's result
// hook of its kind and to analytics. The platform back end supplies load and hide (and the shows).
#include <memory>
#include <string>
#include <vector>

namespace VexorSDK {

// The kinds of advert unit.
enum class TukAdType {
    Splash = 0,
    Banner = 1,
    Interst = 2,
    Reward = 3,
    HiddenVideo = 4,
    NativeBig = 5,
    FloatIcon = 6,
    NativeLucency = 7,
    NativeBanner = 8,
    NativeInterst = 9,
    NativeSplash = 10,
    InterstVideo = 11
};

class TukAdInterface {
public:
    static constexpr int MaxFailuresInARow = 9;
    static constexpr float ReloadSeconds = 5.0f;

    std::string TAG = "VEXORSDK-Mini-AD:";
    std::vector<std::string> bannerAdvertId, intersAdvertId, incentiveVideoAdvertId, nativeBannerAdvertId,
        nativeIntersAdvertId, nativeBigPictureAdvertId, floatIconAdvertId;
    bool isload = false;
    bool isShow = false;
    std::string adid;
    int nextnum = 0;
    int failnum = 0;
    // A TukAdType value.
    int adtype = 0;
    std::string gamedata;

    TukAdInterface();
    virtual ~TukAdInterface();
    TukAdInterface(const TukAdInterface&) = delete;
    TukAdInterface& operator=(const TukAdInterface&) = delete;

    // Takes the kind and the scheduler's ids, loads once and reloads every 5 s of game time.
    void Init(int type);

    // The platform's answers.
    virtual void OnLoad(bool loads, const std::string& msg);
    virtual void OnShow(bool show, const std::string& msg);
    virtual void OnClose();
    virtual void OnClick();
    virtual bool isLoad();
    // Loads the advert of that id; the platform answers through OnLoad.
    virtual void load(const std::string& adid) = 0;
    virtual void show() {}
    virtual void show(const std::string& msg) { (void)msg; }
    virtual void show(float posx, float posy) { (void)posx, (void)posy; }
    virtual void hide() = 0;

    void setGameData(const std::string& data) { gamedata = data; }
    // Raises the facade's reward hook with the code ("1" reward, "0" none).
    void RewardCallBack(const std::string& code);

    // One load: nothing while an advert is loaded or after too many failures in a row.
    void LoadNext();
    // Reports a status (501..507) of this unit.
    void ReportStatus(int status);

    // The advert-result kind of a unit kind: splashes 1, banners 2, interstitials 3, reward and
    // hidden video 4, big native 5, float icon 6, native lucency 7.
    static int ResultAdType(int tukAdType);

private:
    // Timers hold this weakly: a unit that is gone is not reloaded.
    std::shared_ptr<bool> _alive;
};

// The platform's provider of units by kind.
class TukManageAdInterface {
public:
    virtual ~TukManageAdInterface() = default;
    // The unit of that TukAdType, or null.
    virtual TukAdInterface* TukAd(int type) = 0;
    virtual std::string ToString() const { return "TukManageAdInterface"; }
};

}  // namespace VexorSDK
