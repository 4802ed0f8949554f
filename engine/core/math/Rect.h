#pragma once
// An axis-aligned 2D rectangle from a corner (x, y) and a size. Screen and viewport rectangles
// have their origin at the bottom-left. Edge setters move one edge and keep the opposite one.
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // xMin is x and xMax is x + width, also for a negative width (which then contains nothing).
    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    void SetXMin(float value) {
        float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    void SetXMax(float value) { width = value - x; }
    void SetYMin(float value) {
        float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    void SetYMax(float value) { height = value - y; }

    constexpr Vector2 position() const { return {x, y}; }
    void SetPosition(const Vector2& value) {
        x = value.x;
        y = value.y;
    }
    constexpr Vector2 size() const { return {width, height}; }
    void SetSize(const Vector2& value) {
        width = value.x;
        height = value.y;
    }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle so its centre is value; the size stays.
    void SetCenter(const Vector2& value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    void SetMin(const Vector2& value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetMax(const Vector2& value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    // Min edges inclusive, max edges exclusive, so tiled rectangles never share a point.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // z is ignored.
    constexpr bool Contains(const Vector3& point) const { return Contains(Vector2{point.x, point.y}); }
    // True when the interiors overlap; touching edges do not count.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    // The point at normalised coordinates (0..1 across, clamped) inside the rectangle.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
        return {Mathf::LerpUnclamped(rect.x, rect.x + rect.width, Mathf::Clamp01(normalized.x)),
                Mathf::LerpUnclamped(rect.y, rect.y + rect.height, Mathf::Clamp01(normalized.y))};
    }
    // Normalised coordinates of a point, clamped to 0..1.
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.x, rect.x + rect.width, point.x),
                Mathf::InverseLerp(rect.y, rect.y + rect.height, point.y)};
    }

    // "(x:0.00, y:0.00, width:1.00, height:1.00)"
    std::string ToString() const;

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    static const Rect zero;
};

inline constexpr Rect Rect::zero{0, 0, 0, 0};

}  // namespace Engine
