#include "foundation/utilities/Ticker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Easing.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

// Frame times that sum exactly in float, so frame counts are exact.
constexpr float kDt = 0.25f;

// An ordinary behaviour (execution order 0) that runs a hook in its Update.
class Hook : public Behaviour {
    ZE_OBJECT(Hook, "Tests.TickerHook", Behaviour)

public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TickerTest : public Testing::WorldTest {
protected:
    void SetUp() override { ticker = world.Create("Ticker")->AddComponent<Ticker>(); }

    // Records "name:event@frame" lines.
    Ticker::UpdateCallback Update(const std::string& name) {
        return [this, name](float v) { trace.push_back(name + ":update " + ToString(v) + "@" + ToString(Time::frameCount())); };
    }
    Ticker::Callback Note(const std::string& what) {
        return [this, what] { trace.push_back(what + "@" + ToString(Time::frameCount())); };
    }

    Ticker* ticker = nullptr;
    std::vector<std::string> trace;
};

TEST_F(TickerTest, RegistersItselfAndALaterOneReplacesIt) {
    EXPECT_EQ(Ticker::Instance(), ticker);
    EXPECT_GE(ticker->SlotCapacity(), 1000u);
    Ticker* later = world.Create("Second")->AddComponent<Ticker>();
    EXPECT_EQ(Ticker::Instance(), later);
    Object::Destroy(later);
    EXPECT_EQ(Ticker::Instance(), nullptr);
    EXPECT_THROW(Ticker::DelayedAction(1.0f, [] {}), InvalidOperationException);
}

// A scheduler placed in a level keeps its object, its registration and its running ticks when
// the next level replaces that one.
TEST_F(TickerTest, SurvivesASceneLoadWithItsTicksRunning) {
    world.WriteContent("scenes/Level.scene.json", R"({"objects": [
        {"name": "Level Ticker", "components": [{"type": "Heddlow.Utilities.Ticker"}]},
        {"name": "Scenery"}]})");
    world.WriteContent("scenes/Next.scene.json", R"({"objects": [{"name": "Next Scenery"}]})");
    world.SetBuildList({"scenes/Level.scene.json", "scenes/Next.scene.json"});
    SceneManager::LoadScene("Level");
    Ticker* placed = Ticker::Instance();
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed, ticker);
    EXPECT_EQ(placed->gameObject()->name(), "Level Ticker");
    Ticker::Tween(1.0f, Update("a"), Note("done"));
    Ticker::DelayedAction(0.75f, Note("late"));
    world.StepFrames(2, kDt);  // placed, then the first step

    SceneManager::LoadScene("Next");
    ASSERT_EQ(GameObject::Find("Scenery"), nullptr) << "the level was unloaded";
    ASSERT_NE(GameObject::Find("Next Scenery"), nullptr);
    EXPECT_EQ(Ticker::Instance(), placed);
    EXPECT_TRUE(placed->gameObject()->IsAlive());
    EXPECT_EQ(placed->gameObject()->scene().name(), "DontDestroyOnLoad");
    world.StepFrames(4, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update 0.25@2", "a:update 0.5@3", "a:update 0.75@4", "late@4",
                                               "a:update 1@5", "done@5"}));
}

TEST_F(TickerTest, StartedBetweenFramesFirstStepsInTheFrameAfterItIsPlaced) {
    Ticker::Tween(1.0f, Update("a"), Note("done"), Note("start"));
    world.Step(kDt);  // frame 1: placed only
    EXPECT_TRUE(trace.empty());
    world.StepFrames(4, kDt);  // frames 2..5
    // The first step already adds a whole frame time; the last delivers exactly 1, then done.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@2", "a:update 0.25@2", "a:update 0.5@3", "a:update 0.75@4",
                                               "a:update 1@5", "done@5"}));
    world.StepFrames(2, kDt);
    EXPECT_EQ(trace.size(), 6u);
    EXPECT_FALSE(ticker->SlotAt(0).Active);
}

TEST_F(TickerTest, StartedDuringThePassFirstStepsTwoFramesLater) {
    // Started from a tick's callback in frame 2's pass.
    Ticker::DelayedAction(0.0f, [this] {
        trace.push_back("outer@" + ToString(Time::frameCount()));
        Ticker::Tween(0.0f, Update("inner"));
    });
    world.StepFrames(5, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer@2", "inner:update 1@4"}));
}

TEST_F(TickerTest, StartedInAnOrdinaryUpdateIsPlacedInThatFramesPass) {
    // The scheduler runs after every ordinary behaviour, so a tween started in an Update of frame 1
    // is placed in frame 1 and steps in frame 2.
    Hook* hook = world.Create("Hook")->AddComponent<Hook>();
    world.Step(kDt);  // let the hook start
    hook->onUpdate = [this, hook] {
        Ticker::Tween(0.25f, Update("t"));
        hook->onUpdate = nullptr;
    };
    world.StepFrames(2, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"t:update 1@3"}));
}

TEST_F(TickerTest, LastStepDeliversExactlyTheEndValueWhateverTheEasing) {
    std::vector<float> values;
    bool doneAfterLast = false;
    // An easing that never reaches 1, and a duration the frames overshoot.
    Ticker::Tween(
        0.6f, [](float, float, float, float) { return 0.5f; }, [&](float v) { values.push_back(v); },
        [&] { doneAfterLast = !values.empty() && values.back() == 1.0f; });
    world.StepFrames(5, kDt);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(doneAfterLast);

    // A zero duration completes at its first step: start, update(1), done.
    trace.clear();
    Ticker::Tween(0.0f, Easing::SineEaseOut, Update("z"), Note("done"), Note("start"));
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@7", "z:update 1@7", "done@7"}));
}

TEST_F(TickerTest, DelayedActionRunsWhenTheSummedFrameTimesReachTheDelay) {
    Ticker::DelayedAction(0.5f, Note("half"));
    Ticker::DelayedAction(0.0f, Note("zero"));
    Ticker::DelayedAction(0.6f, Note("overshoot"));
    world.StepFrames(6, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"zero@2", "half@3", "overshoot@4"}));
}

TEST_F(TickerTest, FreedSlotsAreReusedLowestFirstInStartOrder) {
    // Slots 0 and 2 end after one step, slot 1 runs on.
    Ticker::DelayedAction(0.25f, [] {});
    Ticker::DelayedAction(10.0f, [] {});
    Ticker::DelayedAction(0.25f, [] {});
    world.StepFrames(2, kDt);
    ASSERT_EQ(ticker->SlotCount(), 3u);
    EXPECT_FALSE(ticker->SlotAt(0).Active);
    EXPECT_TRUE(ticker->SlotAt(1).Active);
    EXPECT_FALSE(ticker->SlotAt(2).Active);

    Ticker::Tween(4.0f, Update("d"));
    Ticker::Tween(5.0f, Update("e"));
    Ticker::Tween(8.0f, Update("f"));
    world.Step(kDt);
    ASSERT_EQ(ticker->SlotCount(), 4u);
    EXPECT_EQ(ticker->SlotAt(0)._duration, 4.0f);
    EXPECT_EQ(ticker->SlotAt(2)._duration, 5.0f);
    EXPECT_EQ(ticker->SlotAt(3)._duration, 8.0f);
    // Callbacks of one pass run in slot order.
    world.Step(kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"d:update 0.0625@4", "e:update 0.05@4", "f:update 0.03125@4"}));
}

TEST_F(TickerTest, TheSlotListGrowsPastItsInitialRoomAndEveryTickRuns) {
    int done = 0;
    for (int i = 0; i < 1500; ++i) Ticker::DelayedAction(0.5f, [&] { ++done; });
    world.StepFrames(3, kDt);
    EXPECT_EQ(done, 1500);
    EXPECT_EQ(ticker->SlotCount(), 1500u);
    // Once large enough, the list is reused rather than grown.
    for (int i = 0; i < 1500; ++i) Ticker::DelayedAction(0.0f, [&] { ++done; });
    world.StepFrames(2, kDt);
    EXPECT_EQ(done, 3000);
    EXPECT_EQ(ticker->SlotCount(), 1500u);
}

TEST_F(TickerTest, PausedPassesPlaceNothingAndAddNoTime) {
    std::vector<float> values;
    Ticker::Tween(1.0f, [&](float v) { values.push_back(v); });
    world.Step(kDt);  // placed
    ticker->IsPaused = true;
    Ticker::Tween(1.0f, Update("late"));
    world.StepFrames(3, kDt);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(ticker->SlotCount(), 1u);
    ticker->IsPaused = false;
    world.Step(kDt);
    EXPECT_EQ(values, (std::vector<float>{0.25f}));
    EXPECT_EQ(ticker->SlotCount(), 2u);
}

TEST_F(TickerTest, ScaledTimeZeroHoldsTicksStill) {
    std::vector<float> values;
    Ticker::Tween(0.5f, [&](float v) { values.push_back(v); });
    world.Step(kDt);
    Time::SetTimeScale(0.0f);
    world.StepFrames(3, kDt);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    Time::SetTimeScale(1.0f);
    world.StepFrames(2, kDt);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f, 1.0f}));
}

TEST_F(TickerTest, ThrowingCallbacksAreLoggedAndTheSchedulerGoesOn) {
    GameObject* owner = world.Create("Owner");
    Ref<Hook> ownerHook = owner->AddComponent<Hook>();
    Object::Destroy(owner);

    int throwingUpdates = 0, throwingDone = 0, laterUpdates = 0;
    bool doneAfterThrow = false;
    // A destroyed owner's callback throws MissingReferenceException.
    Ticker::Tween(0.5f, [&](float) {
        ++throwingUpdates;
        (void)ownerHook->enabled();
    }, [&] { doneAfterThrow = true; });
    Ticker::Tween(0.25f, [](float) {}, [&] {
        ++throwingDone;
        throw std::runtime_error("boom");
    }, [] { throw ArgumentException("start"); });
    Ticker::Tween(0.5f, [&](float) { ++laterUpdates; });
    world.StepFrames(4, kDt);

    EXPECT_EQ(throwingUpdates, 2);  // it kept running after the first throw
    EXPECT_TRUE(doneAfterThrow);    // and onDone still followed the throwing last update
    EXPECT_EQ(throwingDone, 1);
    EXPECT_EQ(laterUpdates, 2);
    EXPECT_EQ(world.logs().CountContaining("MissingReferenceException"), 2);
    EXPECT_EQ(world.logs().Count("Exception: boom"), 1);
    EXPECT_EQ(world.logs().Count("ArgumentException: start"), 1);
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 4);
}

// ---- Trackers ----

class TrackerTest : public TickerTest {
protected:
    Ticker::Tracker tracker{"fade"};
};

TEST_F(TrackerTest, NameDefaultsToUnknownAndCopiesShareOneTracker) {
    EXPECT_EQ(tracker.name(), "fade");
    EXPECT_EQ(Ticker::Tracker().name(), "Unknown");
    Ticker::Tracker copy = tracker;
    copy.Tween(1.0f, [](float) {});
    EXPECT_EQ(tracker.queuedTicks(), 1);
}

TEST_F(TrackerTest, StopWithNothingInFlightLeavesNoRequest) {
    tracker.Stop();
    tracker.Stop(true);
    EXPECT_TRUE(tracker.stops().empty());
    tracker.Tween(0.5f, Update("t"), Note("done"));
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"t:update 0.5@2", "t:update 1@3", "done@3"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, OneRequestPerCallAndNeverMoreThanTicksInFlight) {
    tracker.Tween(1.0f, [](float) {});
    tracker.Stop();
    tracker.Stop();
    EXPECT_EQ(tracker.stops().size(), 1u);
    tracker.DelayedAction(1.0f, [] {});
    tracker.Stop(true);
    tracker.Stop(true);
    EXPECT_EQ(tracker.stops(), (std::deque<bool>{false, true}));
    EXPECT_EQ(tracker.queuedTicks(), 2);
}

TEST_F(TrackerTest, PlainStopEndsTheTickAfterThatStepWithoutDone) {
    tracker.Tween(1.0f, Update("t"), Note("done"), Note("start"));
    world.StepFrames(2, kDt);
    tracker.Stop();
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@2", "t:update 0.25@2", "t:update 0.5@3"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
    EXPECT_TRUE(tracker.stops().empty());
}

TEST_F(TrackerTest, StopToEndJumpsToOneAndRunsDone) {
    tracker.Tween(1.0f, Update("t"), Note("done"));
    world.StepFrames(2, kDt);
    tracker.Stop(true);
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"t:update 0.25@2", "t:update 1@3", "done@3"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, APlacedTickTakesAPendingRequestAtItsFirstStep) {
    tracker.Tween(1.0f, Update("t"), Note("done"), Note("start"));
    world.Step(kDt);  // placed, not yet stepped
    tracker.Stop();
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@2", "t:update 0.25@2"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, StopThenTweenStopsTheOldTickAndRunsTheNewOne) {
    tracker.Tween(1.0f, Update("old"), Note("old done"));
    world.StepFrames(2, kDt);
    // The usual owner pattern: the request is taken by the old tick, which steps in the next pass,
    // while the new tick is only being placed there.
    tracker.Stop();
    tracker.Tween(0.5f, Update("new"), Note("new done"));
    world.StepFrames(4, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"old:update 0.25@2", "old:update 0.5@3", "new:update 0.5@4",
                                               "new:update 1@5", "new done@5"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, WithTwoTicksInFlightOneStopEndsOnlyTheFirstToStep) {
    tracker.Tween(1.0f, Update("a"));
    tracker.Tween(1.0f, Update("b"));
    world.StepFrames(2, kDt);
    tracker.Stop();
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update 0.25@2", "b:update 0.25@2", "a:update 0.5@3", "b:update 0.5@3",
                                               "b:update 0.75@4", "b:update 1@5"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, EmptyCallbacksTurnIntoDelaysOrNothing) {
    // No update callback: a delayed action of the same length; onStart is dropped.
    tracker.Tween(0.5f, Easing::SineEaseOut, Ticker::UpdateCallback(), Note("done"), Note("start"));
    EXPECT_EQ(tracker.queuedTicks(), 1);
    // No done callback on a delay: nothing is started at all.
    tracker.DelayedAction(0.25f, Ticker::Callback());
    EXPECT_EQ(tracker.queuedTicks(), 1);
    EXPECT_EQ(ticker->WaitingCount(), 1u);
    world.StepFrames(4, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"done@3"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, PlainStopOnTheFinalStepCountsTheTickOnce) {
    // Taken literally, the stop check and the done wrapper would both lower the count for this tick,
    // leaving it at -1, after which no Stop would ever be accepted again.
    tracker.Tween(0.5f, Update("t"), Note("done"));
    world.StepFrames(2, kDt);
    tracker.Stop();
    world.Step(kDt);  // the final step takes the plain stop
    EXPECT_EQ(trace, (std::vector<std::string>{"t:update 0.5@2", "t:update 1@3", "done@3"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);

    // Later stops still work.
    trace.clear();
    tracker.Tween(1.0f, Update("next"), Note("next done"));
    world.Step(kDt);
    tracker.Stop();
    EXPECT_EQ(tracker.stops().size(), 1u);
    world.StepFrames(3, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"next:update 0.25@5"}));
    EXPECT_EQ(tracker.queuedTicks(), 0);
}

TEST_F(TrackerTest, TicksOutliveADroppedTracker) {
    int done = 0;
    {
        Ticker::Tracker local("local");
        local.Tween(0.25f, [](float) {}, [&] { ++done; });
        local.Stop(true);
    }
    world.StepFrames(3, kDt);
    EXPECT_EQ(done, 1);
}

TEST_F(TrackerTest, ManualTicksCanUseThePlainStopCheck) {
    Ticker::Tick tick(1.0f, Ticker::EasingFunction(), Update("m"), [this] { return tracker.CheckStop(); },
                      [this] { tracker.TickDone(); }, Ticker::Callback());
    EXPECT_TRUE(tick.Active);
    EXPECT_TRUE(tick._starting);
    EXPECT_TRUE(tick._hasStopCheck);
    EXPECT_FALSE(tick._hasStartCallback);
    ticker->QueueTween(tick);
    world.StepFrames(2, kDt);
    EXPECT_EQ(tracker.CheckStop(), Ticker::TickStop::Continue);
    EXPECT_EQ(trace, (std::vector<std::string>{"m:update 0.25@2"}));
}

}  // namespace
