#pragma once
// An axis-aligned box stored as centre and half-size (extents). Contains and Intersects count the
// faces as inside.
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the full edge lengths.
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    void SetSize(const Vector3& value) { extents = value * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    void SetMin(const Vector3& value) { SetMinMax(value, max()); }
    constexpr Vector3 max() const { return center + extents; }
    void SetMax(const Vector3& value) { SetMinMax(min(), value); }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    bool Contains(const Vector3& point) const {
        Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    bool Intersects(const Bounds& other) const {
        Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    // Grows the box to include point.
    void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // Grows the full size by amount on every axis (the extents by half of it).
    void Expand(float amount) {
        amount *= 0.5f;
        extents += Vector3{amount, amount, amount};
    }
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }
    // The point of the box nearest to point; point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const {
        Vector3 lo = min(), hi = max();
        return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
    }
    // Squared distance from point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

    // "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)"
    std::string ToString() const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace Engine
