/*
 * Computes the screen area that masks leave visible and tests points against it. screenRect gives
 * one mask's bounds after padding, ClipRectFor climbs from the object's parent and intersects
 * those of the active masks, and PassesClip checks a point against the result.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <array>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(RectMask)

Rect RectMask::screenRect() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return Rect::zero;
    const Rect bounds = rt->worldRect();
    float xmin = bounds.xMin(), xmax = bounds.xMax(), ymin = bounds.yMin(), ymax = bounds.yMax();
    // Padding is in the mask's units: scale it by how many pixels one unit spans on each axis.
    const Rect local = rt->rect();
    // A rectangle 100 units wide that spans 200 pixels gives sx = 2, so a left padding of 5 moves
    // xmin by 10 pixels. A zero size uses 1 to avoid dividing by zero.
    const float sx = local.width != 0 ? (xmax - xmin) / std::abs(local.width) : 1.0f;
    const float sy = local.height != 0 ? (ymax - ymin) / std::abs(local.height) : 1.0f;
    xmin += padding.x * sx;
    ymin += padding.y * sy;
    xmax -= padding.z * sx;
    ymax -= padding.w * sy;
    if (xmax <= xmin || ymax <= ymin) return Rect(xmin, ymin, 0, 0);
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

bool RectMask::ClipRectFor(const GameObject* object, Rect& out) {
    if (!object) return false;
    bool clipped = false;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (const GameObject* g = object->parent(); g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* mask = ObjectCast<RectMask>(c.get());
            if (!mask || !mask->IsAlive() || !mask->isActiveAndEnabled()) continue;
            const Rect r = mask->screenRect();
            // The first mask sets the bounds and later ones can only shrink them: x from 0 to 100
            // met by 60 to 150 leaves 60 to 100.
            if (!clipped) {
                xmin = r.xMin(), ymin = r.yMin(), xmax = r.xMax(), ymax = r.yMax();
                clipped = true;
            } else {
                xmin = std::max(xmin, r.xMin());
                ymin = std::max(ymin, r.yMin());
                xmax = std::min(xmax, r.xMax());
                ymax = std::min(ymax, r.yMax());
            }
        }
    }
    if (!clipped) return false;
    out = xmax > xmin && ymax > ymin ? Rect::MinMaxRect(xmin, ymin, xmax, ymax) : Rect(xmin, ymin, 0, 0);
    return true;
}

bool RectMask::PassesClip(const GameObject* object, const Vector2& screenPoint) {
    Rect clip;
    // Having no mask lets every point through, which is why ClipRectFor reports that case
    // separately from an empty area.
    if (!ClipRectFor(object, clip)) return true;
    return clip.Contains(screenPoint);
}

}  // namespace Engine
