#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {
struct EventState {
    std::vector<Ref<EventSystem>> enabled;
    std::vector<UIRaycaster*> raycasters;
};
EventState& E() {
    static EventState e;
    return e;
}
const bool registered = [] {
    Runtime::AddResetHook([] { E().enabled.clear(); });
    return true;
}();
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = E().enabled;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (EventSystem* e = it->get()) return e;
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    auto raycasters = E().raycasters;
    for (UIRaycaster* r : raycasters) r->Raycast(pointer, results);
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    PointerEventData pointer;
    pointer.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(pointer, results);
    return results;
}

void EventSystem::RegisterRaycaster(UIRaycaster* raycaster) {
    if (raycaster && std::find(E().raycasters.begin(), E().raycasters.end(), raycaster) == E().raycasters.end())
        E().raycasters.push_back(raycaster);
}

void EventSystem::UnregisterRaycaster(UIRaycaster* raycaster) { std::erase(E().raycasters, raycaster); }

void EventSystem::OnEnable() {
    std::erase_if(E().enabled, [this](const Ref<EventSystem>& r) { return r.raw() == this || !r; });
    E().enabled.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(E().enabled, [this](const Ref<EventSystem>& r) { return r.raw() == this || !r; });
}

}  // namespace Engine

ZE_REGISTER(Engine::EventSystem)
