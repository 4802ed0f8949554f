/*
 * Runs timed callbacks from one per-frame step. A request becomes a Tick in the next queue, Step
 * moves it into a slot, and from the following pass StepTick advances it, sending eased values
 * until it finishes or is stopped and its slot can be reused. The static entry points need a
 * scheduler that has already run Awake. A Tracker adds a shared count and a list of pending stops,
 * so its owner can end ticks without holding a handle to them.
 */
#include "foundation/utilities/Ticker.h"

#include <algorithm>
#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Heddlow::Utilities {

using Engine::Debug;

namespace {
// Reserved room, not a limit: Step still appends slots beyond it.
constexpr size_t kInitialSlots = 1000;

// Only the owner's start, update and done callbacks are guarded: one that throws is logged and the
// step goes on, so a destroyed owner cannot stop the scheduler.
template <class F, class... Args>
void Raise(const F& callback, Args... args) {
    try {
        callback(args...);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
}  // namespace

Engine::Ref<Ticker> Ticker::s_instance;

float Ticker::DefaultEasing(float time, float from, float to, float duration) {
    // A duration of 0 or less counts as complete, which avoids the division and gives the end
    // value. Otherwise 0.5 of 2 seconds from 10 to 20 gives u = 0.25 and 12.5.
    float u = duration > 0.0f ? time / duration : 1.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    return from + (to - from) * u;
}

// ---- Tick ----------------------------------------------------------------------------------

Ticker::Tick::Tick(float duration, EasingFunction easing, UpdateCallback onUpdate, StopCheck checkStop,
                   Callback onDone, Callback onStart)
    : _duration(duration),
      _easing(easing ? std::move(easing) : EasingFunction(&Ticker::DefaultEasing)),
      _onUpdate(std::move(onUpdate)),
      _checkStop(std::move(checkStop)),
      _onDone(std::move(onDone)),
      _onStart(std::move(onStart)) {
    // Read from the members, since the parameters have been moved from by now.
    _hasUpdateCallback = static_cast<bool>(_onUpdate);
    _hasDoneCallback = static_cast<bool>(_onDone);
    _hasStopCheck = static_cast<bool>(_checkStop);
    _hasStartCallback = static_cast<bool>(_onStart);
    _starting = true;
    Active = true;
}

// Clearing Active lets Step refill the slot. Emptying the functions releases what they captured
// now, not when the slot is next used.
void Ticker::Tick::Reset() {
    Active = false;
    _starting = false;
    _hasUpdateCallback = _hasDoneCallback = _hasStopCheck = _hasStartCallback = false;
    _easing = nullptr;
    _onUpdate = nullptr;
    _checkStop = nullptr;
    _onDone = nullptr;
    _onStart = nullptr;
}

// ---- Tracker -------------------------------------------------------------------------------

// A tick ends exactly once, but two places may see its end: the stop check (a plain stop) and the
// done wrapper (its last step). When a plain stop lands on the very step that also reaches the
// duration, both run; the flag makes the count fall once for that tick, so it can never go below
// the number of ticks really in flight (a negative count would swallow every later Stop).
struct Ticker::Tracker::TickLink {
    // Shared with the tracker, so the counters stay alive for a tick that outlives it.
    std::shared_ptr<State> state;
    bool counted = false;

    void CountDown() {
        if (counted) return;
        counted = true;
        --state->queuedTicks;
    }
};

Ticker::Tracker::Tracker(std::string name) : _state(std::make_shared<State>()) {
    _state->name = name.empty() ? "Unknown" : std::move(name);
}

void Ticker::Tracker::Tween(float duration, UpdateCallback onUpdate, Callback onDone, Callback onStart) {
    Tween(duration, EasingFunction(), std::move(onUpdate), std::move(onDone), std::move(onStart));
}

void Ticker::Tracker::Tween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone,
                            Callback onStart) {
    // With no receiver for values only the wait is left: easing and onStart are dropped, and
    // without onDone nothing is started.
    if (!onUpdate) {
        DelayedAction(duration, std::move(onDone));
        return;
    }
    Start(duration, std::move(easing), std::move(onUpdate), std::move(onDone), std::move(onStart));
}

void Ticker::Tracker::DelayedAction(float delay, Callback onDone) {
    if (!onDone) return;
    Start(delay, EasingFunction(), UpdateCallback(), std::move(onDone), Callback());
}

void Ticker::Tracker::Start(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone,
                            Callback onStart) {
    // Fetched first, because it throws when there is no scheduler and the count must not have
    // risen by then.
    Ticker* ticker = Require();
    auto link = std::make_shared<TickLink>();
    link->state = _state;
    // Each pending stop is used up by the first of this tracker's ticks to be stepped. With three
    // ticks in flight and two stops pending, the first two stepped take one each and the third
    // goes on.
    StopCheck check = [link]() {
        State& s = *link->state;
        if (s.stops.empty()) return TickStop::Continue;
        const bool moveToEnd = s.stops.front();
        s.stops.pop_front();
        // Not counted down here: the move to the end finishes the tick in this same step, and the
        // done wrapper counts it.
        if (moveToEnd) return TickStop::StopMoveToEnd;
        link->CountDown();
        return TickStop::Stop;
    };
    // The wrapper is set even without an onDone, since the count depends on it. It counts down
    // before the owner's callback, so a Stop made in that callback no longer counts this tick as
    // in flight.
    Callback done = [link, onDone = std::move(onDone)]() {
        link->CountDown();
        if (onDone) onDone();
    };
    // Counted on queuing, not on the first step, so a Stop made before the tick has run is kept
    // for it.
    ++_state->queuedTicks;
    ticker->QueueTween(Tick(duration, std::move(easing), std::move(onUpdate), std::move(check), std::move(done),
                            std::move(onStart)));
}

void Ticker::Tracker::Stop(bool moveToEnd) {
    State& s = *_state;
    // At most one pending stop per tick in flight; a surplus one would stay in the list and end a
    // later tick. With two ticks in flight and two stops pending, a third call does nothing.
    if (s.queuedTicks != 0 && static_cast<int>(s.stops.size()) < s.queuedTicks) s.stops.push_back(moveToEnd);
}

Ticker::TickStop Ticker::Tracker::CheckStop() {
    State& s = *_state;
    if (s.stops.empty()) return TickStop::Continue;
    const bool moveToEnd = s.stops.front();
    s.stops.pop_front();
    if (moveToEnd) return TickStop::StopMoveToEnd;
    --s.queuedTicks;
    return TickStop::Stop;
}

void Ticker::Tracker::TickDone() { --_state->queuedTicks; }

// ---- Ticker --------------------------------------------------------------------------------

Ticker::Ticker() { _tickers.reserve(kInitialSlots); }

Ticker* Ticker::Instance() { return s_instance.get(); }

// For callers that cannot go on without a scheduler; Instance returns null in that case instead.
Ticker* Ticker::Require() {
    Ticker* t = s_instance.get();
    if (!t)
        throw Engine::InvalidOperationException(
            "No tween scheduler exists: place a Heddlow.Utilities.Ticker in the scene before starting ticks.");
    return t;
}

void Ticker::Awake() {
    // A later scheduler simply replaces an earlier one.
    s_instance = this;
    DontDestroyOnLoad(gameObject());
}

// Fed by deltaTime, not by the unscaled time that StateMachineBase counts.
void Ticker::Update() { Step(Engine::Time::deltaTime()); }

void Ticker::Tween(float duration, UpdateCallback onUpdate, Callback onDone, Callback onStart) {
    Require()->QueueTween(duration, std::move(onUpdate), std::move(onDone), std::move(onStart));
}
void Ticker::Tween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone, Callback onStart) {
    Require()->QueueTween(duration, std::move(easing), std::move(onUpdate), std::move(onDone), std::move(onStart));
}
void Ticker::Tween(float duration, StopCheck checkStop, UpdateCallback onUpdate, Callback onDone, Callback onStart) {
    Require()->QueueTween(duration, std::move(checkStop), std::move(onUpdate), std::move(onDone), std::move(onStart));
}
void Ticker::Tween(float duration, EasingFunction easing, StopCheck checkStop, UpdateCallback onUpdate,
                   Callback onDone, Callback onStart) {
    Require()->QueueTween(duration, std::move(easing), std::move(checkStop), std::move(onUpdate), std::move(onDone),
                          std::move(onStart));
}
void Ticker::DelayedAction(float delay, Callback onDone) {
    Require()->QueueTween(Tick(delay, EasingFunction(), UpdateCallback(), StopCheck(), std::move(onDone), Callback()));
}

// The shorter overloads pass empty functions for whatever the caller left out. The Tick
// constructor swaps an empty easing for the default and leaves the flags of the others false, so
// StepTick skips them.
void Ticker::QueueTween(float duration, UpdateCallback onUpdate, Callback onDone, Callback onStart) {
    QueueTween(Tick(duration, EasingFunction(), std::move(onUpdate), StopCheck(), std::move(onDone), std::move(onStart)));
}
void Ticker::QueueTween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone,
                        Callback onStart) {
    QueueTween(Tick(duration, std::move(easing), std::move(onUpdate), StopCheck(), std::move(onDone), std::move(onStart)));
}
void Ticker::QueueTween(float duration, StopCheck checkStop, UpdateCallback onUpdate, Callback onDone,
                        Callback onStart) {
    QueueTween(Tick(duration, EasingFunction(), std::move(onUpdate), std::move(checkStop), std::move(onDone),
                    std::move(onStart)));
}
void Ticker::QueueTween(float duration, EasingFunction easing, StopCheck checkStop, UpdateCallback onUpdate,
                        Callback onDone, Callback onStart) {
    QueueTween(Tick(duration, std::move(easing), std::move(onUpdate), std::move(checkStop), std::move(onDone),
                    std::move(onStart)));
}
void Ticker::QueueTween(Tick tick) {
    // StepTick calls the easing without testing it, so no tick may enter the queue without one.
    if (!tick._easing) tick._easing = &Ticker::DefaultEasing;
    _nextQueue.push_back(std::move(tick));
}

void Ticker::Step(float deltaTime) {
    // While paused, queued ticks also wait, and the time that passes is not made up later.
    if (IsPaused) return;
    // Ticks started from here on, callbacks of this pass included, wait for the next pass.
    std::swap(_currentQueue, _nextQueue);
    // The slot list never grows inside this loop (new ticks only queue), so stepping in place is safe
    // while callbacks run.
    const size_t count = _tickers.size();
    for (size_t i = 0; i < count; ++i) {
        Tick& slot = _tickers[i];
        if (slot.Active) {
            StepTick(slot, deltaTime);
        } else if (!_currentQueue.empty()) {
            // A tick placed here or appended below gets its first step in the next pass. With
            // slots active, free, active and two ticks queued, the first takes the free slot and
            // the second becomes the fourth slot.
            slot = std::move(_currentQueue.front());
            _currentQueue.pop_front();
        }
    }
    // Emptying the queue matters for the next swap, which hands it over to receive new ticks.
    while (!_currentQueue.empty()) {
        _tickers.push_back(std::move(_currentQueue.front()));
        _currentQueue.pop_front();
    }
}

void Ticker::StepTick(Tick& tick, float deltaTime) {
    if (!tick.Active) return;
    tick._elapsed += deltaTime;
    if (tick._hasStopCheck) {
        // Asked before the finish test, so that a move to the end takes effect in this step.
        switch (tick._checkStop()) {
            case TickStop::Stop:
                // A plain stop still sends this step's value, then frees the slot; onDone runs
                // only if this step also reached the duration.
                if (tick.Active) tick._stopping = true;
                break;
            case TickStop::StopMoveToEnd:
                tick._stopping = false;
                // Makes the finish test below true, so the end value and onDone follow at once.
                tick._elapsed = tick._duration;
                break;
            case TickStop::Continue:
                break;
        }
    }
    const bool finished = tick._elapsed >= tick._duration;
    // The last update gets _to itself, however far the frame overshot the duration. With a
    // duration of 1 and 1.02 elapsed, the easing is not called at all.
    const float value = finished ? tick._to : tick._easing(tick._elapsed, tick._from, tick._to, tick._duration);
    // Runs before the first update, even when the first step is also the last.
    if (tick._starting) {
        if (tick._hasStartCallback) Raise(tick._onStart);
        tick._starting = false;
    }
    if (tick._hasUpdateCallback) Raise(tick._onUpdate, value);
    if (finished && tick._hasDoneCallback) Raise(tick._onDone);
    // Reset comes last because it destroys the callbacks raised above.
    if (finished || tick._stopping) tick.Reset();
}

}  // namespace Heddlow::Utilities

ZE_REGISTER(Heddlow::Utilities::Ticker)
