#pragma once
// LineRenderer: a strip through a list of points, its width and colour running from start to end.
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
    ZE_OBJECT(LineRenderer, "Engine.LineRenderer", Renderer)

public:
    // Points in world space, or in the object's space when useWorldSpace is false.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("positions", positions);
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("widthMultiplier", widthMultiplier);
        v("startColor", startColor);
        v("endColor", endColor);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (logged) / read as zero.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    // Width and colour at t in 0..1 along the line (linear from start to end).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    Bounds localBounds() const override;
};

}  // namespace Engine
