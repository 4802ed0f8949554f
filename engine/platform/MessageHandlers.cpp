/*
 * Keeps one process-wide list that ties a component and a method name to a handler, and delivers
 * text messages through it. Register adds or replaces an entry; Deliver finds the object by name,
 * collects the matching handlers of its components, then runs them. Entries whose owner is gone
 * are swept out at the start or end of the other operations, not when the owner dies. The list has
 * no lock, so its users must stay on one thread.
 */
#include "engine/platform/MessageHandlers.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {
constexpr LogTag kSendMessage{"SendMessage"};

struct Entry {
    Ref<Component> owner;
    std::string method;
    MessageHandlers::Handler handler;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
void Prune() {
    std::erase_if(Entries(), [](const Entry& e) { return !e.owner; });
}
const int kResetHook = Runtime::AddResetHook([] { MessageHandlers::Clear(); });
}  // namespace

void MessageHandlers::Register(Component* owner, const std::string& methodName, Handler handler) {
    // An empty handler is ignored, so it does not remove an earlier one; Unregister does that.
    if (!owner || !handler) return;
    Prune();
    for (Entry& e : Entries())
        if (e.owner.get() == owner && e.method == methodName) {
            // Replacing in place keeps one entry per owner and name, so one message does not run
            // two handlers on the same component.
            e.handler = std::move(handler);
            return;
        }
    Entries().push_back({Ref<Component>(owner), methodName, std::move(handler)});
}

void MessageHandlers::Unregister(Component* owner, const std::string& methodName) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.owner.raw() == owner && e.method == methodName; });
    Prune();
}

void MessageHandlers::UnregisterAll(Component* owner) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.owner.raw() == owner; });
    Prune();
}

int MessageHandlers::Deliver(const std::string& objectName, const std::string& methodName, const std::string& text) {
    Prune();
    GameObject* target = GameObject::Find(objectName);
    ZE_RETURN_V_IF(!target, 0, Warning, kSendMessage, Format("object {0} not found", objectName));
    // Snapshot first: a handler may register, unregister or destroy.
    std::vector<std::pair<Ref<Component>, Handler>> calls;
    // Components form the outer loop, so handlers run in component order, whatever the order of
    // registration.
    for (const auto& component : target->components()) {
        if (!component->IsAlive()) continue;
        for (const Entry& e : Entries())
            if (e.owner.get() == component.get() && e.method == methodName) calls.emplace_back(e.owner, e.handler);
    }
    ZE_RETURN_V_IF(calls.empty(), 0, Warning, LogTag{},
                   Format("SendMessage {0} has no receiver on {1}", methodName, objectName));
    int ran = 0;
    for (auto& [owner, handler] : calls) {
        // An earlier handler may have destroyed this owner; it is then skipped and not counted. A
        // handler that was only unregistered meanwhile still runs from its copy.
        if (!owner) continue;
        // Counted before the call, so a handler that throws is included.
        ++ran;
        try {
            handler(text);
        } catch (const std::exception& e) {
            Debug::LogException(e, owner.get());
        }
    }
    return ran;
}

void MessageHandlers::Clear() { Entries().clear(); }

}  // namespace Engine
