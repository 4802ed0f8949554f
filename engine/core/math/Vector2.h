/*
 * Provides the two-float value type used for 2D arithmetic, with its operators and geometry
 * helpers defined inline. The compound operators do the component work, and most binary operators
 * call them on a copy of the left operand. Length-based helpers start from magnitude or
 * sqrMagnitude, using the squared form where a comparison can avoid the square root. Two small
 * thresholds decide when a vector is too short to normalise or to measure an angle from. The named
 * constants are declared in the struct and defined after it.
 */
#pragma once
// A 2D point or direction in single precision. Equality is approximate (squared distance
// below 1e-10) so values that went through a little arithmetic still compare equal.
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"

namespace Engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    // Below this length a vector has no usable direction.
    static constexpr float kEpsilon = 1e-5f;
    // Compared with a product of two lengths in Angle, so it is far smaller than kEpsilon: two
    // vectors of length 1e-8 give 1e-16 and count as having no angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Index 0 is x, 1 is y; anything else throws ArgumentOutOfRangeException.
    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    // Borrows the non-const overload for its range check. The cast is used for reading alone, and
    // returning by value keeps a writable reference from escaping a const vector.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Zero when shorter than kEpsilon.
    Vector2 normalized() const {
        // Works on a copy, so the cutoff stays in Normalize and this vector is left unchanged.
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        float mag = magnitude();
        // For (3, 4) the length is 5 and the result (0.6, 0.8). A NaN length fails this comparison
        // too, so it ends in the zero branch.
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
        } else {
            x = y = 0;
        }
    }

    // "(1.00, 2.00)"
    std::string ToString() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    // d is a copy, so v /= v.x divides y by the old x even though x has already changed. A zero d
    // gives infinities or NaN, not an exception.
    constexpr Vector2& operator/=(float d) {
        x /= d;
        y /= d;
        return *this;
    }

    // The left operand is taken by value; += changes that copy and the caller's vector is
    // untouched.
    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    // Component-wise, as the original engine defines Vector2 * Vector2.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Component-wise like the product above; a zero in b affects just its own axis.
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return a *= d; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return a *= d; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return a /= d; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        // Compares squares to avoid a root. The relation is not transitive: x values 0, 0.8e-5 and
        // 1.6e-5 match their neighbours, but the first and last differ.
        return dx * dx + dy * dy < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        // Each axis is chosen separately, so the result may equal neither input: (1, 5) and (3, 2)
        // give (1, 2).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // t outside 0..1 extrapolates: from (0, 0) to (2, 4) with t = 1.5 the result is (3, 6).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Moves at most maxDistanceDelta toward target without overshooting.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 to = target - current;
        float sqDist = to.sqrMagnitude();
        // The zero test prevents a division by zero below. The sign test matters because squaring
        // would hide a negative delta, which has to reach the last line and move away from target.
        // Returning target itself makes arrival exact.
        if (sqDist == 0 || (maxDistanceDelta >= 0 && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
        // From (0, 0) toward (3, 4) with delta 2: the distance is 5, so the step is (0.6, 0.8) * 2
        // = (1.2, 1.6).
        return current + to / std::sqrt(sqDist) * maxDistanceDelta;
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos would
        // return NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when to lies counter-clockwise of from (x toward y).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the 2D cross product: right to up gives 1 * 1 - 0 * 0 = 1, hence
        // +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqr = v.sqrMagnitude();
        // The root is taken just for vectors that are too long; (3, 4) limited to 2 becomes (1.2,
        // 1.6).
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }
    // The vector turned a quarter counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // normal must have unit length, as it is not normalised here. Direction (1, -1) on normal (0,
    // 1) gives f = 2 and the result (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    static float SqrDistance(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude(); }
    // See Mathf::SmoothDamp; the speed cap applies to the vector's length.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // Vector2 is still incomplete at this point, so these members can be declared but not given
    // constexpr values until the struct is closed.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;
};

// inline lets several source files include these definitions and share one object for each
// constant.
inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace Engine
