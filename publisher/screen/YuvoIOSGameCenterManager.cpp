/*
 * Passes scores, achievement progress and the leaderboard request to Game Center, but only on an
 * iPhone player that is signed in. Start begins the sign-in, and the forwarding methods check its
 * outcome afresh on each call. Anything reported earlier, or on another platform, is dropped
 * without being queued.
 */
#include "publisher/screen/YuvoIOSGameCenterManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/GameCenter.h"

ZE_REGISTER(YuvoIOSGameCenterManager)

namespace {
bool OnPhone() { return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer; }
}  // namespace

YuvoIOSGameCenterManager* YuvoIOSGameCenterManager::GetInstance() {
    if (YuvoIOSGameCenterManager* live = _instance.get()) return live;
    if (Engine::GameObject* go = Engine::GameObject::Find(ObjectName))
        if (auto* found = go->GetComponent<YuvoIOSGameCenterManager>()) {
            _instance = found;
            return found;
        }
    // Reached when no component is cached or found by name. This object belongs to no scene
    // object, is made once and is never deleted. It is not stored in _instance, so a real
    // component that appears later is still preferred.
    static YuvoIOSGameCenterManager* standIn = new YuvoIOSGameCenterManager();
    return standIn;
}

void YuvoIOSGameCenterManager::Awake() {
    // The first component on an object with the expected name takes the slot; later ones leave it
    // alone.
    if (!_instance.get() && gameObject()->name() == ObjectName) _instance = this;
}

void YuvoIOSGameCenterManager::Start() {
    if (OnPhone())
        Engine::GameCenter::current().Authenticate([](bool success) {
            Engine::Debug::Log(success ? "GameCenter初始化成功" : "GameCenter初始化失败");
        });
    // Outside the platform test, so the object persists across scene loads on every platform.
    Engine::Object::DontDestroyOnLoad(gameObject());
}

// The platform is tested first, so Game Center is not touched elsewhere.
bool YuvoIOSGameCenterManager::SignedInOnPhone() { return OnPhone() && Engine::GameCenter::current().authenticated(); }

void YuvoIOSGameCenterManager::ReportScore(int64_t score, const std::string& leaderboardID) {
    if (SignedInOnPhone()) Engine::GameCenter::current().ReportScore(score, leaderboardID, nullptr);
}

void YuvoIOSGameCenterManager::UnlockAchievement(double progress, const std::string& achievement) {
    if (SignedInOnPhone())
        Engine::GameCenter::current().ReportProgress(achievement, progress,
                                                     [](bool) { Engine::Debug::Log("成就解锁上传完成"); });
}

void YuvoIOSGameCenterManager::ShowLeaderboard() {
    if (SignedInOnPhone()) Engine::GameCenter::current().ShowLeaderboardUI();
}
