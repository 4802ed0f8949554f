// The pack's puzzles with switches, ice blocks, push blocks, beat cells and moving obstacles
// solved with the gamepad alone: the solver's gold moves made by the pad driver (the stick for
// slides, a shoulder button or trigger held to hand the stick to the switch or block, the beat
// raised by the test for a wait), in the puzzle-solving state of a planet loaded from the build
// tree, each loop closing gold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainRoad.h"
#include "PadDriver.h"
#include "PuzzlePlayFixture.h"
#include "engine/testing/Headless.h"
#include "foundation/input/GameManager.h"
#include "puzzle/path/PuzzlePathController.h"

using namespace PuzzlePlay;

namespace {

struct Loop {
    std::string planet;
    std::string puzzle;
};

// The loops of the planets that stand alone and take more than slides.
std::vector<Loop> KindLoops() {
    std::vector<Loop> loops;
    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    for (const char* name : {"Mistgong", "Voltline"}) {
        const PlanetSource& source = PlanetNamed(name);
        for (const auto& group : PuzzleTools::PuzzleGroups(source)) {
            if (group.size() != 1) continue;
            const PuzzleTools::SolveResult solved = PuzzleTools::SolveGroup(source, group, options);
            bool kinds = false;
            for (const auto& m : solved.moves) kinds = kinds || m.kind >= 0;
            if (kinds) loops.push_back({name, group.front()->name});
        }
    }
    return loops;
}

std::string MovesText(const PuzzleTools::SolveResult& solved) {
    std::string out;
    for (const auto& m : solved.moves) out += m.text + "; ";
    return out;
}

class PadPuzzles : public PuzzleWorld, public Playthrough::Road, public ::testing::WithParamInterface<Loop> {
protected:
    void SetUp() override {
        MainRoad::SeedRandom();
        PuzzleWorld::SetUp();
    }
    Engine::Testing::TestWorld& World() override { return world; }
    void Step(int frames) override {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    void Wait(float seconds) override { world.AdvanceSeconds(seconds, kDt); }
    bool StepUntil(const std::function<bool()>& done, float seconds) override {
        for (float t = 0.0f; t < seconds; t += kDt) {
            if (done()) return true;
            world.Step(kDt);
        }
        return done();
    }
    std::string CurrentState() const override {
        const auto* state = root ? root->GetCurrentState() : nullptr;
        return state ? state->GetTypeName() : "none";
    }
    Engine::Vector2 OnScreen(const Engine::Vector3&) const override { return {}; }
    Engine::Vector2 ScreenCentre() const override { return {540.0f, 960.0f}; }
};

TEST_P(PadPuzzles, TheGoldSolutionPlayedWithThePadClosesGold) {
    const PlanetSource& source = PlanetNamed(GetParam().planet);
    std::vector<const PuzzleSource*> group;
    for (const auto& g : PuzzleTools::PuzzleGroups(source))
        if (g.front()->name == GetParam().puzzle) group = g;
    ASSERT_EQ(group.size(), 1u);
    PuzzleTools::SolverOptions options;
    options.kinds = PuzzleTools::GameKinds();
    const PuzzleTools::SolveResult solved = PuzzleTools::SolveGroup(source, group, options);
    ASSERT_TRUE(solved.gold) << solved.error;

    Zephyn::Planet* planet = LoadPlanet(source);
    ASSERT_NE(planet, nullptr);
    PuzzleController* puzzle = PuzzleNamed(planet, GetParam().puzzle);
    Begin(planet, puzzle);
    // A timed solution's waits are the beat itself, not an input: the test raises each quarter
    // tick, once every feature listens to the clock.
    HoldTheBeat();
    world.AdvanceSeconds(kBeatJoinSeconds, kDt);
    Playthrough::PadDriver pad;
    pad.Begin(*this);
    ASSERT_TRUE(GameManager::InControllerMode());
    for (const PuzzleTools::SolverMove& m : solved.moves) {
        const std::string kind = m.kind >= 0 ? options.kinds[size_t(m.kind)]->Name() : std::string();
        Wait(0.4f);
        if (m.kind >= 0 && options.kinds[size_t(m.kind)]->IsWait())
            ASSERT_EQ(MakeMove(options, m), "");
        else
            ASSERT_NO_FATAL_FAILURE(pad.PlayMove(*this, *puzzle, m, kind));
        ASSERT_TRUE(Settle(planet));
        ASSERT_FALSE(HasFailure()) << "at the move " << m.text << " of " << MovesText(solved);
    }
    Wait(0.3f);
    EXPECT_TRUE(InState(true)) << "the loop closed";
    EXPECT_EQ(puzzle->GetPuzzleCompletionState(), Zephyn::PuzzleCompletionStates::Gold);
    pad.End(*this);
    // The fixture stands without a galaxy and with a small sound pool, which it warns about;
    // errors still count.
    EXPECT_TRUE(world.logs().Messages(Engine::LogType::Error).empty()) << Problems();
    EXPECT_TRUE(world.logs().Messages(Engine::LogType::Exception).empty()) << Problems();
}

INSTANTIATE_TEST_SUITE_P(Pack, PadPuzzles, ::testing::ValuesIn(KindLoops()),
                         [](const ::testing::TestParamInfo<Loop>& info) { return info.param.puzzle; });

}  // namespace
