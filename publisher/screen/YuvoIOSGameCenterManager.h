#pragma once
// The game-centre link of the phone build: it signs the local player in when its scene starts and
// reports scores and achievements while signed in. Off the phone every call does nothing. The game
// does not call it; scenes may bind it.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class YuvoIOSGameCenterManager : public Engine::Behaviour {
    ZE_OBJECT(YuvoIOSGameCenterManager, "YuvoIOSGameCenterManager", Engine::Behaviour)

public:
    static constexpr const char* ObjectName = "YuvoIOSGameCenterManager";

    // The manager of the active object of that name; a stand-in without object when there is none.
    static YuvoIOSGameCenterManager* GetInstance();

    void ReportScore(int64_t score, const std::string& leaderboardID);
    // progress in percent.
    void UnlockAchievement(double progress, const std::string& achievement);
    void ShowLeaderboard();

    void Awake() override;
    void Start() override;

private:
    static bool SignedInOnPhone();
    static inline Engine::Ref<YuvoIOSGameCenterManager> _instance;
};
