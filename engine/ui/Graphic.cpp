/*
 * Answers what a UI element needs to know from the objects above it: its canvas, its final alpha
 * and whether a point hits it. The canvas is found by climbing the parents, while alpha and hits
 * combine the graphic's own fields with CanvasGroup and RectMask. No answer is stored in the
 * graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(Graphic)

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Color Graphic::drawColor() const {
    Color c = color;
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    if (!CanvasGroup::BlocksRaycasts(gameObject())) return false;
    RectTransform* rt = rectTransform();
    // The screen point is passed on unchanged as a world point, so the two spaces must coincide.
    return rt && rt->ContainsWorldPoint(screenPoint) && RectMask::PassesClip(gameObject(), screenPoint);
}

bool Graphic::SetAnimatedFloat(const std::string& property, float value) {
    static const char* const kChannels[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; ++i)
        if (property == kChannels[i]) {
            // kChannels must keep the order of Color's indices.
            color[i] = value;
            return true;
        }
    return false;
}

}  // namespace Engine
