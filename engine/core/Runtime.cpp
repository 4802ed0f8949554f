#include "engine/core/Runtime.h"

#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
struct Hook {
    int token;
    FramePhase phase;
    std::function<void()> fn;
};
struct RuntimeState {
    std::vector<Hook> hooks;
    std::vector<std::pair<int, std::function<void()>>> resetHooks;
    int nextToken = 1;
    bool inFrame = false;
};
RuntimeState& R() {
    static RuntimeState r;
    return r;
}
void RunPhase(FramePhase phase) {
    // Copy: a hook may register another.
    auto hooks = R().hooks;
    for (auto& h : hooks)
        if (h.phase == phase) {
            try {
                h.fn();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
}
}  // namespace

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

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    int token = R().nextToken++;
    R().hooks.push_back({token, phase, std::move(hook)});
    return token;
}

void Runtime::RemoveHook(int token) {
    std::erase_if(R().hooks, [&](const Hook& h) { return h.token == token; });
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
