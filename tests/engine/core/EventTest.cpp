/*
 * Checks what an event does when its list of handlers changes or a handler fails while it is being
 * raised. Plain functions are removed by the number Add returns, and member functions by object
 * and method. Handlers write what they receive into a shared list, so the tests can compare which
 * ones ran and in what order. World objects are destroyed and the frame stepped to show that bound
 * handlers then stay silent.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

struct Listener : Behaviour {
    // Borrowed from the test, which must set it before the event is raised.
    std::vector<int>* out = nullptr;
    void OnValue(int v) { out->push_back(v); }
};

using EventTest = Testing::WorldTest;

TEST_F(EventTest, AddedDuringRaiseRunsNextTimeRemovalDuringRaiseIsSafe) {
    Event<int> e;
    std::vector<std::string> log;
    // Appended, not built with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
    auto note = [&](const char* who, int v) { log.push_back(std::string(who).append(std::to_string(v))); };
    int second = 0;
    e.Add([&](int v) {
        note("a", v);
        // Added during the first raise, so it first runs in the second. The test on v keeps that
        // raise from adding another.
        if (v == 1) second = e.Add([&](int w) { note("late", w); });
    });
    // Declared first and captured by reference, because the number is known only after Add
    // returns, yet the handler needs it to remove itself.
    int self = 0;
    self = e.Add([&](int v) {
        note("b", v);
        e.Remove(self);
    });
    e.Add([&](int v) { note("c", v); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "late2"}));
    // The first, the third and the late handler are left; the second removed itself.
    EXPECT_EQ(e.Count(), 3);
}

TEST_F(EventTest, MemberHandlersAreRemovedByObjectAndSkippedOnceDestroyed) {
    Event<int> e;
    std::vector<int> got;
    auto* a = world.Create("a")->AddComponent<Listener>();
    auto* b = world.Create("b")->AddComponent<Listener>();
    a->out = &got;
    b->out = &got;
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    e.Remove(b, &Listener::OnValue);  // one of the two
    e.Invoke(1);
    EXPECT_EQ(got, (std::vector<int>{1, 1}));
    Object::Destroy(a->gameObject());
    world.Step();  // a is freed: its handler must not run
    got.clear();
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{2}));
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndTheRestRun) {
    Event<> e;
    int ran = 0;
    e.Add([] { throw InvalidOperationException("handler"); });
    e.Add([&] { ++ran; });
    e.Invoke();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(world.logs().Count("InvalidOperationException: handler"), 1);
    Action<> action;
    action.Add([&] { ran += 10; });
    // Set replaces what was added before, so the 10 never arrives: 1 from the event plus 100 gives
    // 101.
    action.Set([&] { ran += 100; });
    action.Invoke();
    EXPECT_EQ(ran, 101);
}

}  // namespace

namespace {

struct IValueSink {
    virtual ~IValueSink() = default;
    virtual void OnValue(int v) = 0;
};
// Two bases, so the interface pointer is not itself a pointer to an engine object.
struct SinkBehaviour : Behaviour, IValueSink {
    std::vector<int>* out = nullptr;
    void OnValue(int v) override { out->push_back(v); }
};

TEST_F(EventTest, HandlersBoundThroughAnInterfaceAreSkippedOnceTheObjectIsDestroyed) {
    Event<int> e;
    std::vector<int> got;
    auto* sink = world.Create("s")->AddComponent<SinkBehaviour>();
    sink->out = &got;
    IValueSink* asInterface = sink;
    // Bound with only the interface type in view; the event must still notice when the component
    // behind it is destroyed, or the second raise would reach a dead object.
    e.Add(asInterface, &IValueSink::OnValue);
    e.Invoke(1);
    Object::Destroy(sink->gameObject());
    world.Step();
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1}));
    e.Remove(asInterface, &IValueSink::OnValue);
    EXPECT_EQ(e.Count(), 0);
}

}  // namespace
