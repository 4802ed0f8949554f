/*
 * Defines the coroutine type, its awaitables and the runner's interface. Calling a coroutine
 * function only creates a suspended frame, owned by a Coroutine until the runner takes it over.
 * Awaiting something writes the kind of wait and its data into the promise, and the runner reads
 * them to decide when to resume. CoroutineHandle shares the running state, so it can be kept,
 * compared, stopped or awaited after the frame itself is gone.
 */
#pragma once
// Coroutines on the frame loop, as C++20 coroutines returning Coroutine:
//   Coroutine Fade() { while (a > 0) { a -= Time::deltaTime(); co_await NextFrame(); } }
//   StartCoroutine(Fade());
// Awaitables: NextFrame, WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitUntil(pred),
// WaitWhile(pred), WaitForEndOfFrame, an AsyncOperation, and a CoroutineHandle (a nested routine).
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace Engine {

class Behaviour;
struct CoroutineState;

// What a suspended routine waits for; it selects which of the promise's other fields the runner
// reads.
enum class CoroutineWait { None, NextFrame, Seconds, Realtime, Until, While, EndOfFrame, Async, Nested };

class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait = CoroutineWait::None;
        // Frame number at suspension; frame and time waits need a later one before they resume.
        int suspendFrame = 0;
        // An absolute time on the scaled or the real clock, depending on the wait, not a duration.
        double until = 0.0;
        std::function<bool()> predicate;
        AsyncOperation operation;
        // Shared ownership keeps the awaited routine's state readable after the runner has dropped
        // it from its list.
        std::shared_ptr<CoroutineState> nested;
        // Not owning, since the state owns this frame; it is null until the runner's Start sets
        // it.
        CoroutineState* state = nullptr;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not run until the runner resumes it, so a Coroutine that is never started
        // runs none of its code.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame alive after the body ends, so the runner can still ask done() and then
        // destroy it. Without this suspension the frame would free itself and the runner's handle
        // would dangle.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : _handle(h) {}
    // Emptying the source leaves one owner, so the frame is destroyed once.
    Coroutine(Coroutine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    // Hands the frame over to the runner.
    Handle Release() {
        Handle h = _handle;
        // From here on the caller must destroy the frame; this object's destructor no longer does.
        _handle = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(_handle); }

private:
    Handle _handle;
};

// The running routine as seen by its starter (the original engine's Coroutine object).
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : _state(std::move(s)) {}
    // Tells whether the handle refers to a routine at all; it stays true after that routine
    // finishes, unlike a running test.
    bool valid() const { return static_cast<bool>(_state); }
    bool IsDone() const;
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<CoroutineState>& state() const { return _state; }
    bool operator==(const CoroutineHandle& o) const { return _state == o._state; }

    // An empty handle, or a routine that already ended in its first run, does not suspend the
    // awaiting routine.
    bool await_ready() const { return !_state || IsDone(); }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::Nested;
        h.promise().nested = _state;
    }
    void await_resume() const {}

private:
    std::shared_ptr<CoroutineState> _state;
};

namespace detail {
int CurrentFrame();
double CurrentScaledTime();
double CurrentUnscaledTime();
}  // namespace detail

// Suspended in frame 10, it is resumed by the first step whose frame number is 11 or more.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::NextFrame;
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::Seconds;
        h.promise().suspendFrame = detail::CurrentFrame();
        // Fixed when the routine suspends, not when the awaitable is built, so time spent between
        // the two does not shorten the wait.
        h.promise().until = detail::CurrentScaledTime() + seconds;
    }
    void await_resume() const {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::Realtime;
        h.promise().suspendFrame = detail::CurrentFrame();
        // Uses the unscaled clock, so the game's time scale does not stretch or shorten it.
        h.promise().until = detail::CurrentUnscaledTime() + seconds;
    }
    void await_resume() const {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    // Suspends even when the condition already holds; the runner's next StepFrame tests it first.
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) {
        h.promise().wait = CoroutineWait::Until;
        h.promise().suspendFrame = detail::CurrentFrame();
        // Moved into the promise, which makes this method non-const and leaves the awaitable good
        // for one wait.
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) {
        h.promise().wait = CoroutineWait::While;
        h.promise().suspendFrame = detail::CurrentFrame();
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const {}
};

struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    // StepFrame does not resume this wait; StepEndOfFrame does.
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::EndOfFrame;
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const {}
};

struct AsyncOperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const { return operation.isDone(); }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = CoroutineWait::Async;
        // The copy shares its state with the caller's operation, so completing either one ends the
        // wait.
        h.promise().operation = operation;
    }
    void await_resume() const {}
};
// Lets a routine co_await an AsyncOperation directly, while that class stays free of coroutine
// code.
inline AsyncOperationAwaiter operator co_await(AsyncOperation op) { return AsyncOperationAwaiter{std::move(op)}; }

// The runner that resumes routines; driven by the frame loop.
class CoroutineRunner {
public:
    static CoroutineHandle Start(Behaviour* owner, Coroutine routine);
    static void Stop(const CoroutineHandle& handle);
    static void StopAll(Behaviour* owner);
    // Resumes routines waiting for a frame, time, a condition, an operation or a nested routine.
    static void StepFrame();
    // Resumes routines waiting for the end of the frame.
    static void StepEndOfFrame();
    // Drops every routine without resuming it (engine reset).
    static void Clear();
    static int RunningCount();
};

}  // namespace Engine
