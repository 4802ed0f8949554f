/*
 * Places child rectangles one after another along an axis and measures the room they need.
 * SetLayout and both preferred sizes use the same child list and the same size rule, so measuring
 * agrees with placing. The axis() override picks the direction in which sizes add up; across it
 * the largest child counts.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(LayoutGroup)
ZE_REGISTER(VerticalLayoutGroup)
ZE_REGISTER(HorizontalLayoutGroup)

namespace {
std::vector<RectTransform*> LaidOutChildren(const Transform* t) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* g = t->GetChild(i)->gameObject();
        // Tests the child's own active flag, so a group under an inactive parent still measures
        // its children.
        if (g->activeSelf() && !LayoutElement::IgnoresLayout(g))
            if (RectTransform* rt = RectTransform::Of(g)) out.push_back(rt);
    }
    return out;
}

float ChildSize(const RectTransform* rt, int axis, bool controlled) {
    if (controlled) return PreferredSize(rt->gameObject(), axis);
    Rect r = rt->rect();
    return axis == 0 ? r.width : r.height;
}
}  // namespace

float LayoutGroup::preferredWidth() const {
    auto children = LaidOutChildren(transform());
    float w = 0.0f;
    for (RectTransform* c : children) {
        float s = ChildSize(c, 0, childControlWidth);
        w = axis() == 0 ? w + s : std::max(w, s);
    }
    // Gaps lie only between children: three of width 50 with spacing 10 and padding 5 on both
    // sides give 150 + 20 + 10 = 180.
    if (axis() == 0 && children.size() > 1) w += spacing * static_cast<float>(children.size() - 1);
    return w + static_cast<float>(padding.left + padding.right);
}

float LayoutGroup::preferredHeight() const {
    auto children = LaidOutChildren(transform());
    float h = 0.0f;
    for (RectTransform* c : children) {
        float s = ChildSize(c, 1, childControlHeight);
        h = axis() == 1 ? h + s : std::max(h, s);
    }
    if (axis() == 1 && children.size() > 1) h += spacing * static_cast<float>(children.size() - 1);
    return h + static_cast<float>(padding.top + padding.bottom);
}

void LayoutGroup::SetLayout() {
    float along = axis() == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    for (RectTransform* c : LaidOutChildren(transform())) {
        float w = ChildSize(c, 0, childControlWidth);
        float h = ChildSize(c, 1, childControlHeight);
        // Both anchors sit at the parent's top-left corner, so the size delta is the full size and
        // positions further down have a negative y.
        c->SetAnchorMin(Vector2(0.0f, 1.0f));
        c->SetAnchorMax(Vector2(0.0f, 1.0f));
        c->SetSizeDelta(Vector2(w, h));
        Vector2 pivot = c->pivot();
        float x = axis() == 0 ? along : static_cast<float>(padding.left);
        float y = axis() == 1 ? along : static_cast<float>(padding.top);
        // The position is that of the pivot. In a column with left padding 8 and along at 10, a
        // 100 by 40 child with a centred pivot goes to x = 8 + 50 = 58, y = -10 - 20 = -30.
        c->SetAnchoredPosition(Vector2(x + w * pivot.x, -y - h * (1.0f - pivot.y)));
        along += (axis() == 0 ? w : h) + spacing;
    }
}

}  // namespace Engine
