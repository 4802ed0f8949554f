/*
 * Keeps the one installed game-centre service and puts the unavailable one in its place at the
 * start, on null and at an engine reset.
 */
#include "engine/platform/GameCenter.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
std::shared_ptr<GameCenterService>& Installed() {
    static std::shared_ptr<GameCenterService> service = std::make_shared<UnavailableGameCenter>();
    return service;
}
const int kResetHook = Runtime::AddResetHook([] { GameCenter::SetCurrent(nullptr); });
}  // namespace

void UnavailableGameCenter::Authenticate(Done done) {
    // Answers inside the call, before Authenticate returns.
    if (done) done(false);
}

void UnavailableGameCenter::ReportScore(int64_t, const std::string&, Done done) {
    if (done) done(false);
}

void UnavailableGameCenter::ReportProgress(const std::string&, double, Done done) {
    if (done) done(false);
}

GameCenterService& GameCenter::current() { return *Installed(); }

// The old service is released here, so a reference from current() should not be held across this
// call.
void GameCenter::SetCurrent(std::shared_ptr<GameCenterService> service) {
    Installed() = service ? std::move(service) : std::make_shared<UnavailableGameCenter>();
}

}  // namespace Engine
