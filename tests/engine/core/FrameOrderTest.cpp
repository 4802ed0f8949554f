// The frame's order table: the engine's steps run in the table's order, hooks take their place
// among them by order, and the hook list can change while a phase runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Stands in for the bound steps it names, restoring the engine's own functions afterwards.
class FrameOrderTest : public Testing::WorldTest {
protected:
    void TearDown() override {
        for (auto& [step, fn] : _saved) FrameSteps::Bind(step, fn);
        for (int token : _tokens) Runtime::RemoveHook(token);
        Seen().clear();
    }
    template <FrameStep S>
    void Probe() {
        _saved.emplace_back(S, FrameSteps::Bound(S));
        FrameSteps::Bind(S, [] { Seen().push_back(FrameSteps::Name(S)); });
    }
    int Hook(FramePhase phase, int order, std::string label) {
        int token = Runtime::AddHook(phase, order, [label] { Seen().push_back(label); });
        _tokens.push_back(token);
        return token;
    }
    std::vector<std::string> Frame() {
        Seen().clear();
        world.Step();
        return Seen();
    }

    std::vector<std::pair<FrameStep, FrameSteps::Function>> _saved;
    std::vector<int> _tokens;
};

TEST_F(FrameOrderTest, StepsRunInTableOrderWithHooksPlacedByOrder) {
    // Bound out of frame order, so only the table can put them right.
    Probe<FrameStep::BackendDraw>();
    Probe<FrameStep::Dispatcher>();
    Probe<FrameStep::Http>();
    Probe<FrameStep::Scenes>();
    Probe<FrameStep::AudioEndFrame>();
    Probe<FrameStep::DeviceLatch>();
    Probe<FrameStep::BackendPump>();
    Probe<FrameStep::CanvasLayout>();
    Hook(FramePhase::Render, FrameOrder::Last, "render last");
    Hook(FramePhase::Async, FrameOrder::Http, "after HTTP");
    Hook(FramePhase::Async, FrameOrder::First, "async first");
    Hook(FramePhase::Input, FrameOrder::GameFeeds, "feed 1");
    Hook(FramePhase::Input, FrameOrder::GameFeeds, "feed 2");
    Hook(FramePhase::Async, FrameOrder::Scenes, "after scenes");

    EXPECT_THAT(Frame(), ElementsAre("back-end pump", "device latch", "feed 1", "feed 2", "async first", "scenes",
                                     "after scenes", "HTTP", "after HTTP", "dispatcher", "audio end of frame",
                                     "canvas layout", "back-end draw", "render last"));
}

TEST_F(FrameOrderTest, EveryEngineStepIsBoundAtStartUp) {
    // The back end binds its own two; the game feeds are hooks.
    for (int i = 0; i < static_cast<int>(FrameStep::Count); ++i) {
        auto step = static_cast<FrameStep>(i);
        if (step == FrameStep::BackendPump || step == FrameStep::GameFeeds || step == FrameStep::BackendDraw) continue;
        EXPECT_NE(FrameSteps::Bound(step), nullptr) << FrameSteps::Name(step);
    }
}

TEST_F(FrameOrderTest, HooksAddedOrRemovedWhileTheirPhaseRuns) {
    int late = 0;
    int victim = 0;
    _tokens.push_back(Runtime::AddHook(FramePhase::Async, FrameOrder::First, [&] {
        Seen().push_back("first");
        if (late == 0) late = Hook(FramePhase::Async, FrameOrder::First, "added in the phase");
        Runtime::RemoveHook(victim);
    }));
    victim = Hook(FramePhase::Async, FrameOrder::Last, "removed in the phase");
    // A hook of a later phase added now still runs in this frame.
    bool addedForLater = false;
    _tokens.push_back(Runtime::AddHook(FramePhase::Input, FrameOrder::First, [&] {
        if (!addedForLater) Hook(FramePhase::Render, FrameOrder::First, "added for a later phase");
        addedForLater = true;
        Seen().push_back("input");
    }));

    EXPECT_THAT(Frame(), ElementsAre("input", "first", "added for a later phase"));
    EXPECT_THAT(Frame(), ElementsAre("input", "first", "added in the phase", "added for a later phase"));
}

TEST_F(FrameOrderTest, AThrowingHookIsLoggedAndThePhaseGoesOn) {
    Probe<FrameStep::Http>();
    _tokens.push_back(
        Runtime::AddHook(FramePhase::Async, FrameOrder::First, [] { throw std::runtime_error("hook failed"); }));
    EXPECT_THAT(Frame(), ElementsAre("HTTP"));
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 1);
    EXPECT_TRUE(world.logs().Contains("hook failed"));
}

}  // namespace
