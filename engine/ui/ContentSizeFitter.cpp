/*
 * Sets the rectangle's width and then its height from what PreferredSize measures on the same
 * object. Without a rectangle nothing happens, and an unconstrained axis is left alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(ContentSizeFitter)

float PreferredSize(const GameObject* object, int axis) {
    // Zero is the answer for an object with nothing to measure. Sizes are not added up: an image
    // 40 wide beside a layout group 100 wide gives 100.
    float size = 0.0f;
    for (const auto& c : object->components()) {
        if (!c->IsAlive()) continue;
        if (auto* g = ObjectCast<Graphic>(c.get()); g && g->enabled())
            size = std::max(size, axis == 0 ? g->preferredWidth() : g->preferredHeight());
        if (auto* l = ObjectCast<LayoutGroup>(c.get()); l && l->enabled())
            size = std::max(size, axis == 0 ? l->preferredWidth() : l->preferredHeight());
    }
    return size;
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    // Width first: a wrapped text's height depends on it.
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredSize(gameObject(), 0));
    else if (horizontalFit == FitMode::MinSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0.0f);
    // MinSize sets the axis to zero without asking the contents.
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredSize(gameObject(), 1));
    else if (verticalFit == FitMode::MinSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0.0f);
}

}  // namespace Engine
