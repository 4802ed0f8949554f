/*
 * Lends ring dots to callers that reach it through one shared instance, set in Awake. GetDot
 * searches the list for a dot that is not in use and appends a new one when the search fails.
 * ReleaseDot clears the flag this search reads, so a dot becomes available again without the list
 * changing.
 */
#include "world/PlanetOrbitDotPool.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetOrbitDotPool)

namespace {
Engine::Ref<PlanetOrbitDotPool> s_instance;
}  // namespace

PlanetOrbitDotPool* PlanetOrbitDotPool::Instance() { return s_instance.get(); }

void PlanetOrbitDotPool::Awake() { s_instance = this; }

void PlanetOrbitDotPool::OnDestroy() {
    // If another pool has registered itself since, its registration must survive the end of this
    // one.
    if (s_instance.raw() == this) s_instance.Reset();
}

OrbitDot* PlanetOrbitDotPool::CreateNewDot() {
    OrbitDot* dot = nullptr;
    if (OrbitDot* source = dotTemplate.get()) {
        dot = Engine::Instantiate(source, transform());
    } else {
        Engine::GameObject* go = Engine::GameObject::Create("OrbitDot", transform());
        dot = go->AddComponent<OrbitDot>();
    }
    dot->SetIsInUse(false);
    dot->gameObject()->SetActive(false);
    return dot;
}

OrbitDot* PlanetOrbitDotPool::GetDot(Engine::GameObject* parent) {
    const size_t count = orbitDots.size();
    OrbitDot* found = nullptr;
    size_t index = 0;
    for (size_t step = 0; step < count && !found; ++step) {
        // With 4 dots and a start of 3 the search visits 3, 0, 1, 2. An empty list never enters
        // the loop, so there is no modulo by zero.
        index = (_nextAvailableDot + step) % count;
        OrbitDot* dot = orbitDots[index].get();
        if (dot && !dot->IsInUse()) found = dot;
    }
    if (!found) {
        Engine::Debug::Log("No available orbit dots, adding a new one");
        found = CreateNewDot();
        orbitDots.emplace_back(found);
        index = orbitDots.size() - 1;
    }
    found->transform()->SetParent(parent ? parent->transform() : nullptr, false);
    found->SetIsInUse(true);
    found->gameObject()->SetActive(true);
    // May equal the list's size; the next search wraps it.
    _nextAvailableDot = index + 1;
    return found;
}

void PlanetOrbitDotPool::ReleaseDot(OrbitDot* dot) {
    if (!dot) return;
    dot->transform()->SetParent(transform(), false);
    dot->SetIsInUse(false);
    dot->gameObject()->SetActive(false);
}

void PlanetOrbitDotPool::DebugCreateDots() {
    for (int i = 0; i < 500; ++i) orbitDots.emplace_back(CreateNewDot());
}

}  // namespace Zephyn
