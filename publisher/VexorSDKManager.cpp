/*
 * Turns service requests of the game into lambdas run on one channel object, which is picked from
 * GameSetting on first use and held in a slot outside the facade. Forward gets that channel
 * through Interface(), runs the lambda before returning, and logs a std::exception instead of
 * passing it on. A request with a later answer stores its callback on the channel before making
 * the call, so an answer given inside the call finds it. Update lifts an overdue rewarded-video
 * pause and, on Android, turns two keys into an exit request.
 */
#include "publisher/VexorSDKManager.h"

#include <memory>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DynamicJson.h"
#include "engine/platform/Screen.h"
#include "publisher/GameSetting.h"
#include "publisher/android/VexorSDKCallback.h"
#include "publisher/android/VexorSDKInterfaceAndroid.h"
#include "publisher/mini/MiniGameManager.h"
#include "publisher/nonative/VexorSDKInterfaceNoAd.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::VexorSDKManager)

namespace {
// The static is built on the first call, so the reset hook and Interface() share one slot whatever
// the order of static initialisation. The reference lets callers fill or empty it.
std::unique_ptr<VexorSDKInterface>& InterfaceSlot() {
    static std::unique_ptr<VexorSDKInterface> slot;
    return slot;
}
// Registered during static initialisation. When the hook runs it destroys the channel, so a
// reference taken from Interface() earlier must not be used afterwards; the next request picks a
// channel anew.
const int kResetHook = Engine::Runtime::AddResetHook([] { InterfaceSlot().reset(); });

// Reads the archive answer (JSON with "gameArchive") and hands that text on.
VexorSDKInterface::TextCallback ArchiveReader(VexorSDKInterface::TextCallback callback) {
    return [callback = std::move(callback)](const std::string& answer) {
        // An answer of {"gameArchive":"abc"} hands on abc. Text that does not parse, or parses to
        // something other than an object such as [1,2], is logged and the callback is not run.
        auto json = Engine::DynamicJson::Parse(answer);
        if (!json || !json->isObject()) {
            Engine::Debug::LogError("VexorSDKInterface: the game archive answer is not a JSON object: " + answer);
            return;
        }
        if (callback) callback(json->GetString("gameArchive"));
    };
}

// The no-ad test comes first, so it wins when both settings hold; the Android channel is the
// fallback when neither does, without a look at the platform.
std::unique_ptr<VexorSDKInterface> MakeInterface() {
    GameSetting* setting = GameSetting::Instance();
    if (setting->IsNoAd()) return std::make_unique<VexorSDKInterfaceNoAd>();
    if (setting->IsTiKTok()) return std::make_unique<MiniGameManager>();
    return std::make_unique<VexorSDKInterfaceAndroid>();
}
}  // namespace

VexorSDKManager* VexorSDKManager::Instance() {
    if (VexorSDKManager* live = _instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create("VexorSDKManager");
    VexorSDKManager* facade = go->AddComponent<VexorSDKManager>();
    // Set before InitCallback so that a call to Instance() from there would find this facade
    // rather than build a second one.
    _instance = facade;
    VexorSDKCallback::InitCallback();
    Engine::Object::DontDestroyOnLoad(go);
    return facade;
}

VexorSDKInterface& VexorSDKManager::Interface() {
    std::unique_ptr<VexorSDKInterface>& slot = InterfaceSlot();
    // An exception while the channel is made leaves the slot empty, so the next request tries
    // again. Forward calls this inside its try block and logs that failure too.
    if (!slot) slot = MakeInterface();
    VexorSDKManager* facade = _instance.get();
    Engine::Debug::Log(std::string("VexorSDKInterface:") + (facade ? facade->ToString() : std::string()));
    return *slot;
}

// A facade not made through Instance() claims the handle here; when a live one already holds it,
// the newcomer leaves it alone.
void VexorSDKManager::Awake() {
    if (!_instance.get()) _instance = this;
}

// A surplus component that Awake passed over does not match the handle, so destroying it leaves
// the application running.
void VexorSDKManager::OnDestroy() {
    // The handle already reads null here; the remembered pointer still says whose object this was.
    if (_instance.raw() == this) Engine::Application::Quit();
}

void VexorSDKManager::Update() {
    // Unscaled time is needed because the pause sets the time scale to 0. With the default of 120
    // s, a pause begun at 50.0 ends on the first Update at or after 170.0. Only the pause is
    // lifted: neither success nor fail runs here.
    if (_rewardPaused && Engine::Time::unscaledTimeAsDouble() >= _rewardPauseDeadline) {
        Engine::Debug::LogWarning(Engine::Format(
            "VexorSDKInterface: the rewarded video gave no answer within {0} s; play resumes",
            SafeRewardPauseTimeout()));
        EndRewardPause();
    }
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Exit();
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Home)) Exit();
    }
}

void VexorSDKManager::Login() {
    Engine::Debug::Log(std::string("VexorSDK Version:") + SdkVersion);
    if (IsLogin) {
        Engine::Debug::Log("玩家已经登录");
        return;
    }
    Forward([](VexorSDKInterface& i) { i.Login(); });
}

void VexorSDKManager::LogOut() {
    if (IsLogin) Forward([](VexorSDKInterface& i) { i.Logout(); });
}

void VexorSDKManager::SwitchAccount() {
    if (IsLogin) Forward([](VexorSDKInterface& i) { i.switchAccount(); });
    else Engine::Debug::Log("玩家未登录，请直接登录账号，无需切换账号");
}

void VexorSDKManager::submitExtraData(const VEXORUserExtraData& data) {
    // Capturing by reference works because Forward runs the lambda before it returns; the lambda
    // must not be kept for later.
    Forward([&](VexorSDKInterface& i) { i.submitExtraData(data); });
}

void VexorSDKManager::Exit() {
    Forward([](VexorSDKInterface& i) { i.Exit(); });
}

void VexorSDKManager::SetGameArchive(const std::string& id, const std::string& data, TextCallback callback) {
    Forward([&](VexorSDKInterface& i) {
        // Set, get and clear share this one slot. If a get follows a set that is still unanswered,
        // the set's answer goes to the get's callback, so wait for one answer before the next
        // request.
        i.OnGameArchiveResult = ArchiveReader(std::move(callback));
        i.setGameArchive(id, data);
    });
}

void VexorSDKManager::GetGameArchive(const std::string& id, TextCallback callback) {
    Forward([&](VexorSDKInterface& i) {
        i.OnGameArchiveResult = ArchiveReader(std::move(callback));
        i.getGameArchive(id);
    });
}

void VexorSDKManager::ClearGameArchive(const std::string& id, TextCallback callback) {
    Forward([&](VexorSDKInterface& i) {
        i.OnGameArchiveResult = ArchiveReader(std::move(callback));
        i.ClearGameArchive(id);
    });
}

void VexorSDKManager::getGameObbRes(const std::string& version, TextCallback callback) {
    Forward([&](VexorSDKInterface& i) {
        // The wrapper lets a caller pass an empty callback: calling an empty std::function would
        // throw std::bad_function_call.
        i.OnResourceResult = [callback](const std::string& answer) {
            if (callback) callback(answer);
        };
        i.getGameObbRes(version);
    });
}

void VexorSDKManager::GetBlockedWords(const std::string& str, std::function<void(bool, bool)> callback) {
    Forward([&](VexorSDKInterface& i) {
        i.OnBlockedWordsResult = [callback](bool reqSuccess, bool isContain) {
            if (callback) callback(reqSuccess, isContain);
        };
        i.getBlockedWords(str.empty() ? std::string("default") : str);
    });
}

void VexorSDKManager::UmCustomeEvent(const std::string& eventId) {
    Forward([&](VexorSDKInterface& i) { i.UmCustomEvent(eventId, {}); });
}

void VexorSDKManager::UmCustomeEvents(const std::string& eventId, const std::string& label) {
    Engine::DynamicJson json;
    // The event id doubles as the key: id "level" with label "3" sends an object holding "level":
    // "3".
    json.Set(eventId, label);
    Forward([&](VexorSDKInterface& i) { i.UmCustomEvent(eventId, json.ToString()); });
}

void VexorSDKManager::UmCustomeEventDictionary(const std::string& eventId,
                                               const std::vector<std::pair<std::string, std::string>>& dictionary) {
    Engine::DynamicJson json;
    for (const auto& [key, value] : dictionary) json.Set(key, value);
    Forward([&](VexorSDKInterface& i) { i.UmCustomEvent(eventId, json.ToString()); });
}

void VexorSDKManager::SelectmutualPush() {
    // The three mutual push methods make the same channel call and differ only in its number: 2
    // here, 1 in CentermutualPush, 3 in HiddenMutualPush.
    Forward([](VexorSDKInterface& i) { i.CentermutualPush(2); });
}
void VexorSDKManager::CentermutualPush() {
    Forward([](VexorSDKInterface& i) { i.CentermutualPush(1); });
}
void VexorSDKManager::HiddenMutualPush() {
    Forward([](VexorSDKInterface& i) { i.CentermutualPush(3); });
}
void VexorSDKManager::CrossPushAction(int type) {
    Forward([&](VexorSDKInterface& i) { i.CrossPushAction(type); });
}
void VexorSDKManager::showProtocol() {
    Forward([](VexorSDKInterface& i) { i.showProtocol(); });
}
void VexorSDKManager::showUserAgreement() {
    Forward([](VexorSDKInterface& i) { i.showUserAgreement(); });
}
void VexorSDKManager::setOpenforum() {
    Forward([](VexorSDKInterface& i) { i.Openforum(); });
}
int VexorSDKManager::RequestChannelValue() {
    return Forward([](VexorSDKInterface& i) { return i.requestChannelValue(); }, 0);
}
bool VexorSDKManager::isSingleGame() {
    return Forward([](VexorSDKInterface& i) { return i.isSingleGame(); }, false);
}
bool VexorSDKManager::getCustomSwitch() {
    return Forward([](VexorSDKInterface& i) { return i.getCustomSwitch(); }, false);
}
int64_t VexorSDKManager::getNewTime() {
    // Forward takes its return type from the fallback alone. A plain 0 would make that int, and a
    // millisecond count such as 1700000000000 does not fit in 32 bits, hence int64_t{0}.
    return Forward([](VexorSDKInterface& i) { return i.getNewTime(); }, int64_t{0});
}
bool VexorSDKManager::isSupportExit() {
    return Forward([](VexorSDKInterface& i) { return i.isSupportExit(); }, false);
}

void VexorSDKManager::OpenMoreGame() {
    Forward([](VexorSDKInterface& i) { i.OpenMoreGame(); });
}
void VexorSDKManager::setVibrator(int64_t milliseconds) {
    Forward([&](VexorSDKInterface& i) { i.setVibrator(milliseconds); });
}
void VexorSDKManager::updateApk() {
    Forward([](VexorSDKInterface& i) { i.updateApk(); });
}
void VexorSDKManager::callSpecialFinc(const std::string& funname, const std::optional<std::string>& json) {
    Forward([&](VexorSDKInterface& i) { i.callSpecialFinc(funname, json); });
}
void VexorSDKManager::ShowAchievementUI() {
    Forward([](VexorSDKInterface& i) { i.ShowAchievementUI(); });
}
void VexorSDKManager::SetAchievementProgress(const std::string& achievementId, float progress) {
    Forward([&](VexorSDKInterface& i) { i.SetAchievementProgress(achievementId, progress); });
}
void VexorSDKManager::HideAchievementUI() {
    Forward([](VexorSDKInterface& i) { i.HideAchievementUI(); });
}
void VexorSDKManager::ShowLeaderboards() {
    Forward([](VexorSDKInterface& i) { i.ShowLeaderboards(); });
}
void VexorSDKManager::SetLeaderboardsProgress(const std::string& rankingId, float progress) {
    Forward([&](VexorSDKInterface& i) { i.SetLeaderboardsProgress(rankingId, progress); });
}
void VexorSDKManager::HideLeaderboards() {
    Forward([](VexorSDKInterface& i) { i.HideLeaderboards(); });
}
void VexorSDKManager::Rate(const std::string& appId) {
    Forward([&](VexorSDKInterface& i) { i.Rate(appId); });
}
void VexorSDKManager::CopyCommentContent() {
    Forward([](VexorSDKInterface& i) { i.CopyCommentContent(); });
}
void VexorSDKManager::GameCenter() {
    Forward([](VexorSDKInterface& i) { i.GameCenter(); });
}
void VexorSDKManager::CreateShortcut(std::function<void(bool)> callback) {
    // Moving out of the captured parameter works because Forward runs the lambda at most once.
    // Unlike in getGameObbRes, an empty callback reaches the channel as it is.
    Forward([&](VexorSDKInterface& i) { i.CreateShortcut(std::move(callback)); });
}
void VexorSDKManager::FollowUserProfile(std::function<void(bool)> callback) {
    Forward([&](VexorSDKInterface& i) { i.FollowUserProfile(std::move(callback)); });
}
void VexorSDKManager::showGridGame(int type, int sizeType, int top, int left, Callback Show, Callback Close,
                                   TextCallback Error, Callback Click) {
    Forward([&](VexorSDKInterface& i) {
        i.showGridGame(type, sizeType, top, left, std::move(Show), std::move(Close), std::move(Error), std::move(Click));
    });
}
void VexorSDKManager::hideGridGame(int type) {
    Forward([&](VexorSDKInterface& i) { i.hideGridGame(type); });
}
void VexorSDKManager::startVRecorder(int maxtime, TextCallback onSuccess, VexorSDKInterface::FailCallback onFail) {
    // An exception from the channel is logged by Forward and does not run onFail, so a caller may
    // get neither callback.
    Forward([&](VexorSDKInterface& i) { i.startVRecorder(maxtime, std::move(onSuccess), std::move(onFail)); });
}
void VexorSDKManager::stopVRecorder(TextCallback onSuccess, VexorSDKInterface::FailCallback onFail) {
    Forward([&](VexorSDKInterface& i) { i.stopVRecorder(std::move(onSuccess), std::move(onFail)); });
}
void VexorSDKManager::shareVRecorder(std::function<void(const Engine::DynamicJson&)> onSuccess, TextCallback onFail) {
    Forward([&](VexorSDKInterface& i) { i.shareVRecorder(std::move(onSuccess), std::move(onFail)); });
}
void VexorSDKManager::showSideBar(Callback onSuccess, VexorSDKInterface::FailCallback onFail) {
    Forward([&](VexorSDKInterface& i) { i.showSideBar(std::move(onSuccess), std::move(onFail)); });
}

// Read from the engine, not from the channel, so these calls neither create a channel nor pass
// through Forward.
int VexorSDKManager::getWidth() { return Engine::Screen::width(); }
int VexorSDKManager::getHeight() { return Engine::Screen::height(); }

}  // namespace VexorSDK
