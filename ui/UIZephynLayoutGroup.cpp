/*
 * Stacks child rectangles vertically and, in a second component, scales an object by another
 * rectangle's size. The group rebuilds its child list on each Update, so added, removed or
 * reordered children are picked up without any notification.
 */
#include "ui/UIZephynLayoutGroup.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIZephynLayoutGroup)
ZE_REGISTER(Zephyn::UI::UIScaleWithParent)

void UIZephynLayoutGroup::Start() {
    // This first list holds nested descendants too; the first Update replaces it with the direct
    // children.
    _childTransforms.clear();
    for (Engine::RectTransform* rect : GetComponentsInChildren<Engine::RectTransform>(true))
        if (rect->gameObject() != gameObject()) _childTransforms.emplace_back(rect);
}

void UIZephynLayoutGroup::Update() {
    _childTransforms.clear();
    for (Engine::RectTransform* rect : GetTopLevelChildren<Engine::RectTransform>()) _childTransforms.emplace_back(rect);
    float y = 0.0f;
    const size_t n = _childTransforms.size();
    for (size_t k = 0; k < n; ++k) {
        Engine::RectTransform* child = _childTransforms[reverseAlignment ? n - 1 - k : k].get();
        if (!child) continue;
        child->SetAnchoredPosition({child->anchoredPosition().x, y});
        // Anchored y grows upward, so the offset falls: heights 30 and 50 with spacing 10 put the
        // first three children at 0, -40 and -100.
        y -= child->sizeDelta().y + spacing;
    }
}

void UIScaleWithParent::LateUpdate() {
    const Engine::RectTransform* parent = parentTransform.get();
    if (!parent) return;
    const Engine::Vector2 size = parent->sizeDelta();
    transform()->SetLocalScale({size.x, size.y, size.y});
}

}  // namespace Zephyn::UI
