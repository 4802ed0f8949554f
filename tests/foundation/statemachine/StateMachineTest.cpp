/*
 * Runs a state machine over a small hierarchy of recording states and compares the complete
 * sequence of hooks, events and log lines with an expected list. States, the enter event and a log
 * sink all write into one trace vector, so the order between these sources is checked as well as
 * their content. The fixture connects the trace before a test builds the hierarchy, and the states
 * must exist before the machine is added, since it collects them at that point. Tests then change
 * states and step frames by hand, clearing the trace where earlier lines do not matter.
 */
#include "foundation/statemachine/StateMachineBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;
using Heddlow::StateMachine::StateBase;
using Heddlow::StateMachine::StateMachineBase;

namespace {

// Points at the running test's trace vector. It is global because the states are created by
// AddComponent and receive no reference to the fixture.
std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& line) {
    // With the pointer cleared, hooks that run after TearDown write nothing instead of reaching a
    // destroyed vector.
    if (g_trace) g_trace->push_back(line);
}

// A state that writes every hook it receives into the trace.
class TraceState : public StateBase {
    ZE_OBJECT(TraceState, "Tests.TraceState", StateBase)

public:
    // Optional hooks that let a test call ChangeState from inside a state's own callback.
    std::function<void()> onEnter;
    std::function<void(float)> onUpdate;

    void Awake() override { Trace(name() + ":awake"); }
    void OnEnable() override { Trace(name() + ":on"); }
    void OnDisable() override { Trace(name() + ":off"); }
    void Start() override {
        // The base set-up runs first, so the trace line is written only after it has finished.
        StateBase::Start();
        Trace(name() + ":start");
    }
    void OnExitState() override { Trace(name() + ":exit"); }
    void OnEnterState() override {
        Trace(name() + ":enter");
        if (onEnter) onEnter();
    }
    void OnStateUpdate(float stateTime) override {
        Trace(name() + ":update " + Engine::ToString(stateTime));
        if (onUpdate) onUpdate(stateTime);
    }
};

// Derives from TraceState so that a lookup by the base type matches both classes, while a lookup
// by this type skips A and C.
class OtherState : public TraceState {
    ZE_OBJECT(OtherState, "Tests.OtherState", TraceState)
};

class StateMachineTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        g_trace = &trace;
        // Log messages go into the same vector as the hooks, which fixes their position relative
        // to enter and exit.
        sink = Debug::AddSink([this](const LogEntry& e) { trace.push_back("log " + e.message); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        Debug::RemoveSink(sink);
        g_trace = nullptr;
    }

    template <class T>
    T* AddState(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* go = world.Create(name, parent->transform());
        // Activity is set before the component is added, so a state on an inactive object does not
        // wake yet. That is why C:awake first appears when C is entered.
        go->SetActive(active);
        return go->AddComponent<T>();
    }

    // Root with states A (with a nested A1), B and an inactive C, in that hierarchy order.
    void Build() {
        root = world.Create("Root");
        a = AddState<TraceState>("A", root);
        a1 = AddState<OtherState>("A1", a->gameObject());
        b = AddState<OtherState>("B", root);
        c = AddState<TraceState>("C", root, false);
        // Added last, because the list of states is filled during this call and later additions
        // would not be in it.
        machine = root->AddComponent<StateMachineBase>();
        machine->onStateEnter.Add([this](StateBase* s) {
            // Records both the state passed to the event and the machine's current one, to show
            // that the current state is already updated when listeners run.
            trace.push_back("event " + s->name() + " current " + machine->GetCurrentState()->name());
        });
        // Drops the lines from waking the states and switching them off, so each test starts with
        // an empty trace.
        trace.clear();
    }

    std::vector<std::string> trace;
    int sink = 0;
    GameObject* root = nullptr;
    TraceState *a = nullptr, *c = nullptr;
    OtherState *a1 = nullptr, *b = nullptr;
    StateMachineBase* machine = nullptr;
};

TEST_F(StateMachineTest, StartUpCollectsEveryStateInHierarchyOrderAndSwitchesThemOff) {
    Build();
    ASSERT_EQ(machine->States().size(), 4u);
    EXPECT_EQ(machine->States()[0].get(), a);
    EXPECT_EQ(machine->States()[1].get(), a1);
    EXPECT_EQ(machine->States()[2].get(), b);
    EXPECT_EQ(machine->States()[3].get(), c);
    for (auto& s : machine->States()) {
        EXPECT_FALSE(s->gameObject()->activeSelf()) << s->name();
        EXPECT_EQ(s->stateMachine(), machine);
    }
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    world.StepFrames(2, 0.25f);
    EXPECT_TRUE(trace.empty());  // no current state: nothing is updated
    EXPECT_EQ(machine->StateTime(), 0.0f);
}

TEST_F(StateMachineTest, AChangeRunsInItsFixedOrder) {
    Build();
    machine->ChangeState(a);
    world.StepFrames(2, 0.25f);
    // Two steps of 0.25 sum exactly in binary floating point, so exact comparison works here and
    // in the other time checks.
    EXPECT_EQ(machine->StateTime(), 0.5f);
    EXPECT_EQ(a->StateTime(), 0.5f);
    machine->ChangeState(c);
    EXPECT_EQ(machine->StateTime(), 0.0f);
    EXPECT_EQ(machine->PreviousState(), a);
    EXPECT_EQ(machine->GetCurrentState(), c);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "A:on", "A:enter", "event A current A", "log #StateMachineBase#change state Tests.TraceState",
                         // The set-up hook runs after the first enter, before the first update.
                         "A:start", "A:update 0.25", "A:update 0.5",
                         // Exit, old object off, new object on (a first activation wakes it), enter.
                         "A:exit", "A:off", "C:awake", "C:on", "C:enter", "event C current C",
                         "log #StateMachineBase#change state Tests.TraceState"}));
}

TEST_F(StateMachineTest, AChangeInsideOnStateUpdateTakesEffectAtOnceAndUpdatesNextFrame) {
    Build();
    a->onUpdate = [this](float t) {
        // The limit is reached in the second frame (0.25, then 0.5). The third frame belongs to B,
        // whose time starts again and reads 0.25.
        if (t >= 0.5f) machine->ChangeState(b);
    };
    machine->ChangeState(a);
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(machine->GetCurrentState(), b);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "A:on", "A:enter", "event A current A", "log #StateMachineBase#change state Tests.TraceState",
                         "A:start", "A:update 0.25", "A:update 0.5", "A:exit", "A:off", "B:on", "B:enter",
                         "event B current B", "log #StateMachineBase#change state Tests.OtherState", "B:start",
                         "B:update 0.25"}));
}

TEST_F(StateMachineTest, AChangeInsideOnEnterStateCompletesFirstThenTheOuterOneFinishes) {
    Build();
    machine->ChangeState(a);
    trace.clear();
    // C is already current when its enter hook runs, so the inner change exits C, not A.
    c->onEnter = [this] { machine->ChangeState(b); };
    machine->ChangeState(c);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "A:exit", "A:off", "C:awake", "C:on", "C:enter",
                         // inner change to B
                         "C:exit", "C:off", "B:on", "B:enter", "event B current B",
                         "log #StateMachineBase#change state Tests.OtherState",
                         // the outer change resumes: its event carries the inner state, its log the outer
                         "event B current B", "log #StateMachineBase#change state Tests.TraceState"}));
    EXPECT_EQ(machine->GetCurrentState(), b);
    // The inner change set this last, and the resumed outer change does not overwrite it with A.
    EXPECT_EQ(machine->PreviousState(), c);
    EXPECT_EQ(machine->StateTime(), 0.0f);
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateDoesNothing) {
    Build();
    machine->ChangeState(a);
    machine->ChangeState(b);
    // Gives the state clock a value other than zero, so a change that wrongly restarted it would
    // show below.
    world.Step(0.25f);
    trace.clear();
    machine->ChangeState(b);
    EXPECT_TRUE(trace.empty());  // no hooks, no event, no log
    EXPECT_EQ(machine->PreviousState(), a);
    EXPECT_EQ(machine->StateTime(), 0.25f);
}

TEST_F(StateMachineTest, StatesAreFoundByTypeInListOrder) {
    Build();
    // Both A1 and B match; A1 comes first because the list follows the hierarchy.
    EXPECT_EQ(machine->GetStateOfType<OtherState>(), a1);
    EXPECT_EQ(machine->GetStateOfType<TraceState>(), a);  // a base type finds the first that derives from it
    EXPECT_EQ(machine->GetStateOfType<StateBase>(), a);

    class Unused : public TraceState {};
    EXPECT_EQ(machine->GetStateOfType<Unused>(), nullptr);
    // The typed overload ignores a type with no state in the list, whereas passing a null pointer
    // throws.
    machine->ChangeState<Unused>();
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    EXPECT_TRUE(trace.empty());

    // Of two states of a type, the one found first at start-up.
    machine->ChangeState<OtherState>();
    EXPECT_EQ(machine->GetCurrentState(), a1);
}

TEST_F(StateMachineTest, AMissingStateIsRefusedBeforeAnythingChanges) {
    Build();
    machine->ChangeState(a);
    trace.clear();
    EXPECT_THROW(machine->ChangeState(nullptr), ArgumentNullException);
    Object::Destroy(b->gameObject());
    // Discards anything the destruction recorded, so the final check covers only the refused
    // change.
    trace.clear();
    // The pointer itself is not null, but the object behind it is destroyed, and that counts as
    // missing too.
    EXPECT_THROW(machine->ChangeState(b), ArgumentNullException);
    EXPECT_EQ(machine->GetCurrentState(), a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(trace.empty());
}

TEST_F(StateMachineTest, StateTimeRunsOnUnscaledTimeWhileTweensStandStill) {
    Build();
    world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    std::vector<float> tween;
    Heddlow::Utilities::Ticker::Tween(1.0f, [&](float v) { tween.push_back(v); });
    machine->ChangeState(a);
    Time::SetTimeScale(0.0f);
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(machine->StateTime(), 0.75f);
    // Three frames give only two values: the first frame places the tween, and the next two step
    // it with a scaled frame time of zero.
    EXPECT_EQ(tween, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(trace.back(), "A:update 0.75");
}

}  // namespace
