/*
 * Queues requests to copy a template and carries them out when the frame loop next runs the bound
 * step. A handle and the queue share one state object, so copies of the handle see the same
 * outcome and a request survives its caller dropping the handle. StartAsyncInstantiation has to
 * run first, since it binds the step.
 */
#include "engine/content/AsyncInstantiate.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/internal/ContentModule.h"
#include "engine/core/Debug.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
struct Pending {
    std::vector<std::shared_ptr<InstantiateHandle::State>> list;
};
Pending& P() {
    static Pending p;
    return p;
}
// The state is final before the callbacks run, so a callback that calls OnCompleted again is
// served at once.
void Finish(const std::shared_ptr<InstantiateHandle::State>& s, bool ok, std::string error) {
    s->isDone = true;
    s->succeeded = ok;
    s->error = std::move(error);
    auto callbacks = std::move(s->completed);
    s->completed.clear();
    for (auto& cb : callbacks) {
        try {
            cb(InstantiateHandle(s));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}
}  // namespace

void StartAsyncInstantiation() {
    FrameSteps::Bind(FrameStep::AsyncInstantiate, &InstantiateHandle::Step);
    Runtime::AddResetHook([] { P().list.clear(); });
}

const std::string& InstantiateHandle::error() const {
    static const std::string none;
    return _state ? _state->error : none;
}

void InstantiateHandle::OnCompleted(std::function<void(InstantiateHandle)> callback) {
    if (!_state || !callback) return;
    if (_state->isDone) {
        callback(*this);
        return;
    }
    _state->completed.push_back(std::move(callback));
}

void InstantiateHandle::Release() {
    if (!_state) return;
    // A request still pending stays queued; Step later completes it as failed, so its callbacks
    // still run.
    _state->released = true;
    if (GameObject* go = _state->result.get()) Object::Destroy(go);
    _state->result = nullptr;
}

InstantiateHandle InstantiateHandle::Start(const std::string& templatePath, Transform* parent) {
    auto s = std::make_shared<State>();
    s->path = templatePath;
    s->parent = parent;
    s->hasParent = parent != nullptr;
    P().list.push_back(s);
    return InstantiateHandle(s);
}

void InstantiateHandle::Step() {
    // The batch is moved out first, so a Start made by a callback waits for the next step and
    // cannot disturb this loop.
    auto list = std::move(P().list);
    P().list.clear();
    for (auto& s : list) {
        if (s->released) {
            Finish(s, false, "released before completion");
            continue;
        }
        auto* templ = dynamic_cast<GameObject*>(Assets::Load(s->path));
        if (!templ) {
            Finish(s, false, "template \"" + s->path + "\" could not be loaded");
            continue;
        }
        // hasParent tells a parent that has since been destroyed from a request that named none.
        if (s->hasParent && !s->parent) {
            Finish(s, false, "the parent was destroyed");
            continue;
        }
        GameObject* copy = Instantiate(templ, s->parent.get());
        s->result = copy;
        Finish(s, copy != nullptr, copy ? "" : "instantiation failed");
    }
}

}  // namespace Engine
