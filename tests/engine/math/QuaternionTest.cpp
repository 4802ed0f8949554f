/*
 * Fixes the conventions of Quaternion: the turning sense, the Euler order z then x then y, the
 * canonical angles read back, and the fallbacks for degenerate input. Most results are judged by
 * what the rotation does to vectors or through SameRotation, because q and -q are the same turn
 * and differ in every non-zero component. Random cases come from generators with fixed seeds, so a
 * failure repeats on the next run. A tolerance of 0 marks the places where a fallback must be
 * exactly the identity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/Random.h"
#include "tests/engine/math/MathTestUtil.h"

using namespace Engine;
using MathTest::Near;
using MathTest::SameRotation;

namespace {

// Rotating input by the Euler angles, given in degrees as x, y, z, must give expected.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// For {90, 90, 90} the vector (1, 0, 0) goes to (0, 1, 0) by the z turn, to (0, 0, 1) by the x
// turn and back to (1, 0, 0) by the y turn. Quarter turns keep the expected vectors on the axes,
// so a wrong order or sign gives a plainly different one.
TEST(QuaternionTest, EulerTurnsUnitVectorsInTheEngineOrderAndSense) {
    const std::vector<EulerCase> cases = {
        // Single axes: clockwise looking along the axis.
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, -90}, {0, 1, 0}, {1, 0, 0}},
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Two axes: each result tells z-then-x-then-y apart from the other orders.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // All three axes at once.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{90, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.ToString() + " * " + c.input.ToString());
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-5f));
    }
}

TEST(QuaternionTest, EulerEqualsYTimesXTimesZAngleAxis) {
    RandomGenerator rng(7);
    for (int i = 0; i < 50; ++i) {
        // The range runs past a full turn both ways, so angles outside 0 to 360 are covered too.
        float x = rng.Range(-400.0f, 400.0f), y = rng.Range(-400.0f, 400.0f), z = rng.Range(-400.0f, 400.0f);
        // The rightmost factor acts first, so this product turns about z, then x, then y.
        Quaternion expected = Quaternion::AngleAxis(y, Vector3::up) * Quaternion::AngleAxis(x, Vector3::right) *
                              Quaternion::AngleAxis(z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), expected, 0.01f)) << x << ", " << y << ", " << z;
    }
}

struct EulerRoundTrip {
    Vector3 input;
    Vector3 expected;
};

// An x of 120 comes back as 180 - 120 = 60, with y and z each turned by 180. At x = 90 the y and z
// turns share one axis and only their difference counts, so {90, 30, 20} gives y = 30 - 20 = 10;
// at -90 it is their sum, 50. Negative x is reported from the top of the range, so -90 reads 270.
TEST(QuaternionTest, EulerAnglesAnswerTheCanonicalDegreesInZeroTo360) {
    const std::vector<EulerRoundTrip> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 370, 720}, {45, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{300, 0, 0}, {300, 0, 0}},
        // x past the pole flips to the other side: same rotation, x back in -90..90.
        {{120, 0, 0}, {60, 180, 180}},
        // On the poles y takes the whole turn about the vertical and z is 0.
        {{90, 45, 0}, {90, 45, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.ToString());
        Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        // The components are compared without wrapping, so 359.999 where 0 is expected would fail.
        EXPECT_TRUE(Near(e, c.expected, 2e-3f));
        // Feeding the angles back in guards against a table row whose expected angles describe
        // some other rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.input), 0.01f));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripNearThePolesAndStayBelow360) {
    // A tiny negative angle must not come back as 360 after float rounding.
    Vector3 tiny = Quaternion::Euler(0, -1e-5f, 0).eulerAngles();
    EXPECT_GE(tiny.y, 0.0f);
    // Floats just below 360 are about 3e-5 apart, so 360 - 1e-5 rounds to 360 itself. Adding 360
    // to a negative angle is therefore not enough to stay below the limit.
    EXPECT_LT(tiny.y, 360.0f);

    RandomGenerator rng(11);
    // These sit just before, on either side of and just past the poles, where y and z almost merge
    // and are hardest to separate; random draws would rarely land there.
    std::vector<Vector3> inputs = {{89.9f, 30, 10}, {-89.9f, 200, -40}, {89.999f, 10, 5}, {90.001f, 10, 5},
                                   {269.99f, 77, 33}, {-0.0001f, -0.0001f, -0.0001f}};
    for (int i = 0; i < 200; ++i)
        inputs.push_back({rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f)});
    for (const Vector3& in : inputs) {
        SCOPED_TRACE(in.ToString());
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            EXPECT_LT(e[axis], 360.0f);
        }
        // The angles themselves are not compared with the input, since several triples describe
        // one rotation. The limit is wider than elsewhere because the angles lose precision close
        // to a pole.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f));
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUpright) {
    // Without a second argument, up is the world's up, as the next two checks show.
    Quaternion q = Quaternion::LookRotation(Vector3::right);
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(q * Vector3::up, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 1}).eulerAngles(), {0, 45, 0}, 1e-3f));

    // A non-unit forward and a tilted up: up is made perpendicular to forward.
    Quaternion tilted = Quaternion::LookRotation({0, 0, 5}, {1, 1, 0});
    EXPECT_TRUE(Near(tilted * Vector3::forward, Vector3::forward));
    EXPECT_TRUE(Near(tilted * Vector3::up, Vector3{1, 1, 0}.normalized()));

    // An up of +x rolls the frame so that local up is world right.
    Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right));
    // Turning -90 about z takes +y to +x, the same roll written as Euler angles.
    EXPECT_TRUE(SameRotation(rolled, Quaternion::Euler(0, 0, -90)));
}

TEST(QuaternionTest, LookRotationOfZeroIsIdentityAndParallelUpStillLooksThatWay) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity, 0));
    // A length of 1e-7 is too short to give a reliable direction and is treated like zero.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3{1e-7f, 0, 0}), Quaternion::identity, 0));
    // With forward along up, their cross product is zero and gives no sideways axis. Some other
    // axis has to fill in, so the roll is left open and the test asks just for unit length and the
    // right forward.
    for (Vector3 dir : {Vector3::up, Vector3::down, Vector3{0, 3, 0}}) {
        SCOPED_TRACE(dir.ToString());
        Quaternion q = Quaternion::LookRotation(dir, Vector3::up);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, dir.normalized()));
    }
}

struct FromTo {
    Vector3 from;
    Vector3 to;
};

// Inputs need not be unit length, as the results are compared after normalizing both.
TEST(QuaternionTest, FromToRotationTakesOneDirectionOntoTheOther) {
    const std::vector<FromTo> cases = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 2}, {0, 0, 7}},
        // Opposite directions need a half turn about some perpendicular axis.
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -4, 0}}, {{1, 1, 1}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // Many rotations take one direction onto another, differing by a spin about the target.
        // Matching the angle between the vectors proves that this is the smallest, with no added
        // spin.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 0.01f);
    }
    // A zero vector has no direction to turn from, so the answer is exactly the identity.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity, 0));
}

TEST(QuaternionTest, SlerpAndLerpMeetHalfwayAlongTheShorterArc) {
    // With b a quarter turn about y, a fraction t of the way should be 90 * t degrees for Slerp.
    Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // the same rotation the long way round
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The dot product of a and negB is negative. Without flipping one sign the blend would take
    // the 270-degree way round and miss 45 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Clamped versus unclamped.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Past 1 the same turn goes on: twice 90 degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
    Quaternion l = Quaternion::LerpUnclamped(a, b, 0.3f);
    // A straight blend of two unit quaternions cuts across the arc and is shorter than 1, so the
    // result must be normalized. The angle is not checked, because a normalized blend does not
    // turn at an even rate: 0.3 is not exactly 27 degrees.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
}

TEST(QuaternionTest, InverseUndoesAndCompositionRotatesRightThenLeft) {
    RandomGenerator rng(3);
    for (int i = 0; i < 50; ++i) {
        Quaternion a = rng.rotation(), b = rng.rotation();
        Vector3 v = rng.insideUnitSphere() * 10.0f;
        // Multiplying quaternions must equal applying b first and then a to the vector.
        EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-4f));
        EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v, 1e-4f));
        EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
    }
    // Turning 90 about y, then 90 about x (the left factor applies last).
    Quaternion yThenX = Quaternion::AngleAxis(90, Vector3::right) * Quaternion::AngleAxis(90, Vector3::up);
    // Forward turns to right about y, and the x turn leaves it there. Right turns to -z first and
    // is then lifted to up; in the opposite order it would end at -z.
    EXPECT_TRUE(Near(yThenX * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(yThenX * Vector3::right, Vector3::up));
}

TEST(QuaternionTest, AngleAxisAngleAndRotateTowards) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0)));
    // The axis is a direction only, so its length of 5 must not change the turn. A zero axis,
    // checked next, gives the identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity, 0));

    float angle;
    Vector3 axis;
    // Both outputs are filled by reference, and the axis comes back at unit length although (1, 1,
    // 0) went in.
    Quaternion::AngleAxis(120, Vector3{1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.normalized()));

    // Angle gives the smaller turn, so 170 to -170 is 20 and not 340. For the 0.05-degree case the
    // dot product differs from 1 by about 1e-7, barely more than one float step, so an arccosine
    // of it alone would be too coarse.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 30, 0)), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0)), 20.0f, 1e-3f);
    // Small angles are not swallowed by the rounding of the dot product.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.05f, 0, 0)), 0.05f, 1e-4f);

    Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    // The step is in degrees. One larger than the remaining angle stops at the target, and a
    // negative one turns away from it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));
}

TEST(QuaternionTest, EqualityNormalizeAndText) {
    EXPECT_TRUE(Quaternion::Euler(0, 90, 0) == Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_FALSE(Quaternion::Euler(0, 90, 0) == Quaternion::Euler(0, 91, 0));
    // A zero quaternion cannot be divided by its length, so it becomes the identity instead of
    // NaN.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity, 0));
    // The length is sqrt(4 + 4), so 2 / 2.828 leaves 0.7071 in y and w.
    Quaternion n = Quaternion{0, 2, 0, 2}.normalized();
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    // -0.000001 rounds to zero at five decimals and must be printed without a minus sign.
    EXPECT_EQ(Quaternion(-0.000001f, 0.5f, -0.25f, 0.125f).ToString(), "(0.00000, 0.50000, -0.25000, 0.12500)");
    // The valid indices are 0 to 3, for x, y, z and w.
    EXPECT_THROW(n[4], ArgumentOutOfRangeException);
}

}  // namespace
