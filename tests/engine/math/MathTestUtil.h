/*
 * Lets GoogleTest print engine maths values readably and compare them with a tolerance. The
 * PrintTo overloads are found by argument-dependent lookup, so they must stay in the namespace of
 * the types they print. The checks in MathTest return an AssertionResult, which a test wraps in
 * EXPECT_TRUE, so a failure carries the actual and expected values instead of just "false". Their
 * comparisons are written so that a NaN ends in failure.
 */
#pragma once
// Printers and tolerance checks for the maths value types, so failures show the values.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/math/Math.h"

namespace Engine {
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) { *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
inline void PrintTo(const Color32& c, std::ostream* os) { *os << c.ToString(); }
inline void PrintTo(const Vector2Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector3Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << r.ToString(); }
inline void PrintTo(const Matrix4x4& m, std::ostream* os) { *os << "\n" << m.ToString(); }
}  // namespace Engine

namespace MathTest {

// The tolerance applies to x, y and z separately, not to the distance: an error of 1e-4 on all
// three axes passes although the points are about 1.7e-4 apart.
inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
    // Success needs each <= to hold. A NaN component makes its comparison false and falls through
    // to the failure, which testing for "> tolerance" would not do.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ") within " << tolerance;
}

inline ::testing::AssertionResult Near(const Engine::Color& actual, const Engine::Color& expected,
                                       float tolerance = 1e-4f) {
    // Alpha counts like the colour channels, so a colour that is right except for its opacity
    // fails.
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.ToString() << ", expected " << expected.ToString();
}

// Same rotation (q and -q count as the same), within a small angle in degrees.
inline ::testing::AssertionResult SameRotation(const Engine::Quaternion& actual, const Engine::Quaternion& expected,
                                               float degrees = 0.01f) {
    float angle = Engine::Quaternion::Angle(actual, expected);
    // With degrees set to 0 this passes only if Angle returns exactly 0, which the identity
    // fallback tests rely on.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is " << angle << " degrees from "
                                         << expected.ToString();
}

inline ::testing::AssertionResult NearMatrix(const Engine::Matrix4x4& actual, const Engine::Matrix4x4& expected,
                                             float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        // The negated <= also reports NaN, and stops at the first bad element. The index is
        // column-major: element 14 is column 3, row 2.
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " differs:\n"
                                                 << actual.ToString() << "expected\n" << expected.ToString();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace MathTest
