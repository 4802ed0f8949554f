#pragma once
// The handheld's game-centre service: signing the local player in, scores, achievements and the
// leaderboard screen. Only a phone build has one; elsewhere the unavailable service answers every
// request with a failure and never signs in. Tests install a service of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class GameCenterService {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameCenterService() = default;

    // Main thread; done runs on the main thread, possibly inside the call. done may be empty.
    virtual void Authenticate(Done done) = 0;
    virtual bool authenticated() const = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
    // progress is in percent, 0..100.
    virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
    virtual void ShowLeaderboardUI() = 0;
};

class UnavailableGameCenter : public GameCenterService {
public:
    void Authenticate(Done done) override;
    bool authenticated() const override { return false; }
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void ReportProgress(const std::string& achievementId, double progress, Done done) override;
    void ShowLeaderboardUI() override {}
};

class GameCenter {
public:
    // The service in use; the unavailable one until a back end or a test installs another.
    static GameCenterService& current();
    // Null restores the unavailable service. The engine reset restores it too.
    static void SetCurrent(std::shared_ptr<GameCenterService> service);
};

}  // namespace Engine
