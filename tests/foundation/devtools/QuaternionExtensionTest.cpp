// Raw quaternion blends: the plain and spherical interpolation with the short-way rule, and the
// spherical one where its arc vanishes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "foundation/devtools/QuaternionExtension.h"

using Engine::Quaternion;
using Zephyn::Extensions::QuaternionExtension;

namespace {

// Compares component by component, so q and -q count as different here although they are the same
// turn. It is used where the sign of the result matters, as in the short-way blend and at the two
// ends of the arc.
void ExpectComponents(const Quaternion& a, const Quaternion& b, const char* label, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps) << label;
    EXPECT_NEAR(a.y, b.y, eps) << label;
    EXPECT_NEAR(a.z, b.z, eps) << label;
    EXPECT_NEAR(a.w, b.w, eps) << label;
}

// q and -q are the same turn.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f; }

bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const Quaternion kIdentity = Quaternion::identity;
const Quaternion kQuarterTurn = Quaternion::Euler(0, 90, 0);
const Quaternion kQuarterTurnFlipped = QuaternionExtension::ScalarMultiply(kQuarterTurn, -1.0f);

TEST(QuaternionExtension, LerpBlendsComponentsWithoutNormalisingAndTakesTheShortWayOnRequest) {
    // Halfway from w = 1 to (y, w) of about (0.707, 0.707) lies (0.354, 0.854), whose length is
    // about 0.924; hence the bound of 0.99 below.
    const Quaternion half = QuaternionExtension::Lerp(kIdentity, kQuarterTurn, 0.5f, false);
    ExpectComponents(half, Quaternion(0, kQuarterTurn.y / 2, 0, (1 + kQuarterTurn.w) / 2), "plain blend");
    EXPECT_LT(std::sqrt(Quaternion::Dot(half, half)), 0.99f) << "left unnormalised";

    // The dot is negative, so p is negated and q keeps its sign: w comes out near -0.854, not
    // 0.854. A comparison by rotation would not notice which of the two was flipped.
    ExpectComponents(QuaternionExtension::Lerp(kIdentity, kQuarterTurnFlipped, 0.5f, true),
                     QuaternionExtension::Lerp(QuaternionExtension::ScalarMultiply(kIdentity, -1), kQuarterTurnFlipped,
                                               0.5f, false),
                     "short way negates p");
    ExpectComponents(QuaternionExtension::Add(Quaternion(1, 2, 3, 4), Quaternion(0.5f, -2, 1, 0)),
                     Quaternion(1.5f, 0, 4, 4), "add");
}

TEST(QuaternionExtension, SlerpFollowsTheArcOrTheShortWay) {
    EXPECT_TRUE(SameRotation(QuaternionExtension::Slerp(kIdentity, kQuarterTurn, 0.5f, false), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(QuaternionExtension::Slerp(kIdentity, kQuarterTurnFlipped, 0.5f, true),
                             Quaternion::Euler(0, 45, 0)))
        << "short way: half of the quarter turn";
    // In quaternion space the flipped end lies 135 degrees from the identity, and a turn is twice
    // that angle. Half the arc is therefore 67.5 degrees there, a turn of 135 degrees in the other
    // direction.
    EXPECT_TRUE(SameRotation(QuaternionExtension::Slerp(kIdentity, kQuarterTurnFlipped, 0.5f, false),
                             Quaternion::Euler(0, -135, 0)))
        << "long way round the other side";
    ExpectComponents(QuaternionExtension::Slerp(kIdentity, kQuarterTurn, 0.0f, false), kIdentity, "t = 0");
    ExpectComponents(QuaternionExtension::Slerp(kIdentity, kQuarterTurn, 1.0f, false), kQuarterTurn, "t = 1");
}

TEST(QuaternionExtension, SlerpWhereTheArcVanishesStaysFinite) {
    // Self-dot rounds past 1 in float: acos would answer NaN.
    const Quaternion overUnit(0.5f, 0.5f, 0.5f, 0.50000006f);
    const Quaternion nearby = Quaternion::Normalize(Quaternion(0.5f, 0.5f, 0.5f, 0.5000001f));
    const struct {
        const char* label;
        Quaternion p, q;
        bool shortWay;
    } cases[] = {
        {"the same rotation", kQuarterTurn, kQuarterTurn, false},
        {"a dot past 1", overUnit, overUnit, false},
        {"a dot past 1, short way", overUnit, overUnit, true},
        {"nearly the same", kQuarterTurn, Quaternion::Normalize(Quaternion(0, kQuarterTurn.y + 1e-7f, 0, kQuarterTurn.w)),
         false},
        {"opposite signs, short way", nearby, QuaternionExtension::ScalarMultiply(overUnit, -1), true},
    };
    for (const auto& c : cases)
        for (float t : {0.0f, 0.3f, 1.0f}) {
            const Quaternion r = QuaternionExtension::Slerp(c.p, c.q, t, c.shortWay);
            ASSERT_TRUE(Finite(r)) << c.label << " at " << t;
            // The sine of a vanishing arc is near 0, so weights divided by it could be finite and
            // still spoil the unit length.
            EXPECT_NEAR(std::sqrt(Quaternion::Dot(r, r)), 1.0f, 1e-5f) << c.label << " at " << t;
            // In every row p and q are the same turn up to rounding, so q is the right answer at
            // each t, not only at 1.
            EXPECT_TRUE(SameRotation(r, c.q)) << c.label << " at " << t;
        }
}

}  // namespace
