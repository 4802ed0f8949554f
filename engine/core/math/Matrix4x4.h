#pragma once
// A 4x4 transform matrix acting on column vectors (M * v). Storage is column-major: the fields
// are declared column by column and operator[] counts down the columns; mRC is row R, column C.
// Projections follow the OpenGL clip convention (depth -1..1, camera looking down -z).
#include <string>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
          m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
          m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

    // Row and column 0..3; out of range throws ArgumentOutOfRangeException.
    float& operator()(int row, int column);
    float operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }
    // Column-major index 0..15 (index = row + column * 4).
    float& operator[](int index);
    float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // Transforms a point, dividing by the resulting w (for projections).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Transforms a point by an affine matrix (no divide; the bottom row is ignored).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Transforms a direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // All zeros when the matrix is singular.
    Matrix4x4 inverse() const { return Inverse(*this); }
    Matrix4x4 transpose() const { return Transpose(*this); }
    float determinant() const { return Determinant(*this); }
    // The rotation part, with scale divided out of the columns.
    Quaternion rotation() const;
    // Lengths of the first three columns; x is negative when the matrix mirrors.
    Vector3 lossyScale() const;
    // True when the matrix is a translation, rotation and scale with a plain bottom row.
    bool ValidTRS() const;
    bool isIdentity() const;
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }

    // Rows separated by newlines, columns by tabs, five decimals.
    std::string ToString() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v);
    // Column by column with Vector4's approximate equality.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

    static Matrix4x4 Inverse(const Matrix4x4& m);
    static Matrix4x4 Transpose(const Matrix4x4& m);
    static float Determinant(const Matrix4x4& m);
    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& vector);
    // Orthographic projection of the box left..right, bottom..top, seen from near to far.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Perspective projection; fov is the vertical field of view in degrees, aspect is width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // The transform placing an object at from, its +z toward to (not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4{1, 0, 0, 0}, Vector4{0, 1, 0, 0}, Vector4{0, 0, 1, 0},
                                               Vector4{0, 0, 0, 1}};

}  // namespace Engine
