/*
 * Combines the enabled groups found on the way up from an object: alphas multiply, while a single
 * false switches interaction or raycasts off. ForGroups does the walk for all three queries.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

ZE_REGISTER(CanvasGroup)

namespace {
// Visits the enabled groups from the object upwards; stops after a group that ignores its parents
// or when visit returns false.
template <class F>
void ForGroups(const GameObject* object, F&& visit) {
    for (const GameObject* g = object; g; g = g->parent()) {
        bool stop = false;
        for (const auto& c : g->components()) {
            auto* group = ObjectCast<CanvasGroup>(c.get());
            if (!group || !group->enabled() || !group->IsAlive()) continue;
            if (!visit(*group)) return;
            // Noted rather than acted on at once, so the remaining groups on this same object
            // still count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* object) {
    bool on = true;
    // The assignment doubles as the visitor's answer: the first false ends the walk and stays as
    // the result.
    ForGroups(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool on = true;
    ForGroups(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace Engine
