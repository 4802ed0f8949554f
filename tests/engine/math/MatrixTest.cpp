/*
 * Checks Matrix4x4 against results worked out by other means: transforms applied by hand with
 * Quaternion and Vector3, projection entries from the standard formulas, and known points. One
 * table of position, rotation and scale drives the inverse, point and decomposition tests, so a
 * case added there must hold in all three. SCOPED_TRACE names the failing case, as the assertions
 * themselves do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/Random.h"
#include "tests/engine/math/MathTestUtil.h"

using namespace Engine;
using MathTest::Near;
using MathTest::NearMatrix;
using MathTest::SameRotation;

namespace {

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The fourth case mirrors x, which gives a negative determinant. The last mixes large offsets with
// scales from 0.01 to 5 to strain float precision. No scale may be 0 here, because the inverse
// would not exist.
const std::vector<TrsCase> kTrsCases = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 60}, {2, 3, 0.5f}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},
    {{100, -200, 300}, {350, 10, 170}, {0.01f, 5, 2}},
};

TEST(MatrixTest, TrsTimesItsInverseIsIdentity) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(c.position.ToString() + c.euler.ToString() + c.scale.ToString());
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        // Both products are checked, through the member and the static form, since matrix
        // multiplication is not commutative.
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(NearMatrix(Matrix4x4::Inverse(m) * m, Matrix4x4::identity, 1e-4f));
        // A rotation has determinant 1 and translation adds nothing, so the scales remain: 2 * 3 *
        // 0.5 = 3 for the third case, -1 for the mirrored one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
}

TEST(MatrixTest, MultiplyPointOfTrsIsScaleThenRotateThenTranslate) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
    for (const auto& c : kTrsCases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        for (const Vector3& p : points) {
            SCOPED_TRACE(c.euler.ToString() + " " + p.ToString());
            Vector3 byHand = q * Vector3::Scale(p, c.scale) + c.position;
            EXPECT_TRUE(Near(m.MultiplyPoint(p), byHand, 1e-3f));
            // The bottom row of a TRS matrix is 0, 0, 0, 1, so w is 1 and skipping the perspective
            // divide must not change the point.
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), byHand, 1e-3f));
            // A vector is a direction, so the translation must not appear in the result.
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(p, c.scale), 1e-3f));
        }
    }
    // Composition applies the right-hand matrix first.
    Matrix4x4 a = Matrix4x4::Translate({1, 0, 0}), b = Matrix4x4::Scale({2, 2, 2});
    // Here (1, 1, 1) is doubled to (2, 2, 2) and then moved to (3, 2, 2). In the other order below
    // it is moved to (2, 1, 1) and then doubled to (4, 2, 2).
    EXPECT_TRUE(Near((a * b).MultiplyPoint({1, 1, 1}), {3, 2, 2}));
    EXPECT_TRUE(Near((b * a).MultiplyPoint({1, 1, 1}), {4, 2, 2}));
}

TEST(MatrixTest, TrsDecomposesIntoRotationAndScale) {
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(c.euler.ToString() + c.scale.ToString());
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        EXPECT_TRUE(m.ValidTRS());
        // The mirrored case expects -1 for x, so the sign must survive as well as the length of
        // the column.
        EXPECT_TRUE(Near(m.lossyScale(), c.scale, 1e-4f));
        // A mirror is not a rotation, so how the flip is split between rotation and scale is a
        // matter of convention; the rotation is compared only without one.
        if (c.scale.x > 0) {
            EXPECT_TRUE(SameRotation(m.rotation(), q, 0.01f));
        }
        EXPECT_TRUE(Near(Vector3(m.GetColumn(3)), c.position));
    }
    // The perspective matrix has -1 in its bottom row, where a TRS matrix has zeros.
    EXPECT_FALSE(Matrix4x4::Perspective(60, 1, 0.1f, 100).ValidTRS());
    Matrix4x4 shear = Matrix4x4::identity;
    // Column 1 becomes (0.5, 1, 0), no longer perpendicular to column 0, and no mix of rotation
    // and scale along the local axes yields that.
    shear(0, 1) = 0.5f;
    EXPECT_FALSE(shear.ValidTRS());
    // A zero scale collapses an axis to nothing, so its direction cannot be recovered.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).ValidTRS());
}

TEST(MatrixTest, StorageIsColumnMajor) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(m.m03, 7.0f);
    EXPECT_EQ(m(1, 3), 8.0f);
    EXPECT_EQ(m[14], 9.0f);  // column 3, row 2
    Matrix4x4 n;
    // Filling each slot with its own index makes the layout visible: element (row, column) holds
    // row + 4 * column, so m32 is 3 + 8 = 11.
    for (int i = 0; i < 16; ++i) n[i] = static_cast<float>(i);
    EXPECT_EQ(n(1, 0), 1.0f);
    EXPECT_EQ(n(0, 1), 4.0f);
    EXPECT_EQ(n.m32, 11.0f);
    EXPECT_TRUE(n.GetColumn(2) == Vector4(8, 9, 10, 11));
    EXPECT_TRUE(n.GetRow(2) == Vector4(2, 6, 10, 14));
    EXPECT_EQ(n.transpose()(0, 1), 1.0f);
    n.SetRow(0, {-1, -2, -3, -4});
    // Row 0 and column 3 share one element, so this later call replaces the -4 with 5.
    n.SetColumn(3, {5, 5, 5, 5});
    EXPECT_TRUE(n.GetRow(0) == Vector4(-1, -2, -3, 5));
    // Row 4, column 0 would be flat index 4, which is within the 16 elements, so the row has to be
    // checked by itself.
    EXPECT_THROW(n(4, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(n[16], ArgumentOutOfRangeException);
    EXPECT_THROW(n.GetColumn(-1), ArgumentOutOfRangeException);
    EXPECT_TRUE(Matrix4x4::identity * Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4));
}

TEST(MatrixTest, PerspectiveMatchesTheGlProjection) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    // Only the non-zero entries are set below; the comparison counts on a default-constructed
    // matrix being zero elsewhere.
    Matrix4x4 expected;
    expected.m00 = 0.5f;
    expected.m11 = 1;
    // For near 1 and far 10 these are -(10 + 1) / (10 - 1) and -2 * 10 * 1 / (10 - 1). At z = -10
    // they give 110/9 - 20/9 = 10, and dividing by w = 10 yields depth 1.
    expected.m22 = -11.0f / 9.0f;
    expected.m23 = -20.0f / 9.0f;
    expected.m32 = -1;
    EXPECT_TRUE(NearMatrix(p, expected, 1e-6f));
    // The camera looks down -z: near plane to depth -1, far plane to +1.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -10}), {0, 0, 1}, 1e-5f));
    // The corner of the 90-degree frustum at depth 5 is at x = 10 (aspect 2), y = 5.
    EXPECT_TRUE(Near(p.MultiplyPoint({10, 5, -5}), {1, 1, p.MultiplyPoint({0, 0, -5}).z}, 1e-5f));
}

TEST(MatrixTest, OrthoMatchesTheGlProjection) {
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 100);
    EXPECT_NEAR(o.m00, 0.5f, 1e-7f);
    EXPECT_NEAR(o.m11, 1.0f, 1e-7f);
    EXPECT_NEAR(o.m22, -2.0f / 99.9f, 1e-7f);
    // This is -(far + near) / (far - near). At z = -0.1 the sum is (0.2 - 100.1) / 99.9 = -1, the
    // near plane.
    EXPECT_NEAR(o.m23, -100.1f / 99.9f, 1e-6f);
    EXPECT_EQ(o.m33, 1.0f);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -0.1f}), {1, 1, -1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -100}), {-1, -1, 1}, 1e-5f));
    // An off-centre box also needs x and y offsets: its middle, (5, 2.5), must land on the origin.
    Matrix4x4 offCentre = Matrix4x4::Ortho(0, 10, 0, 5, -1, 1);
    EXPECT_TRUE(Near(offCentre.MultiplyPoint({5, 2.5f, 0}), {0, 0, 0}, 1e-6f));
}

TEST(MatrixTest, SingularInverseIsZeroAndLookAtFacesTheTarget) {
    // A tolerance of 0 demands the exact zero matrix, so callers can recognise a failed inverse.
    EXPECT_TRUE(NearMatrix(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero, 0));
    Matrix4x4 look = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 10}, Vector3::up);
    // LookAt places an object in the world instead of giving a view matrix: one unit along local
    // +z from (1, 2, 3) lands at (1, 2, 4), towards the target.
    EXPECT_TRUE(Near(look.MultiplyPoint({0, 0, 1}), {1, 2, 4}));
    Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero, {5, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up), Vector3::up));
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_EQ(Matrix4x4::identity.ToString(),
              "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n");
}

}  // namespace
