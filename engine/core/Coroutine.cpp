/*
 * Runs coroutines from one shared list of states, each owning its coroutine frame. Start adds a
 * state and runs it to its first suspension; after that the two step functions resume it when the
 * wait recorded in its promise is over. Finish destroys the frame and marks the state done, and
 * the list is compacted after a step. A routine that is executing cannot be destroyed, so stopping
 * it sets a flag that Resume acts on.
 */
#include "engine/core/Coroutine.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Engine {

struct CoroutineState {
    Coroutine::Handle handle;
    Behaviour* owner = nullptr;
    bool done = false;
    bool stopRequested = false;
    // True while the body is on the call stack; its frame must not be destroyed or resumed again
    // then.
    bool resuming = false;
};

namespace {

std::vector<std::shared_ptr<CoroutineState>>& Running() {
    static std::vector<std::shared_ptr<CoroutineState>> running;
    return running;
}

void Finish(CoroutineState& s) {
    if (s.handle) {
        auto h = s.handle;
        // Cleared before destroy, because destructors in the frame may call back into the runner
        // and must not find the handle again.
        s.handle = {};
        h.destroy();
    }
    s.done = true;
}

// Runs the routine to its next suspension; a stop requested from inside takes effect here. A
// routine that ends hands control straight back to the routine that waited for it.
void Resume(CoroutineState& s) {
    if (s.done || !s.handle) return;
    s.handle.promise().wait = CoroutineWait::None;
    s.resuming = true;
    s.handle.resume();
    s.resuming = false;
    if (!s.stopRequested && !s.handle.done()) return;
    bool completed = !s.stopRequested;
    Finish(s);
    // Waiters on a stopped routine are not resumed here; they find it done in a later StepFrame.
    if (!completed) return;
    auto snapshot = Running();
    for (auto& w : snapshot)
        if (!w->done && !w->resuming && w->handle && w->handle.promise().wait == CoroutineWait::Nested &&
            w->handle.promise().nested.get() == &s)
            Resume(*w);
}

bool Ready(CoroutineState& s, int frame) {
    auto& p = s.handle.promise();
    switch (p.wait) {
        case CoroutineWait::None: return true;
        case CoroutineWait::NextFrame: return frame > p.suspendFrame;
        // WaitForSeconds(0.5) at frame 10 and time 2.0 stores until = 2.5, so it resumes at the
        // first step with time 2.5 or more. The frame test keeps even a zero wait from ending in
        // the frame it began.
        case CoroutineWait::Seconds: return frame > p.suspendFrame && Time::timeAsDouble() >= p.until;
        case CoroutineWait::Realtime:
            return frame > p.suspendFrame && Time::unscaledTimeAsDouble() >= p.until;
        // An empty predicate here never becomes ready, while an empty one in the While case is
        // ready at once.
        case CoroutineWait::Until: return p.predicate && p.predicate();
        case CoroutineWait::While: return !p.predicate || !p.predicate();
        case CoroutineWait::EndOfFrame: return false;
        case CoroutineWait::Async: return p.operation.isDone();
        case CoroutineWait::Nested: return !p.nested || p.nested->done;
    }
    return false;
}

// Called only after a step's loop, since erasing shifts the indices that loop uses.
void Compact() {
    auto& r = Running();
    std::erase_if(r, [](const std::shared_ptr<CoroutineState>& s) { return s->done; });
}

}  // namespace

void Coroutine::promise_type::unhandled_exception() {
    // Once this returns, the routine goes to its final suspension, so Resume treats it as
    // completed and wakes its waiters.
    Debug::LogException(std::current_exception(), state ? state->owner : nullptr);
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (_handle) _handle.destroy();
}

bool CoroutineHandle::IsDone() const { return !_state || _state->done; }

namespace detail {
int CurrentFrame() { return Time::frameCount(); }
double CurrentScaledTime() { return Time::timeAsDouble(); }
double CurrentUnscaledTime() { return Time::unscaledTimeAsDouble(); }
}  // namespace detail

CoroutineHandle CoroutineRunner::Start(Behaviour* owner, Coroutine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<CoroutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    state->handle.promise().state = state.get();
    // Listed before the first resume, so StopAll called from inside the body can find it. The
    // returned handle may already be done.
    Running().push_back(state);
    Resume(*state);
    return CoroutineHandle(state);
}

void CoroutineRunner::Stop(const CoroutineHandle& handle) {
    auto& s = handle.state();
    if (!s || s->done) return;
    if (s->resuming) {
        s->stopRequested = true;
    } else {
        Finish(*s);
    }
}

void CoroutineRunner::StopAll(Behaviour* owner) {
    // Copy: destroying a frame may run destructors that start or stop other routines.
    auto snapshot = Running();
    for (auto& s : snapshot)
        if (s->owner == owner && !s->done) {
            if (s->resuming)
                s->stopRequested = true;
            else
                Finish(*s);
        }
}

void CoroutineRunner::StepFrame() {
    int frame = Time::frameCount();
    auto& r = Running();
    // Fixed at entry, so routines started during this step are not visited until the next one.
    const size_t count = r.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a resumed routine may start others and reallocate the
        // list.
        std::shared_ptr<CoroutineState> s = r[i];
        if (s->done || s->resuming) continue;
        bool ready = false;
        try {
            ready = Ready(*s, frame);
        } catch (const std::exception& e) {
            Debug::LogException(e, s->owner);
            // A predicate that throws ends its own routine, and the loop carries on with the
            // others.
            Finish(*s);
            continue;
        }
        if (ready) Resume(*s);
    }
    Compact();
}

void CoroutineRunner::StepEndOfFrame() {
    auto& r = Running();
    const size_t count = r.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<CoroutineState> s = r[i];
        if (s->done || s->resuming || !s->handle) continue;
        if (s->handle.promise().wait == CoroutineWait::EndOfFrame) Resume(*s);
    }
    Compact();
}

void CoroutineRunner::Clear() {
    auto snapshot = Running();
    // Emptied before the frames are destroyed, so destructors that reach the runner see no old
    // routines.
    Running().clear();
    for (auto& s : snapshot) Finish(*s);
}

int CoroutineRunner::RunningCount() {
    int n = 0;
    for (auto& s : Running())
        if (!s->done) ++n;
    return n;
}

}  // namespace Engine
