#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct StepEntry {
    FrameStep step;
    FramePhase phase;
    int order;
    const char* name;
};

// Every engine step of the frame, in the order it runs. Step() below walks the frame:
//   1. time advances, frame counter + 1
//   2. input phase     back-end pump      the window back end reads its pending events
//                      device latch       what the devices reported becomes this frame's input
//                      game feeds         the game's feeds turn the latched input into its tables
//   3. pending Starts
//   4. Updates
//   5. coroutines waiting for a frame or for time, then the
//      async phase     scenes             scene loads and unloads, their completions
//                      async instantiation
//                      animators          state machines and their clips
//                      directors          timelines and their signals
//                      video
//                      HTTP               transfers advance, their callbacks run
//                      dispatcher         work posted to the main thread by other threads
//                      localisation       the locale table's initialisation completes
//      then delayed destroys that came due
//   6. LateUpdates
//   7. audio phase     end of frame       this frame's commands commit as one batch (offline: and
//                                         this frame's samples are rendered)
//   8. render phase    canvas layout      UI layout brought up to date for the draw
//                      back-end draw      the window back end draws and presents
//      then end-of-frame coroutines
//   9. objects destroyed this frame are freed
// Scenes come first in the async phase so that a scene finishing its load is in place before the
// frame's network and dispatched work see the world; the animated components advance after the
// scenes that hold them.
constexpr std::array<StepEntry, static_cast<size_t>(FrameStep::Count)> kTable{{
    {FrameStep::BackendPump, FramePhase::Input, FrameOrder::BackendPump, "back-end pump"},
    {FrameStep::DeviceLatch, FramePhase::Input, FrameOrder::DeviceLatch, "device latch"},
    {FrameStep::GameFeeds, FramePhase::Input, FrameOrder::GameFeeds, "game feeds"},
    {FrameStep::Scenes, FramePhase::Async, FrameOrder::Scenes, "scenes"},
    {FrameStep::AsyncInstantiate, FramePhase::Async, FrameOrder::AsyncInstantiate, "asynchronous instantiation"},
    {FrameStep::Animators, FramePhase::Async, FrameOrder::Animators, "animators"},
    {FrameStep::Directors, FramePhase::Async, FrameOrder::Directors, "directors"},
    {FrameStep::Video, FramePhase::Async, FrameOrder::Video, "video"},
    {FrameStep::Http, FramePhase::Async, FrameOrder::Http, "HTTP"},
    {FrameStep::Dispatcher, FramePhase::Async, FrameOrder::Dispatcher, "dispatcher"},
    {FrameStep::Localization, FramePhase::Async, FrameOrder::Localization, "localisation"},
    {FrameStep::AudioEndFrame, FramePhase::Audio, FrameOrder::AudioEndFrame, "audio end of frame"},
    {FrameStep::CanvasLayout, FramePhase::Render, FrameOrder::CanvasLayout, "canvas layout"},
    {FrameStep::BackendDraw, FramePhase::Render, FrameOrder::BackendDraw, "back-end draw"},
}};

constexpr bool TableInFrameOrder() {
    for (size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<size_t>(kTable[i].step) != i) return false;
        if (i > 0 && (kTable[i - 1].phase > kTable[i].phase ||
                      (kTable[i - 1].phase == kTable[i].phase && kTable[i - 1].order >= kTable[i].order)))
            return false;
    }
    return true;
}
static_assert(TableInFrameOrder(), "the frame table lists every step once, by phase, then by order");

struct Hook {
    int token;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct RuntimeState {
    std::array<FrameSteps::Function, kTable.size()> bound{};
    // Sorted by (phase, order, token): a later hook of equal order runs after an earlier one.
    std::vector<Hook> hooks;
    // Hooks added while a phase runs wait here, so the walk never sees the list move.
    std::vector<Hook> added;
    bool removedWhileRunning = false;
    bool runningPhase = false;
    std::vector<std::pair<int, std::function<void()>>> resetHooks;
    int nextToken = 1;
    bool inFrame = false;
};

RuntimeState& R() {
    static RuntimeState r;
    return r;
}

bool Before(const Hook& a, const Hook& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    if (a.order != b.order) return a.order < b.order;
    return a.token < b.token;
}

void Insert(RuntimeState& r, Hook hook) {
    auto at = std::upper_bound(r.hooks.begin(), r.hooks.end(), hook, Before);
    r.hooks.insert(at, std::move(hook));
}

// Applies what hooks did to the hook list while a phase ran.
void SettleHooks(RuntimeState& r) {
    if (r.removedWhileRunning) {
        std::erase_if(r.hooks, [](const Hook& h) { return h.token == 0; });
        r.removedWhileRunning = false;
    }
    if (!r.added.empty()) {
        for (Hook& h : r.added) Insert(r, std::move(h));
        r.added.clear();
    }
}

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void RunHook(const Hook& h) {
    // A hook removed earlier in this phase keeps its slot (token 0) until the phase ends.
    if (h.token != 0) Guarded(h.fn);
}

void RunPhase(FramePhase phase) {
    RuntimeState& r = R();
    r.runningPhase = true;
    auto hook = std::lower_bound(r.hooks.begin(), r.hooks.end(), phase,
                                 [](const Hook& h, FramePhase p) { return h.phase < p; });
    const auto hooksEnd = r.hooks.end();
    for (const StepEntry& entry : kTable) {
        if (entry.phase != phase) continue;
        for (; hook != hooksEnd && hook->phase == phase && hook->order < entry.order; ++hook) RunHook(*hook);
        if (FrameSteps::Function fn = r.bound[static_cast<size_t>(entry.step)]) Guarded(fn);
    }
    for (; hook != hooksEnd && hook->phase == phase; ++hook) RunHook(*hook);
    r.runningPhase = false;
    SettleHooks(r);
}

}  // namespace

void FrameSteps::Bind(FrameStep step, Function fn) {
    if (step >= FrameStep::Count) return;
    R().bound[static_cast<size_t>(step)] = fn;
}

FrameSteps::Function FrameSteps::Bound(FrameStep step) {
    return step < FrameStep::Count ? R().bound[static_cast<size_t>(step)] : nullptr;
}

const char* FrameSteps::Name(FrameStep step) {
    return step < FrameStep::Count ? kTable[static_cast<size_t>(step)].name : "";
}

void Runtime::Step(float unscaledDt) {
    RuntimeState& r = R();
    r.inFrame = true;
    Time::Advance(unscaledDt);
    RunPhase(FramePhase::Input);
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    CoroutineRunner::StepFrame();
    RunPhase(FramePhase::Async);
    Lifecycle::StepDelayedDestroys();
    Lifecycle::RunLateUpdates();
    RunPhase(FramePhase::Audio);
    RunPhase(FramePhase::Render);
    CoroutineRunner::StepEndOfFrame();
    Lifecycle::FlushDestroyed();
    r.inFrame = false;
}

int Runtime::AddHook(FramePhase phase, int order, std::function<void()> hook) {
    RuntimeState& r = R();
    const int token = r.nextToken++;
    Hook h{token, phase, order, std::move(hook)};
    if (r.runningPhase)
        r.added.push_back(std::move(h));
    else
        Insert(r, std::move(h));
    return token;
}

void Runtime::RemoveHook(int token) {
    if (token <= 0) return;
    RuntimeState& r = R();
    std::erase_if(r.added, [&](const Hook& h) { return h.token == token; });
    if (!r.runningPhase) {
        std::erase_if(r.hooks, [&](const Hook& h) { return h.token == token; });
        return;
    }
    for (Hook& h : r.hooks)
        if (h.token == token) {
            h.token = 0;
            r.removedWhileRunning = true;
        }
}

int Runtime::AddResetHook(std::function<void()> hook) {
    int token = R().nextToken++;
    R().resetHooks.emplace_back(token, std::move(hook));
    return token;
}

void Runtime::Reset() {
    // Destroy every live root, with hooks, the way a quitting player tears down its scenes.
    for (SceneData* s : Scenes::All())
        for (auto* root : Scene{s->handle}.GetRootGameObjects()) Lifecycle::Destroy(root);
    Lifecycle::FlushDestroyed();
    CoroutineRunner::Clear();
    for (auto& [token, fn] : R().resetHooks) fn();
    Scenes::ResetAll();
    Lifecycle::Reset();
    Time::Reset();
    Application::Reset();
}

bool Runtime::InFrame() { return R().inFrame; }

}  // namespace Engine
