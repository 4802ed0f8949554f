#include "engine/core/Object.h"

#include <vector>

#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/SceneRevision.h"

namespace Engine {
namespace detail {
namespace {
struct HandleTable {
    std::vector<uint32_t> serials{0};
    std::vector<uint32_t> freeSlots;
};
// Never destroyed: objects still alive when the process exits (an exit from inside a library, a
// test ending early) are destroyed with the scenes' static registry and release their slots here.
HandleTable& Table() {
    static HandleTable* t = new HandleTable;
    return *t;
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
    SceneRevision::BumpStructure();
    _alive = false;
    detail::ReleaseHandle(_handleSlot);
}

void Object::OnDestroyRequested() { MarkDead(); }

void Object::OnDestroyImmediateRequested() {
    if (IsAlive()) OnDestroyRequested();
    Lifecycle::FlushDestroyed();
}

std::string Object::ToString() const { return name() + " (" + GetType().ShortName().data() + ")"; }

void Object::Destroy(Object* object) {
    if (object && object->IsAlive()) object->OnDestroyRequested();
}

void Object::Destroy(Object* object, float t) {
    if (t <= 0.0f) {
        Destroy(object);
        return;
    }
    Lifecycle::DestroyAfter(object, t);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->OnDestroyImmediateRequested();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object) object->OnMoveToPersistentScene();
}

}  // namespace Engine
