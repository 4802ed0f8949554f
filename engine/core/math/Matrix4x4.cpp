/*
 * Implements element access, point and direction transforms, decomposition, inversion and the
 * factory functions for the 4x4 matrix. Row, column and index access goes through one
 * bounds-checked table of member pointers, while the transforms and builders name the fields
 * directly. TRS builds on Rotate, and LookAt on TRS; rotation() and lossyScale() take such a
 * matrix apart again and must agree on where a mirror's sign goes. Default construction gives all
 * zeros, so each builder writes just its non-zero entries, including m33 where it needs a 1.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

// Column-major order of the fields, so indexing never walks across members by pointer.
constexpr float Matrix4x4::* kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

Vector3 Column3(const Matrix4x4& m, int c) { return Vector3(m.GetColumn(c)); }

// Determinant of the upper-left 3x3, expanded along the first row. The callers use just its sign:
// negative means an odd number of axes is flipped. Working in double keeps that sign for tiny
// scales whose triple product would underflow a float.
double Determinant3(const Matrix4x4& m) {
    return double(m.m00) * (double(m.m11) * m.m22 - double(m.m12) * m.m21) -
           double(m.m01) * (double(m.m10) * m.m22 - double(m.m12) * m.m20) +
           double(m.m02) * (double(m.m10) * m.m21 - double(m.m11) * m.m20);
}

}  // namespace

// Row and column are checked separately because the combined index could still be in range: row 4,
// column 0 would otherwise reach index 4, which is m01.
float& Matrix4x4::operator()(int row, int column) {
    if (row < 0 || row > 3) throw ArgumentOutOfRangeException("row");
    if (column < 0 || column > 3) throw ArgumentOutOfRangeException("column");
    return this->*kFields[row + column * 4];
}

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index > 15) throw ArgumentOutOfRangeException("index");
    return this->*kFields[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    if (index < 0 || index > 3) throw ArgumentOutOfRangeException("index");
    return {(*this)[index * 4], (*this)[index * 4 + 1], (*this)[index * 4 + 2], (*this)[index * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    if (index < 0 || index > 3) throw ArgumentOutOfRangeException("index");
    return {(*this)[index], (*this)[index + 4], (*this)[index + 8], (*this)[index + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    if (index < 0 || index > 3) throw ArgumentOutOfRangeException("index");
    for (int r = 0; r < 4; ++r) (*this)[index * 4 + r] = column[r];
}

// The check comes before the first write. Without it, index 4 would overwrite m01, m02 and m03
// before element 16 threw.
void Matrix4x4::SetRow(int index, const Vector4& row) {
    if (index < 0 || index > 3) throw ArgumentOutOfRangeException("index");
    for (int c = 0; c < 4; ++c) (*this)[index + c * 4] = row[c];
}

// With a Perspective matrix w is -z, so a point at z = -5 is divided by 5. A point in the camera
// plane has w = 0 and comes out with infinite or NaN components.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Scale still applies, so a unit direction may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// A zero-length column leaves no direction to recover, so the whole result falls back to identity
// before anything is divided. For Scale(2, -3, 4) the x column is divided by -2, which gives a
// half turn about z; together with lossyScale's (-2, 3, 4) that rebuilds the same matrix.
Quaternion Matrix4x4::rotation() const {
    Vector3 c0 = Column3(*this, 0), c1 = Column3(*this, 1), c2 = Column3(*this, 2);
    float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
    if (l0 == 0 || l1 == 0 || l2 == 0) return Quaternion::identity;
    if (Determinant3(*this) < 0) l0 = -l0;  // a mirror is carried by the scale, not the rotation
    return detail::QuaternionFromBasis(c0 / l0, c1 / l1, c2 / l2);
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 s{Column3(*this, 0).magnitude(), Column3(*this, 1).magnitude(), Column3(*this, 2).magnitude()};
    // The flip is reported on x whichever axis was mirrored, matching the column that rotation()
    // negates.
    if (Determinant3(*this) < 0) s.x = -s.x;
    return s;
}

// The bottom row must match exactly, and a zero scale on any axis fails. Mirrors pass, since the
// determinant's sign isn't tested.
bool Matrix4x4::ValidTRS() const {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite((*this)[i])) return false;
    if (m30 != 0 || m31 != 0 || m32 != 0 || m33 != 1) return false;
    Vector3 c[3] = {Column3(*this, 0), Column3(*this, 1), Column3(*this, 2)};
    for (int i = 0; i < 3; ++i)
        if (c[i].sqrMagnitude() == 0) return false;
    // Columns of rotation * scale stay perpendicular; shear or projection breaks that.
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            // Scaling by both lengths makes this a limit on the cosine of the angle, independent
            // of scale. Identity with m01 = 0.1 has a dot product of 0.1 against a limit near
            // 1e-4, so it fails.
            float limit = 1e-4f * c[i].magnitude() * c[j].magnitude();
            if (std::fabs(Vector3::Dot(c[i], c[j])) > limit) return false;
        }
    }
    return true;
}

bool Matrix4x4::isIdentity() const { return *this == identity; }

std::string Matrix4x4::ToString() const {
    std::string out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out += ToStringFixed((*this)(r, c), 5);
            out += c < 3 ? '\t' : '\n';
        }
    }
    return out;
}

// The product applies b first, then a. Summing into a separate matrix keeps the operands intact,
// so a = a * b works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
            m(r, c) = sum;
        }
    }
    return m;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
    return true;
}

// For Scale(2, 4, 5), s0 = 8 and c5 = 5 give det = 40, and m00 = 4 * 5 / 40 = 0.5.
Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) {
    // Cofactors from the 2x2 minors of the top two and bottom two rows, in double.
    double a00 = m.m00, a01 = m.m01, a02 = m.m02, a03 = m.m03;
    double a10 = m.m10, a11 = m.m11, a12 = m.m12, a13 = m.m13;
    double a20 = m.m20, a21 = m.m21, a22 = m.m22, a23 = m.m23;
    double a30 = m.m30, a31 = m.m31, a32 = m.m32, a33 = m.m33;
    double s0 = a00 * a11 - a10 * a01, s1 = a00 * a12 - a10 * a02, s2 = a00 * a13 - a10 * a03;
    double s3 = a01 * a12 - a11 * a02, s4 = a01 * a13 - a11 * a03, s5 = a02 * a13 - a12 * a03;
    double c5 = a22 * a33 - a32 * a23, c4 = a21 * a33 - a31 * a23, c3 = a21 * a32 - a31 * a22;
    double c2 = a20 * a33 - a30 * a23, c1 = a20 * a32 - a30 * a22, c0 = a20 * a31 - a30 * a21;
    // Each minor of the top rows pairs with the one from the bottom rows that uses the other two
    // columns, so the indices add up to 5.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Just an exact zero, infinity or NaN is rejected; a very small determinant is still inverted.
    if (det == 0 || !std::isfinite(det)) return zero;
    double k = 1.0 / det;
    Matrix4x4 r;
    r.m00 = float((a11 * c5 - a12 * c4 + a13 * c3) * k);
    r.m01 = float((-a01 * c5 + a02 * c4 - a03 * c3) * k);
    r.m02 = float((a31 * s5 - a32 * s4 + a33 * s3) * k);
    r.m03 = float((-a21 * s5 + a22 * s4 - a23 * s3) * k);
    r.m10 = float((-a10 * c5 + a12 * c2 - a13 * c1) * k);
    r.m11 = float((a00 * c5 - a02 * c2 + a03 * c1) * k);
    r.m12 = float((-a30 * s5 + a32 * s2 - a33 * s1) * k);
    r.m13 = float((a20 * s5 - a22 * s2 + a23 * s1) * k);
    r.m20 = float((a10 * c4 - a11 * c2 + a13 * c0) * k);
    r.m21 = float((-a00 * c4 + a01 * c2 - a03 * c0) * k);
    r.m22 = float((a30 * s4 - a31 * s2 + a33 * s0) * k);
    r.m23 = float((-a20 * s4 + a21 * s2 - a23 * s0) * k);
    r.m30 = float((-a10 * c3 + a11 * c1 - a12 * c0) * k);
    r.m31 = float((a00 * c3 - a01 * c1 + a02 * c0) * k);
    r.m32 = float((-a30 * s3 + a31 * s1 - a32 * s0) * k);
    r.m33 = float((a20 * s3 - a21 * s1 + a22 * s0) * k);
    return r;
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(c, r) = m(r, c);
    return t;
}

// Same expansion as Inverse, so keep the two in step. Narrowing to float can give 0 for a matrix
// Inverse still handles: a uniform scale of 1e-16 has determinant 1e-48, below the smallest float.
float Matrix4x4::Determinant(const Matrix4x4& m) {
    double a00 = m.m00, a01 = m.m01, a02 = m.m02, a03 = m.m03;
    double a10 = m.m10, a11 = m.m11, a12 = m.m12, a13 = m.m13;
    double a20 = m.m20, a21 = m.m21, a22 = m.m22, a23 = m.m23;
    double a30 = m.m30, a31 = m.m31, a32 = m.m32, a33 = m.m33;
    double s0 = a00 * a11 - a10 * a01, s1 = a00 * a12 - a10 * a02, s2 = a00 * a13 - a10 * a03;
    double s3 = a01 * a12 - a11 * a02, s4 = a01 * a13 - a11 * a03, s5 = a02 * a13 - a12 * a03;
    double c5 = a22 * a33 - a32 * a23, c4 = a21 * a33 - a31 * a23, c3 = a21 * a32 - a31 * a22;
    double c2 = a20 * a33 - a30 * a23, c1 = a20 * a32 - a30 * a22, c0 = a20 * a31 - a30 * a21;
    return float(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

// Scaling the rotation's columns equals Rotate(q) * Scale(s) without a full product. With a 90
// degree turn about z, scale (2, 1, 1) and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0,
// 0), (0, 2, 0), then (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    Matrix4x4 m = Rotate(q);
    m.m00 *= s.x;
    m.m10 *= s.x;
    m.m20 *= s.x;
    m.m01 *= s.y;
    m.m11 *= s.y;
    m.m21 *= s.y;
    m.m02 *= s.z;
    m.m12 *= s.z;
    m.m22 *= s.z;
    m.m03 = pos.x;
    m.m13 = pos.y;
    m.m23 = pos.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity;
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

// Expects a unit quaternion and doesn't normalize: (0, 0, 2, 0) would give m00 = -7. An all-zero
// quaternion yields identity.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1 - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1 - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1 - (xx + yy);
    m.m33 = 1;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1;
    return m;
}

// Near 1 and far 11 give m22 = -0.2 and m23 = -1.2, so z = -1 maps to -1 and z = -11 to 1. Each
// pair of bounds must differ, or the divisions break down.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1;
    return m;
}

// With near 1 and far 3, z = -3 gives 6 - 3 = 3 over w = 3, so depth 1. zNear must not be 0, which
// would put every depth at 1, nor equal zFar.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Copies -z into w for the later perspective divide; m33 has to stay 0.
    m.m32 = -1;
    return m;
}

// When from equals to there is no direction, so LookRotation returns identity and just the
// position remains.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

}  // namespace Engine
