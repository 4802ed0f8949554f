#include "engine/core/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"

namespace Engine {
namespace {

// Wraps degrees into [0, 360) in double, then makes sure the float result cannot round up to 360.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f + 0.0f;  // no negative zero
}

constexpr double kRad2DegD = 57.295779513082320876798;

}  // namespace

namespace detail {

Quaternion QuaternionFromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Columns of the rotation matrix are the images of +x, +y and +z.
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Take the largest of w, x, y, z as the pivot so the division stays well conditioned.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    double len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(len > 0)) return Quaternion::identity;
    return {static_cast<float>(qx / len), static_cast<float>(qy / len), static_cast<float>(qz / len),
            static_cast<float>(qw / len)};
}

}  // namespace detail

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + w t + q.xyz x t with t = 2 q.xyz x v: the sandwich product without building q v q*.
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float sqr = Dot(q, q);
    if (sqr == 0) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Half-angle from atan2 of the relative rotation: exact down to tiny angles, where acos of
    // the dot product would lose everything below a few hundredths of a degree.
    Quaternion r = Inverse(Normalize(a)) * Normalize(b);
    double s = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    double angle = 2.0 * std::atan2(s, std::fabs(double(r.w))) * kRad2DegD;
    return static_cast<float>(angle);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity;
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    double w = std::clamp(double(q.w), -1.0, 1.0);
    angleDeg = static_cast<float>(2.0 * std::acos(w) * kRad2DegD);
    double s = std::sqrt(1.0 - w * w);
    if (s < 1e-6) {
        axis = Vector3::right;
    } else {
        axis = Vector3{static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
    }
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * (Mathf::PI / 180.0) * 0.5, hy = y * (Mathf::PI / 180.0) * 0.5, hz = z * (Mathf::PI / 180.0) * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded: z is applied first, y last.
    double qw = cy * cx * cz + sy * sx * sz;
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion n = normalized();
    double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
    double m12 = 2.0 * (qy * qz - qw * qx);  // -sin(x)
    double m10 = 2.0 * (qx * qy + qw * qz);  // cos(x) sin(z)
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(x) cos(z)
    double m02 = 2.0 * (qx * qz + qw * qy);  // cos(x) sin(y)
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(x) cos(y)
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex, ey, ez;
    if (cosX > 1e-5) {
        ex = std::atan2(-m12, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down y and z turn about the same axis: give it all to y.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        ex = m12 < 0 ? 1.5707963267948966 : -1.5707963267948966;
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2DegD), WrapDegrees(ey * kRad2DegD), WrapDegrees(ez * kRad2DegD)};
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity;
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.magnitude() < 1e-5f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return detail::QuaternionFromBasis(r, u, f);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion q0 = Normalize(a), q1 = Normalize(b);
    double d = Dot(q0, q1);
    if (d < 0) {
        q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
        d = -d;
    }
    double w0, w1;
    if (d > 0.9999) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        w0 = 1.0 - t;
        w1 = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double s = std::sin(theta);
        w0 = std::sin((1.0 - t) * theta) / s;
        w1 = std::sin(t * theta) / s;
    }
    return Normalize({static_cast<float>(w0 * q0.x + w1 * q1.x), static_cast<float>(w0 * q0.y + w1 * q1.y),
                      static_cast<float>(w0 * q0.z + w1 * q1.z), static_cast<float>(w0 * q0.w + w1 * q1.w)});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    float u = 1.0f - t, v = t * sign;
    return Normalize({u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z, u * a.w + v * b.w});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
    // Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
    std::string out("(");
    for (float part : {x, y, z, w}) {
        if (out.size() > 1) out.append(", ");
        out.append(ToStringFixed(part, 5));
    }
    out.push_back(')');
    return out;
}

}  // namespace Engine
