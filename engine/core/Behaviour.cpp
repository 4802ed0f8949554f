/*
 * Gives behaviours their creation serial and enabled switch, and passes coroutine calls to the
 * shared runner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/SceneRevision.h"

namespace Engine {
namespace {
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Behaviour::Behaviour() : _creationSerial(NextSerial()) {}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    SceneRevision::BumpStructure();
    _enabled = enabled;
    // Runs after the flag has changed; without a game object only the flag is kept.
    if (_gameObject) Lifecycle::RefreshComponent(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    // Checks the object's activity, not the enabled flag. On refusal the routine's destructor
    // frees its unstarted frame.
    if (!IsAlive() || !_gameObject || !_gameObject->activeInHierarchy()) return {};
    return CoroutineRunner::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const CoroutineHandle& handle) { CoroutineRunner::Stop(handle); }
void Behaviour::StopAllCoroutines() { CoroutineRunner::StopAll(this); }

}  // namespace Engine
