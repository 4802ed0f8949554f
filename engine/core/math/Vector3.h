/*
 * Provides the three-float value type for positions and directions, along with conversions to and
 * from Vector2 and the usual vector geometry. Arithmetic goes through the compound operators,
 * while the static Normalize carries the logic behind both normalising members. Dot and Cross are
 * the base for the angle, projection and reflection helpers; SignedAngle adds a direction to
 * Angle, and ProjectOnPlane subtracts what Project returns. Cutoffs for very short vectors turn
 * undefined directions into zero results.
 */
#pragma once
// A 3D point or direction in the left-handed world: +x right, +y up, +z forward.
// Equality is approximate (squared distance below 1e-10).
#include <cmath>
#include <concepts>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    // Below this length a vector has no usable direction.
    static constexpr float kEpsilon = 1e-5f;
    // Bounds the product of two lengths in Angle, not a single length, which is why it is much
    // smaller than kEpsilon.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    // A Vector2 widens with z = 0, and a Vector3 narrows to a Vector2 by dropping z. The
    // template takes exactly a Vector2, so Vector3(someVector4) is not ambiguous.
    template <std::same_as<Vector2> V>
    constexpr Vector3(const V& v) : x(v.x), y(v.y), z(0) {}
    // Implicit, so a Vector3 can be passed wherever a Vector2 is expected, and z is lost without a
    // cast to show it.
    constexpr operator Vector2() const { return {x, y}; }

    // Index 0..2 is x, y, z; anything else throws ArgumentOutOfRangeException.
    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    // Shares the range check of the non-const overload. It returns a copy, so the cast gives
    // callers no way to write to a const vector.
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Zero when shorter than kEpsilon.
    Vector3 normalized() const { return Normalize(*this); }
    // Changes this vector in place, whereas normalized() returns a new one. The static overload
    // finishes computing its result before the assignment overwrites the fields.
    void Normalize() { *this = Normalize(*this); }
    static Vector3 Normalize(const Vector3& v) {
        float mag = v.magnitude();
        // The length is read once before any division, so all three components are scaled by the
        // same value. A NaN length fails the test and gives the zero vector.
        if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag};
        return {0, 0, 0};
    }

    // "(1.00, 2.00, 3.00)"
    std::string ToString() const;

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    // d is passed by value, so dividing by one of the vector's own components uses its old value
    // throughout. Zero gives infinities or NaN.
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    // a is a copy, so += can modify it without touching the caller's operand.
    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return a *= d; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return a *= d; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return a /= d; }
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Strictly less than 1e-10: a difference of 3e-6 on each axis sums to 2.7e-11 and counts
        // as equal, while 1e-5 on one axis is at the limit. Closeness does not chain, so a == b
        // and b == c do not imply a == c.
        return dx * dx + dy * dy + dz * dz < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in this left-handed world Cross(up, forward) is right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Operand order matters, as swapping a and b negates the result: Cross(right, up) is (0,
        // 0, 1), forward, and Cross(up, right) is back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // Skips the root; compare it with a squared radius, not with a plain distance.
    static float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // The one-argument overload multiplies this vector in place; the static one above leaves its
    // inputs alone.
    void Scale(const Vector3& s) { *this = Scale(*this, s); }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // t is used as given, so values below 0 or above 1 continue the line past a or b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Moves at most maxDistanceDelta toward target without overshooting.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 to = target - current;
        float sqDist = to.sqrMagnitude();
        // A coincident target returns early because the division below needs a non-zero distance.
        // A negative delta skips the arrival test, since its square would look like a positive
        // reach.
        if (sqDist == 0 || (maxDistanceDelta >= 0 && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
        // From the origin toward (0, 0, 10), a delta of 3 gives (0, 0, 3) and a delta of -3 gives
        // (0, 0, -3).
        return current + to / std::sqrt(sqDist) * maxDistanceDelta;
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0;
        // Keeps rounding error from taking the cosine outside the domain of acos, which would give
        // NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive when the turn from -> to is clockwise looking along axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Only the sign of the triple product is used, so axis need not be unit length. For
        // forward to right about up, Cross gives (0, 1, 0), the dot is 1 and the result is +90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sqr = v.sqrMagnitude();
        // Compares squared lengths first, so a vector within the limit is returned unchanged and
        // without a root.
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }
    // Zero when onNormal is zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sqr = Dot(onNormal, onNormal);
        if (sqr < Mathf::Epsilon) return {0, 0, 0};
        // Dividing by the squared length means onNormal need not be normalised: (2, 3, 0) on (0,
        // 2, 0) gives 6 / 4 = 1.5 and the result (0, 3, 0).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // Removes the part along the normal: (2, 3, 0) with normal (0, 2, 0) leaves (2, 0, 0). A
        // zero normal leaves v as it was, because Project then returns zero.
        return v - Project(v, planeNormal);
    }
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // Assumes a unit normal. Unlike Project, nothing here divides by its length, so a longer
        // normal would distort the result.
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // See Mathf::SmoothDamp; the speed cap applies to the vector's length.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // Declared without values because a struct cannot hold constexpr members of its own unfinished
    // type; the definitions follow below.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;
};

// These are inline so that the header can be included in many source files without duplicate
// definitions.
inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace Engine
