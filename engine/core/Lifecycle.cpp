/*
 * Drives components through their hooks, from Awake and OnEnable to OnDestroy, and frees dead
 * objects later. Enabling a behaviour puts it in a pending list and, if it has not started, a
 * start queue; RunStarts merges the pending ones into the sorted update list and calls Start,
 * after which RunUpdates and RunLateUpdates walk that list. Destroying runs the hooks at once and
 * marks the object dead, but its memory stays until FlushDestroyed or FreeNow. Hooks may call back
 * in here, so flags are set before a hook runs and tested again after it.
 */
#include "engine/core/internal/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/ObjectAssembly.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/internal/SceneRevision.h"

namespace Engine {
namespace {

struct UpdateLists {
    // Sorted by (execution order, creation); holes are nulls until the next merge.
    std::vector<Behaviour*> list;
    // Enabled since the last merge, in no sorted order. Kept apart so that enabling something
    // during an update pass does not move the list being walked.
    std::vector<Behaviour*> pending;
    // Set when a slot in list was nulled, so the next merge runs even with nothing pending.
    bool dirty = false;
    std::vector<Behaviour*> startQueue;
    // Roots of destroyed subtrees, dead but not yet freed. These are plain pointers, so whatever
    // frees an object early must remove it here first.
    std::vector<GameObject*> deadObjects;
    std::vector<Component*> deadComponents;
    struct Delayed {
        Ref<Object> target;
        double at;
    };
    std::vector<Delayed> delayed;
};

UpdateLists& L() {
    static UpdateLists l;
    return l;
}

// Keeps one failing hook from stopping the others: a std::exception is logged with the component
// as context and the caller goes on. Other thrown types pass through.
template <class F>
void Guarded(Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, c);
    }
}

// Lower execution order runs first and creation order breaks ties: (-10, 7) comes before (0, 3),
// which comes before (0, 5).
auto Key(const Behaviour* b) { return std::make_tuple(b->GetType().executionOrder, b->creationSerial()); }

}  // namespace

void Lifecycle::MergePending() {
    UpdateLists& l = L();
    if (l.pending.empty() && !l.dirty) return;
    // Holes must go before the merge, because Key dereferences each entry.
    std::erase(l.list, nullptr);
    std::vector<Behaviour*> add;
    for (Behaviour* b : l.pending)
        if (b) add.push_back(b);
    l.pending.clear();
    std::sort(add.begin(), add.end(), [](auto* a, auto* b) { return Key(a) < Key(b); });
    std::vector<Behaviour*> merged;
    merged.reserve(l.list.size() + add.size());
    // The surviving list is still sorted, so only the newcomers needed sorting and a linear merge
    // is enough.
    std::merge(l.list.begin(), l.list.end(), add.begin(), add.end(), std::back_inserter(merged),
               [](auto* a, auto* b) { return Key(a) < Key(b); });
    l.list.swap(merged);
    l.dirty = false;
    // Positions have shifted, and Disable uses _updateIndex to find its slot without a search.
    for (size_t i = 0; i < l.list.size(); ++i) l.list[i]->_updateIndex = static_cast<int>(i);
}

namespace {

template <class F>
void ForSubtree(GameObject* go, F&& f) {
    f(go);
    // Index loop: hooks may add children while we walk.
    for (size_t i = 0; i < go->children().size(); ++i) ForSubtree(go->children()[i].get(), f);
}

// The behaviour behind a component, or null; cheaper than a dynamic_cast on every (de)activation.
Behaviour* AsBehaviour(Component* c) { return c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }

}  // namespace

// Behaviours in the update list carry their index there; pending ones carry -2 - their pending index.
void Lifecycle::Enable(Component* c) {
    SceneRevision::BumpStructure();
    c->_enabledState = true;
    if (auto* b = AsBehaviour(c)) {
        UpdateLists& l = L();
        if (b->_updateIndex == -1) {
            // -1 means in neither list, so pending slots start at -2: slot 0 is stored as -2 and
            // slot 3 as -5, which Disable turns back with -2 - (-5) = 3.
            b->_updateIndex = -2 - static_cast<int>(l.pending.size());
            l.pending.push_back(b);
        }
        // Start runs once in a behaviour's life, so enabling it again after that does not queue
        // it.
        if (!b->_started && !b->_startQueued) {
            b->_startQueued = true;
            l.startQueue.push_back(b);
        }
    }
    Guarded(c, [&] { c->OnEnable(); });
}

// Undoes Enable by nulling slots instead of erasing them, which keeps the indexes of other
// behaviours valid and lets a running update loop carry on past the hole.
void Lifecycle::Disable(Component* c) {
    SceneRevision::BumpStructure();
    c->_enabledState = false;
    if (auto* b = AsBehaviour(c)) {
        UpdateLists& l = L();
        if (b->_updateIndex >= 0) {
            l.list[static_cast<size_t>(b->_updateIndex)] = nullptr;
            l.dirty = true;
        } else if (b->_updateIndex <= -2) {
            l.pending[static_cast<size_t>(-2 - b->_updateIndex)] = nullptr;
        }
        b->_updateIndex = -1;
        if (b->_startQueued) {
            b->_startQueued = false;
            std::replace(l.startQueue.begin(), l.startQueue.end(), b, static_cast<Behaviour*>(nullptr));
        }
    }
    Guarded(c, [&] { c->OnDisable(); });
}

void Lifecycle::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || !c->IsAlive()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        Guarded(c, [&] { c->Awake(); });
    }
    // Awake may have destroyed the component, deactivated its object or already enabled it, so
    // each condition is read afresh.
    if (c->IsAlive() && !c->_enabledState && c->enabledFlag() && go->activeInHierarchy()) Enable(c);
}

void Lifecycle::RefreshComponent(Component* c) {
    if (!c->IsAlive() || c->_destroying) return;
    GameObject* go = c->gameObject();
    bool shouldBeEnabled = c->enabledFlag() && go->activeInHierarchy();
    // A component that never woke, because its object was inactive until now, needs Awake before
    // OnEnable, so it takes the path of a new one.
    if (shouldBeEnabled && !c->_awoken) {
        ComponentAdded(c);
        return;
    }
    if (shouldBeEnabled && !c->_enabledState)
        Enable(c);
    else if (!shouldBeEnabled && c->_enabledState)
        Disable(c);
}

void Lifecycle::ActivateTree(GameObject* root) {
    ForSubtree(root, [](GameObject* go) {
        if (!go->IsAlive() || go->_destroying || !go->activeInHierarchy()) return;
        // Index loop, since a hook may add components and reallocate the vector; the component
        // itself stays put behind its unique_ptr.
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            // An earlier component's hook may have switched the object off, in which case the rest
            // are left alone.
            if (!go->activeInHierarchy()) return;
            if (!c->IsAlive() || c->_destroying) continue;
            if (!c->_awoken) {
                c->_awoken = true;
                Guarded(c, [&] { c->Awake(); });
            }
            if (c->IsAlive() && !c->_enabledState && c->enabledFlag() && go->activeInHierarchy()) Enable(c);
        }
    });
}

void Lifecycle::DeactivateTree(GameObject* root) {
    ForSubtree(root, [](GameObject* go) {
        if (!go->IsAlive()) return;
        // A hook may have activated this object again during the walk; it then keeps its state
        // unless it is being destroyed.
        if (go->activeInHierarchy() && !go->_destroying) return;
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (auto* b = AsBehaviour(c)) CoroutineRunner::StopAll(b);
            if (c->_enabledState) Disable(c);
        }
    });
}

// Works in full passes over the subtree: flag, disable, OnDestroy, mark dead. Flagging everything
// first makes activeInHierarchy false throughout and turns a repeated Destroy from a hook into a
// no-op. Marking dead comes last, so objects are still alive while the OnDestroy hooks run.
void Lifecycle::Destroy(GameObject* go) {
    if (!go || !go->IsAlive() || go->_destroying) return;
    ForSubtree(go, [](GameObject* g) {
        g->_destroying = true;
        for (auto& c : g->_components) c->_destroying = true;
    });
    DeactivateTree(go);
    ForSubtree(go, [](GameObject* g) {
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            // OnDestroy is paired with Awake: a component that never woke gets none, and one
            // destroyed earlier does not get a second.
            if (c->_awoken && !c->_destroyHookRan) {
                c->_destroyHookRan = true;
                Guarded(c, [&] { c->OnDestroy(); });
            }
        }
    });
    ForSubtree(go, [](GameObject* g) {
        for (auto& c : g->_components) c->MarkDead();
        g->MarkDead();
    });
    L().deadObjects.push_back(go);
}

void Lifecycle::Destroy(Component* c) {
    if (!c || !c->IsAlive() || c->_destroying) return;
    ZE_RETURN_IF(dynamic_cast<Transform*>(c), Error, LogTag{},
                 "Destroying the transform component is not permitted. Destroy the game object instead.", c);
    c->_destroying = true;
    if (auto* b = AsBehaviour(c)) CoroutineRunner::StopAll(b);
    if (c->_enabledState) Disable(c);
    if (c->_awoken && !c->_destroyHookRan) {
        c->_destroyHookRan = true;
        Guarded(c, [&] { c->OnDestroy(); });
    }
    c->MarkDead();
    L().deadComponents.push_back(c);
}

void Lifecycle::DestroyAfter(Object* o, float seconds) {
    if (!o || !o->IsAlive()) return;
    // The deadline is absolute: 2.5 seconds requested at time 10 falls due at the first step where
    // the time is 12.5 or more.
    L().delayed.push_back({Ref<Object>(o), Time::timeAsDouble() + seconds});
}

void Lifecycle::StepDelayedDestroys() {
    auto& d = L().delayed;
    if (d.empty()) return;
    // Due targets are collected first and destroyed after the erase, because an OnDestroy hook may
    // call DestroyAfter and grow the very vector being filtered.
    std::vector<Ref<Object>> due;
    std::erase_if(d, [&](const UpdateLists::Delayed& e) {
        if (!e.target) return true;
        if (Time::timeAsDouble() >= e.at) {
            due.push_back(e.target);
            return true;
        }
        return false;
    });
    for (auto& r : due) Object::Destroy(r.get());
}

namespace {
void Unlink(GameObject* go, std::unique_ptr<GameObject>& holder) {
    if (GameObject* p = go->parent())
        holder = ObjectAssembly::TakeChild(p, go);
    else if (SceneData* s = go->sceneData())
        holder = s->TakeRoot(go);
}
}  // namespace

void Lifecycle::FlushDestroyed() {
    UpdateLists& l = L();
    if (l.deadComponents.empty() && l.deadObjects.empty()) return;
    // Both queues are taken out before anything is freed, so a destructor that queues more work
    // adds to fresh lists, not the ones being walked.
    auto comps = std::move(l.deadComponents);
    auto objs = std::move(l.deadObjects);
    l.deadComponents.clear();
    l.deadObjects.clear();
    // Components whose object also died go with it.
    for (Component* c : comps) {
        GameObject* go = c->gameObject();
        if (go->_destroying) continue;
        auto& list = go->_components;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    // Only the topmost dead objects are unlinked; their subtrees are freed with them.
    std::vector<GameObject*> top;
    // Chosen before any object is freed, while parent pointers are still valid. If a child and
    // then its parent were destroyed, the child is skipped here and goes with the parent.
    for (GameObject* go : objs)
        if (!go->parent() || !go->parent()->_destroying) top.push_back(go);
    for (GameObject* go : top) {
        std::unique_ptr<GameObject> holder;
        Unlink(go, holder);
        holder.reset();
    }
}

void Lifecycle::FreeNow(GameObject* go) {
    std::erase(L().deadObjects, go);
    std::unique_ptr<GameObject> holder;
    Unlink(go, holder);
    // Children that died earlier this frame are freed with it; forget them.
    auto& dead = L().deadObjects;
    // Walks up from each queued object; reaching go means it lies in the subtree about to be
    // freed. This has to precede holder.reset(), as the walk reads those objects.
    std::erase_if(dead, [&](GameObject* d) {
        for (GameObject* p = d; p; p = p->parent())
            if (p == go) return true;
        return false;
    });
    std::erase_if(L().deadComponents, [&](Component* c) {
        for (GameObject* p = c->gameObject(); p; p = p->parent())
            if (p == go) return true;
        return false;
    });
    holder.reset();
}

void Lifecycle::RunStarts() {
    UpdateLists& l = L();
    MergePending();
    if (l.startQueue.empty()) return;
    // A Start hook may enable further behaviours; they join the emptied queue and wait for the
    // next call.
    auto queue = std::move(l.startQueue);
    l.startQueue.clear();
    std::erase(queue, nullptr);
    std::stable_sort(queue.begin(), queue.end(), [](auto* a, auto* b) { return Key(a) < Key(b); });
    for (Behaviour* b : queue) {
        b->_startQueued = false;
        // An earlier Start in this batch may have disabled or destroyed this one. A disabled one
        // is queued again when it is next enabled.
        if (!b->IsAlive() || b->_started || !b->_enabledState) continue;
        b->_started = true;
        Guarded(b, [&] { b->Start(); });
    }
}

void Lifecycle::RunUpdates() {
    auto& list = L().list;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Null is a behaviour disabled since the last merge. One that has not had its Start yet is
        // passed over.
        if (!b || !b->_started) continue;
        Guarded(b, [&] { b->Update(); });
    }
}

void Lifecycle::RunLateUpdates() {
    auto& list = L().list;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->_started) continue;
        Guarded(b, [&] { b->LateUpdate(); });
    }
}

void Lifecycle::RunApplicationQuit() {
    for (SceneData* s : Scenes::All()) {
        if (!s->isLoaded) continue;
        // Inactive objects are visited too; what counts is that the component is alive and has had
        // its Awake.
        for (size_t r = 0; r < s->roots.size(); ++r)
            ForSubtree(s->roots[r].get(), [](GameObject* go) {
                for (auto& c : go->_components)
                    if (c->IsAlive() && c->_awoken) Guarded(c.get(), [&] { c->OnApplicationQuit(); });
            });
    }
}

int Lifecycle::UpdateListSize() {
    int n = 0;
    for (auto* b : L().list) n += b != nullptr;
    for (auto* b : L().pending) n += b != nullptr;
    return n;
}

// Forgets queued work and the update list without running hooks or freeing objects, which belong
// to their scenes and parents.
void Lifecycle::Reset() {
    UpdateLists& l = L();
    l = UpdateLists{};
}

}  // namespace Engine
