/*
 * Provides the four-float value type and its conversions to and from the smaller vectors. All four
 * components are treated alike: w takes part in length, dot product, equality and interpolation
 * just as x, y and z do. Equality, distance, interpolation and stepping are built from the
 * subtraction operator and sqrMagnitude or magnitude. Normalising sits in normalized(), which
 * Normalize() writes back into the object.
 */
#pragma once
// A four-component vector: homogeneous points, shader parameters, matrix columns.
// Converts implicitly to and from Vector3 (w = 0 / dropped) and Vector2.
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    // Serves both as the shortest length that can be normalised and, squared, as the tolerance of
    // operator==.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0), w(0) {}
    // With w = 0 a homogeneous transform treats the value as a direction and applies no
    // translation. For a point, pass w = 1 through the four-float constructor.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0), w(0) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Any
    // perspective divide has to be done before converting.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    // Index 0..3 is x, y, z, w; anything else throws ArgumentOutOfRangeException.
    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    // Reuses the checked non-const accessor; the value is copied out, so constness holds for
    // callers.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Zero when shorter than kEpsilon.
    Vector4 normalized() const {
        float mag = magnitude();
        // The length includes w, so a non-zero w shortens the resulting x, y and z: (3, 0, 0, 4)
        // becomes (0.6, 0, 0, 0.8).
        if (mag > kEpsilon) return {x / mag, y / mag, z / mag, w / mag};
        // Empty braces give zeros through the default member initialisers.
        return {};
    }
    void Normalize() { *this = normalized(); }

    // "(1.00, 2.00, 3.00, 4.00)"
    std::string ToString() const;

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    // d is a copy and keeps its value while the fields change, even when it was read from this
    // vector. Dividing by zero yields infinities or NaN.
    constexpr Vector4& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }

    // Taking a by value gives += a private copy to modify and return.
    friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
    friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return a *= d; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return a *= d; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return a /= d; }
    // w counts here, so (1, 2, 3, 0) and (1, 2, 3, 1) differ although both convert to the same
    // Vector3.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Picks per component, so the result can mix values from a and b.
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Extrapolates for t outside 0..1. From zero to (2, 4, 6, 8), t = 0.25 gives (0.5, 1, 1.5, 2).
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 to = target - current;
        float sqDist = to.sqrMagnitude();
        // Handles a zero distance before the division, and returns target exactly once it is
        // within reach. Negative deltas bypass the reach test and step away from target.
        if (sqDist == 0 || (maxDistanceDelta >= 0 && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
        // Dividing by the length first makes a unit direction, so the step is exactly as long as
        // the delta, up to rounding. Distance is measured across all four components.
        return current + to / std::sqrt(sqDist) * maxDistanceDelta;
    }
    // Zero when b is zero.
    static Vector4 Project(const Vector4& a, const Vector4& b) {
        float sqr = Dot(b, b);
        if (sqr < Mathf::Epsilon) return {};
        // The squared length in the divisor makes the result independent of the length of b:
        // projecting (2, 0, 0, 6) on (0, 0, 0, 3) gives 18 / 9 = 2 and (0, 0, 0, 6).
        return b * (Dot(a, b) / sqr);
    }

    // Values follow after the struct, once Vector4 is a complete type.
    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;
};

// inline gives the whole program one definition, however many files include the header.
inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace Engine
