// Off the phone the game-centre service is unavailable: it never signs in and fails every request.
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/GameCenter.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class GameCenterTest : public Testing::WorldTest {};

TEST_F(GameCenterTest, TheUnavailableServiceFailsEveryRequest) {
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    GameCenterService& service = GameCenter::current();
    service.Authenticate(note);
    service.ReportScore(5, "board", note);
    service.ReportProgress("ach", 50.0, note);
    service.ShowLeaderboardUI();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(service.authenticated());
    EXPECT_NO_THROW(service.Authenticate(nullptr));
}

}  // namespace
