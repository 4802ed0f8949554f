/*
 * Fixes the numeric behaviour of the float and integer vector types: tolerances, sign conventions,
 * clamping, conversions, text and use as map keys. Float results are mostly compared through Near
 * or the approximate ==, and single components are compared exactly where a small error must not
 * pass. Most checks are independent of each other; the SmoothDamp loops are the exception, as they
 * feed position and velocity from one frame into the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Text.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/core/math/VectorInt.h"
#include "tests/engine/math/MathTestUtil.h"

using namespace Engine;
using MathTest::Near;

namespace {

struct NormalizeCase {
    Vector3 input;
    Vector3 expected;
};

// The cut-off lies between the two tiny inputs: a length of 2e-5 still gives a unit vector, 1e-6
// gives zero. Zero input must give zero too, not the NaN of a division by zero.
TEST(VectorTest, NormalizeGivesZeroBelowTheThreshold) {
    const std::vector<NormalizeCase> cases = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -7}, {0, 0, -1}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.ToString());
        EXPECT_TRUE(Near(c.input.normalized(), c.expected, 1e-6f));
        // Normalize works in place, so it gets a copy and must agree with normalized().
        Vector3 v = c.input;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected, 1e-6f));
    }
    EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
    EXPECT_NEAR(Vector2(0, -3).normalized().y, -1.0f, 1e-6f);
    EXPECT_NEAR(Vector4(0, 0, 0, 2).normalized().w, 1.0f, 1e-6f);
}

// The tolerance lets differences of about 1e-6 to 5e-6 pass and rejects 1e-4, so == cannot prove
// that two vectors are identical.
TEST(VectorTest, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 1e-6f, 2, 3 - 1e-6f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 1e-4f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.001f));
    EXPECT_TRUE(Vector2(5, 5) == Vector2(5, 5 + 5e-6f));
    EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 1e-4f));
}

TEST(VectorTest, CrossIsLeftHandedAndAnglesAreDegrees) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));

    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // Positive when the turn is clockwise looking along the axis, like a rotation.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f, 1e-4f);

    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    // In 2D the turn from right to up, counter-clockwise with y pointing up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    // A quarter turn counter-clockwise maps (x, y) to (-y, x).
    EXPECT_TRUE(Vector2::Perpendicular({2, 1}) == Vector2(-1, 2));
}

TEST(VectorTest, ProjectionReflectionAndClamping) {
    // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2, and
    // 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    // A zero axis would mean dividing by zero, so the projection is zero.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::up) == Vector2(1, 1));
    // Clamping only shortens: length 10 is cut to 2, while length 1 is left as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}));
    EXPECT_NEAR(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f, 1e-6f);
}

TEST(VectorTest, InterpolationAndMoveTowards) {
    Vector3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), {2.5f, -2.5f, 1}));
    // Lerp clamps the fraction to 0..1, so 3 ends at b and -1 at a; LerpUnclamped runs on past b.
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 3), b));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1), a));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2), {20, -20, 8}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // A step longer than the distance left lands on the target, not beyond it.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), {10, 0, 0}));
    EXPECT_TRUE(Vector2::MoveTowards({0, 0}, {0, 4}, 1) == Vector2(0, 1));
}

TEST(VectorTest, SmoothDampReachesTheTargetWithoutOvershooting) {
    // The velocity starts at zero and is passed by reference; it must survive from frame to frame,
    // because SmoothDamp continues from it.
    Vector3 current{0, 0, 0}, target{10, 0, -5}, velocity;
    float lastDistance = Vector3::Distance(current, target);
    for (int frame = 0; frame < 300; ++frame) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        float d = Vector3::Distance(current, target);
        ASSERT_LE(d, lastDistance + 1e-5f) << "frame " << frame;
        // The path starts at the origin, so the remaining way points along target until the goal
        // is passed, when the dot product turns negative. The small slack absorbs rounding.
        ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "overshot at frame " << frame;
        lastDistance = d;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));

    // The speed cap bounds the distance covered per second.
    Vector2 p{0, 0}, vel;
    // Sixty frames make one second, so a cap of 2 units per second allows about 2 units; the lower
    // bound below shows that the point does move.
    for (int frame = 0; frame < 60; ++frame) p = Vector2::SmoothDamp(p, {100, 0}, vel, 0.1f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(p.x, 2.1f);
    EXPECT_GT(p.x, 1.5f);

    // A zero step changes nothing.
    Vector3 still{1, 2, 3}, v0{0.5f, 0, 0};
    // With a time step of 0, working out a velocity as distance over time would divide by zero;
    // the old velocity must be kept.
    EXPECT_TRUE(Near(Vector3::SmoothDamp(still, still, v0, 0.3f, Mathf::Infinity, 0), still));
    EXPECT_TRUE(Near(v0, {0.5f, 0, 0}));
}

TEST(VectorTest, ConversionsIndexingAndOperators) {
    Vector3 widened = Vector2(1, 2);
    EXPECT_TRUE(Near(widened, {1, 2, 0}));
    Vector2 narrowed = Vector3(1, 2, 3);
    EXPECT_EQ(narrowed.x, 1.0f);
    EXPECT_EQ(narrowed.y, 2.0f);
    Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_EQ(v4.w, 0.0f);
    Vector3 back = Vector4(4, 5, 6, 7);
    EXPECT_TRUE(Near(back, {4, 5, 6}));
    EXPECT_EQ(Vector3(7, 8).z, 0.0f);

    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0] + v[1] + v[2], 6.0f);
    // Indexing yields a reference, so writing through it changes z.
    v[2] = 9;
    EXPECT_EQ(v.z, 9.0f);
    try {
        (void)v[3];
        // FAIL records the failure and leaves the test, so a missing exception cannot go
        // unnoticed.
        FAIL() << "index 3 should throw";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "index");
    }
    EXPECT_THROW(Vector2()[-1], ArgumentOutOfRangeException);
    EXPECT_THROW(Vector4()[4], ArgumentOutOfRangeException);

    // The first part is (0.5, 1, 1.5), and subtracting the negated ones vector adds 1 to each
    // component.
    EXPECT_TRUE(Near(2.0f * Vector3(1, 2, 3) / 4.0f - -Vector3::one, {1.5f, 2, 2.5f}));
    EXPECT_TRUE(Vector2(1, 2) * Vector2(3, 4) == Vector2(3, 8));
    EXPECT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169.0f);
}

TEST(VectorTest, TextFormsUseTwoDecimalsAndNoNegativeZero) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector3(-0.0f, -0.001f, 1.23456f).ToString(), "(0.00, 0.00, 1.23)");
    EXPECT_EQ(Vector2(1.5f, -2.25f).ToString(), "(1.50, -2.25)");
    // 0.125 is exact in binary and so a true tie at two decimals; it goes to 0.13, where rounding
    // half to even would give 0.12.
    EXPECT_EQ(Vector4(0.125f, 0, 0, 1).ToString(), "(0.13, 0.00, 0.00, 1.00)");
    EXPECT_EQ(Vector2Int(1, -2).ToString(), "(1, -2)");
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
    EXPECT_EQ(Engine::ToString(Vector2(3, 4)), "(3.00, 4.00)");
}

struct RoundingCase {
    Vector2 input;
    Vector2Int floor, round, ceil;
};

TEST(VectorTest, IntVectorsBuildFromFloatsAndServeAsKeys) {
    // Negative input tells flooring from truncation: -1.5 floors to -2. Ties round to the even
    // neighbour, so 2.5 gives 2 and -0.5 gives 0.
    const std::vector<RoundingCase> cases = {
        {{1.5f, -1.5f}, {1, -2}, {2, -2}, {2, -1}},
        {{2.5f, -0.5f}, {2, -1}, {2, 0}, {3, 0}},
        {{0.2f, 3.7f}, {0, 3}, {0, 4}, {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.ToString());
        EXPECT_EQ(Vector2Int::FloorToInt(c.input), c.floor);
        EXPECT_EQ(Vector2Int::RoundToInt(c.input), c.round);
        EXPECT_EQ(Vector2Int::CeilToInt(c.input), c.ceil);
    }
    EXPECT_EQ(Vector3Int::RoundToInt({0.5f, 1.5f, -2.5f}), Vector3Int(0, 2, -2));

    // The key (1, 2) appears twice and std::map keeps the first, leaving three entries. Ordering
    // goes by x before y, so (-1, 5) comes first despite its large y.
    std::map<Vector2Int, int> ordered{{{1, 2}, 1}, {{2, 1}, 2}, {{1, 2}, 3}, {{-1, 5}, 4}};
    EXPECT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered.begin()->first, Vector2Int(-1, 5));
    std::unordered_map<Vector3Int, int> hashed;
    // The stored value is worked out from the key, so a lookup that confused two keys would return
    // a wrong number.
    for (int x = -5; x <= 5; ++x)
        for (int y = -5; y <= 5; ++y)
            for (int z = -1; z <= 1; ++z) hashed[{x, y, z}] = x * 100 + y * 10 + z;
    EXPECT_EQ(hashed.size(), 11u * 11u * 3u);
    EXPECT_EQ(hashed.at({-3, 4, 1}), -300 + 40 + 1);
    std::unordered_map<Vector2Int, int> hashed2{{{1, 2}, 5}, {{2, 1}, 6}};
    EXPECT_EQ(hashed2.at({2, 1}), 6);

    Vector2Int a{3, 4};
    EXPECT_EQ(a.sqrMagnitude(), 25);
    EXPECT_EQ(a.magnitude(), 5.0f);
    EXPECT_EQ(Vector2Int::Distance({0, 0}, a), 5.0f);
    EXPECT_EQ(a + Vector2Int::up * 2 - Vector2Int::right, Vector2Int(2, 6));
    Vector2 widened = a;
    EXPECT_TRUE(widened == Vector2(3, 4));
    Vector3 widened3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(widened3 == Vector3(1, 2, 3));
}

}  // namespace
