#pragma once
// Rotations as unit quaternions, in the left-handed world with angles in degrees.
// Euler(x, y, z) turns about z first, then x, then y; a positive angle turns clockwise when
// looking along its axis, so Euler(0, 90, 0) takes forward to right.
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

struct Quaternion {
    // A default-constructed quaternion is all zeros, as an unset field of the original engine;
    // use Quaternion::identity for "no rotation".
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr float kEpsilon = 1e-6f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Degrees, each in [0, 360). Near the poles (x = +-90) z is 0 and y carries the whole turn.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees and unit axis; identity gives 0 about +x.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) { *this = LookRotation(view, up); }

    // "(0.00000, 0.00000, 0.00000, 1.00000)"
    std::string ToString() const;

    // Composition: (a * b) * v rotates by b first, then by a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(const Quaternion& q, const Vector3& v);
    // Equal when the dot product is within 1e-6 of 1, i.e. the same rotation up to rounding.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - kEpsilon; }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Identity when the quaternion has (nearly) no length.
    static Quaternion Normalize(const Quaternion& q);
    // The opposite rotation.
    static Quaternion Inverse(const Quaternion& q);
    // The angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Rotation by angleDeg about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The shortest rotation taking direction from to direction to; a half turn picks some
    // axis perpendicular to from. Identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation whose forward (+z) is forward and whose up is as close to upwards as it can be.
    // Identity for a zero forward; a forward parallel to upwards turns the shortest way from +z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    // Spherical interpolation along the shorter arc.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Component blend along the shorter arc, normalised; cheaper than Slerp, uneven in speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegreesDelta; a negative delta turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    static const Quaternion identity;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

namespace detail {
// The rotation taking +x, +y, +z to the given orthonormal right, up and forward.
Quaternion QuaternionFromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
}  // namespace detail

}  // namespace Engine
