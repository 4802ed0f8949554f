#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace detail {
namespace {
struct HandleTable {
    std::vector<uint32_t> serials{0};
    std::vector<uint32_t> freeSlots;
};
HandleTable& Table() {
    static HandleTable t;
    return t;
}
}  // namespace

uint32_t AllocateHandle(uint32_t& serialOut) {
    HandleTable& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.serials.size());
        t.serials.push_back(0);
    }
    // Odd serials are live; releasing makes the serial even, so stale handles never match.
    serialOut = ++t.serials[slot];
    return slot;
}

void ReleaseHandle(uint32_t slot) {
    HandleTable& t = Table();
    if (slot == 0 || slot >= t.serials.size()) return;
    ++t.serials[slot];
    t.freeSlots.push_back(slot);
}

bool HandleIsLive(uint32_t slot, uint32_t serial) {
    const HandleTable& t = Table();
    return slot != 0 && slot < t.serials.size() && t.serials[slot] == serial;
}
}  // namespace detail

namespace {
int NextInstanceId() {
    static int next = 0;
    // Negative like the original engine's run-time objects; only uniqueness matters.
    return --next;
}
}  // namespace

Object::Object() : _instanceId(NextInstanceId()) { _handleSlot = detail::AllocateHandle(_handleSerial); }
Object::Object(std::string name) : Object() { _name = std::move(name); }

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    if (!_alive) return;
    _alive = false;
    detail::ReleaseHandle(_handleSlot);
}

void Object::OnDestroyRequested() { MarkDead(); }

std::string Object::ToString() const { return name() + " (" + GetType().ShortName().data() + ")"; }

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Lifecycle::Destroy(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Lifecycle::Destroy(c);
    } else {
        object->OnDestroyRequested();
    }
}

void Object::Destroy(Object* object, float t) {
    if (t <= 0.0f) {
        Destroy(object);
        return;
    }
    Lifecycle::DestroyAfter(object, t);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->IsAlive()) Lifecycle::Destroy(go);
        Lifecycle::FreeNow(go);
    } else {
        Destroy(object);
        Lifecycle::FlushDestroyed();
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go || !go->IsAlive()) return;
    // Only roots move; a child goes with its root, as the original engine does.
    while (go->parent()) go = go->parent();
    SceneData* from = go->sceneData();
    SceneData* to = Scenes::Persistent();
    if (!from || from == to) return;
    auto holder = from->TakeRoot(go);
    if (holder) to->AddRoot(std::move(holder));
}

}  // namespace Engine
