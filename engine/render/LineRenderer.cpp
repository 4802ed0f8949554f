/*
 * Edits and samples a strip of points and works out the box that encloses it. The setters change
 * only the points; width and colour are computed on demand from the start and end values, so there
 * is no cached result to refresh.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"

namespace Engine {

ZE_REGISTER(LineRenderer)

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    ZE_RETURN_IF(index < 0 || index >= positionCount(), Error, LogTag{},
                 Format("LineRenderer.SetPosition index out of bounds: {0} (positionCount {1})", index, positionCount()),
                 this);
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return positions[static_cast<size_t>(index)];
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

Bounds LineRenderer::localBounds() const {
    if (positions.empty()) return Bounds();
    // Points in world space are brought into the object's space so that bounds() maps them back.
    auto local = [&](const Vector3& p) { return useWorldSpace ? transform()->InverseTransformPoint(p) : p; };
    // Starting from the first point with zero size keeps the object's origin out of the box unless
    // the points reach it.
    Bounds b(local(positions[0]), Vector3::zero);
    for (const Vector3& p : positions) b.Encapsulate(local(p));
    // The wider end pads the whole box: widths 0.1 and 0.3 with multiplier 2 give w = 0.6.
    float w = std::max(startWidth, endWidth) * widthMultiplier;
    b.Expand(w);
    return b;
}

}  // namespace Engine
