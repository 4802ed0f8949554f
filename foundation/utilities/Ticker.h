#pragma once
// The one scheduler of tweens and delayed actions. Every animation, fade and short delay of the game
// is a tick here: a record that runs 0 to 1 over a duration of scaled frame time, eases the value
// and hands it to its owner's callbacks. The scheduler is placed in a scene; it must exist before
// anything starts a tick.
//
// Timing owners rely on: a tick takes a free slot in the first pass after it was started and takes
// its first step in the pass after that (started before this frame's pass: first step next frame;
// started during the pass, callbacks included: two frames later). The first step already adds a
// whole frame time; the step that reaches the duration hands onUpdate exactly the end value and
// runs onDone right after.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Heddlow::Utilities {

class Ticker : public Engine::Behaviour {
    ZE_OBJECT(Ticker, "Heddlow.Utilities.Ticker", Engine::Behaviour)

public:
    // The answer of a tick's stop check.
    enum class TickStop { Continue = 0, Stop = 1, StopMoveToEnd = 2 };

    // (elapsed, from, to, duration) -> value; the third argument is the end value, not the change.
    using EasingFunction = std::function<float(float, float, float, float)>;
    using UpdateCallback = std::function<void(float)>;
    using StopCheck = std::function<TickStop()>;
    using Callback = std::function<void()>;

    // Linear from `from` to `to`, clamped to the duration.
    static float DefaultEasing(float time, float from, float to, float duration);

    // One tween or delayed action, held by value in its slot. An empty std::function is an absent
    // callback.
    struct Tick {
        float _from = 0.0f;
        float _to = 1.0f;
        float _duration = 0.0f;
        EasingFunction _easing;
        UpdateCallback _onUpdate;
        StopCheck _checkStop;
        Callback _onDone;
        Callback _onStart;
        float _elapsed = 0.0f;
        bool _stopping = false;
        bool _hasUpdateCallback = false;
        bool _hasDoneCallback = false;
        bool _hasStopCheck = false;
        bool _hasStartCallback = false;
        bool _starting = false;
        bool Active = false;

        Tick() = default;
        // A live tick from 0 to 1; an empty easing falls back to DefaultEasing.
        Tick(float duration, EasingFunction easing, UpdateCallback onUpdate, StopCheck checkStop, Callback onDone,
             Callback onStart);

        // Frees the slot: clears the flags and drops the callbacks (the numbers are left as they are).
        void Reset();
    };

    // A per-owner handle through which an object starts ticks it may stop later. Copies share one
    // tracker (it behaves as a reference), and ticks in flight keep it alive, so an owner may drop
    // its tracker while its ticks still run.
    class Tracker {
    public:
        explicit Tracker(std::string name = "");

        // With an empty onUpdate this is exactly DelayedAction(duration, onDone): onStart and the
        // easing are dropped.
        void Tween(float duration, UpdateCallback onUpdate, Callback onDone = {}, Callback onStart = {});
        void Tween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone = {},
                   Callback onStart = {});
        // With an empty onDone nothing is started.
        void DelayedAction(float delay, Callback onDone);
        // Asks the next of this tracker's ticks to step to stop: at once, or by jumping to the end
        // value (onUpdate(1) and onDone). One call makes at most one request, and never more requests
        // are pending than ticks are in flight.
        void Stop(bool moveToEnd = false);

        // The plain stop check, for ticks built by hand and queued with QueueTween(tick): takes the
        // oldest request; a plain stop lowers the count here.
        TickStop CheckStop();
        // Lowers the count of ticks in flight by one.
        void TickDone();

        // Ticks started through this tracker and not yet ended.
        int queuedTicks() const { return _state->queuedTicks; }
        // Stop requests not yet taken; each entry is its moveToEnd flag.
        const std::deque<bool>& stops() const { return _state->stops; }
        // "Unknown" when constructed without a name.
        const std::string& name() const { return _state->name; }

    private:
        struct State {
            std::deque<bool> stops;
            int queuedTicks = 0;
            std::string name;
        };
        // What one tick shares between its stop check and its done wrapper, so that the count falls
        // once for the tick however it ends.
        struct TickLink;
        void Start(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone, Callback onStart);

        std::shared_ptr<State> _state;
    };

    // The scheduler used by the static operations; null before one is created or once destroyed.
    static Ticker* Instance();

    // While true the pass does nothing: nothing is stepped or placed, and no time accumulates.
    bool IsPaused = false;

    // Static operations act on Instance and throw InvalidOperationException when there is none.
    // Pass an empty std::function (not nullptr) for an absent easing or callback.
    static void Tween(float duration, UpdateCallback onUpdate, Callback onDone = {}, Callback onStart = {});
    static void Tween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone = {},
                      Callback onStart = {});
    static void Tween(float duration, StopCheck checkStop, UpdateCallback onUpdate, Callback onDone = {},
                      Callback onStart = {});
    static void Tween(float duration, EasingFunction easing, StopCheck checkStop, UpdateCallback onUpdate,
                      Callback onDone = {}, Callback onStart = {});
    static void DelayedAction(float delay, Callback onDone);

    void QueueTween(float duration, UpdateCallback onUpdate, Callback onDone = {}, Callback onStart = {});
    void QueueTween(float duration, EasingFunction easing, UpdateCallback onUpdate, Callback onDone = {},
                    Callback onStart = {});
    void QueueTween(float duration, StopCheck checkStop, UpdateCallback onUpdate, Callback onDone = {},
                    Callback onStart = {});
    void QueueTween(float duration, EasingFunction easing, StopCheck checkStop, UpdateCallback onUpdate,
                    Callback onDone = {}, Callback onStart = {});
    void QueueTween(Tick tick);

    // The pass over all slots with this frame's scaled frame time; the engine runs it once per frame.
    void Step(float deltaTime);

    // Slots in the list, free ones included; it starts with room for 1,000 and only grows.
    size_t SlotCount() const { return _tickers.size(); }
    size_t SlotCapacity() const { return _tickers.capacity(); }
    // The tick in slot i, for inspection.
    const Tick& SlotAt(size_t i) const { return _tickers[i]; }
    // Ticks started and not yet placed in a slot.
    size_t WaitingCount() const { return _nextQueue.size() + _currentQueue.size(); }

    Ticker();
    void Awake() override;
    void Update() override;

private:
    static Ticker* Require();
    void StepTick(Tick& tick, float deltaTime);

    std::deque<Tick> _currentQueue;
    std::deque<Tick> _nextQueue;
    std::vector<Tick> _tickers;

    static Engine::Ref<Ticker> s_instance;
};

}  // namespace Heddlow::Utilities
