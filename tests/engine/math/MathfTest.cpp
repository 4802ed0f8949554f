/*
 * Pins down the numeric behaviour of the scalar helpers in Mathf: rounding, wrapping, clamping,
 * interpolation, angles, damping and powers of two. Where many inputs share a check, a table of
 * inputs and expected results is walked by a loop that adds the inputs to the failure message. The
 * tests share no state and can run in any order. Damping is the exception to plain input and
 * output, as its velocity is passed by reference and must be carried from one frame to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/math/Mathf.h"

using namespace Engine;

namespace {

struct ApproxCase {
    float a, b;
    bool expected;
};

// The allowed gap grows with the operands: 0.5 is accepted at 1e6, while 0.00001 is rejected at 1.
// Next to zero a relative gap would shrink to nothing, so a tiny absolute floor takes over, which
// admits 1e-45 but not 1e-40.
TEST(MathfTest, ApproximatelyIsRelativeWithADenormalFloor) {
    const std::vector<ApproxCase> cases = {
        {1.0f, 1.0f + 1e-7f, true},   {1.0f, 1.00001f, false},       {0.0f, 1e-45f, true},
        {0.0f, 1e-40f, false},        {1e6f, 1e6f + 0.5f, true},     {1e6f, 1e6f + 2.0f, false},
        {-3.0f, -3.0f, true},         {-1.0f, 1.0f, false},          {0.1f + 0.2f, 0.3f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

// Repeat(-1, 3) is -1 - floor(-1/3) * 3 = 2, where a plain fmod would give -1. PingPong has a
// period of twice the length: -4 with length 3 wraps to 2 in 0..6, and 3 - |2 - 3| = 2. A t equal
// to the length gives 0 from Repeat but the peak from PingPong.
TEST(MathfTest, RepeatAndPingPongWrapNegativesFromTheTop) {
    const std::vector<WrapCase> cases = {
        {5, 3, 2, 1},       {-1, 3, 2, 1},     {-3, 3, 0, 3},  {3, 3, 0, 3},
        {7.5f, 2.5f, 0, 2.5f}, {1.5f, 3, 1.5f, 1.5f}, {-4, 3, 2, 2}, {6, 3, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f)
            << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

struct RoundCase {
    float input, expected;
};

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike std::round, which takes
// ties away from zero.
TEST(MathfTest, RoundGoesHalfToEven) {
    const std::vector<RoundCase> cases = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, -0.0f}, {-1.5f, -2}, {-2.5f, -2}, {0.4999f, 0}, {2.6f, 3},
    };
    for (const auto& c : cases) {
        float r = Mathf::Round(c.input);
        EXPECT_EQ(r, c.expected) << c.input;
        // -0.0 == 0.0 is true, so the equality above cannot tell them apart; the sign bit shows
        // that -0.5 rounds to negative zero.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << c.input;
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected)) << c.input;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
    // Out of range and NaN do not invoke undefined behaviour.
    EXPECT_EQ(Mathf::FloorToInt(NAN), INT_MIN);
    // 3e9 is above INT_MAX (2147483647), and a bare cast of such a float to int is undefined in
    // C++. The expected answer is INT_MIN even though the input is positive.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MIN);
}

TEST(MathfTest, SignClampAndMinMax) {
    // Zero of either sign counts as positive, so Sign never answers 0 for these inputs.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    // Mixed int and float arguments clamp as floats.
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    // If the int bounds decided the type, 1.5f would be cut to 1 before clamping, and the 0.5f
    // above would become 0.
    EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Mathf::Max(2, 3.5f), 3.5f);
    EXPECT_EQ(Mathf::Min({4.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({4, 9, 2}), 9);
    // An empty list answers 0 instead of reading a first element that does not exist. The type is
    // spelled out because empty braces give the template nothing to deduce from.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Abs(-2.5), 2.5f);
}

// The meaning of c depends on the table: the value to locate for InverseLerp, the largest step for
// MoveTowards, and an unused 0 for DeltaAngle.
struct ThreeArgCase {
    float a, b, c, expected;
};

TEST(MathfTest, InterpolationHelpers) {
    // A reversed range works: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would divide by zero and
    // must answer 0, and values outside the range clamp to 0 or 1.
    const std::vector<ThreeArgCase> inverseLerp = {
        {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {2, 2, 5, 0}, {0, 10, 20, 1}, {0, 10, -5, 0},
    };
    for (const auto& c : inverseLerp)
        EXPECT_NEAR(Mathf::InverseLerp(c.a, c.b, c.c), c.expected, 1e-6f) << c.a << " " << c.b << " " << c.c;

    // A step longer than the distance lands on the target, and a negative step moves away from it:
    // from 0 towards 10 by -1 gives -1.
    const std::vector<ThreeArgCase> moveTowards = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {5, 0, 2, 3}, {0, 10, -1, -1}, {4, 4, 1, 4},
    };
    for (const auto& c : moveTowards)
        EXPECT_NEAR(Mathf::MoveTowards(c.a, c.b, c.c), c.expected, 1e-6f) << c.a << " " << c.b << " " << c.c;

    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.5f), 5.0f, 1e-6f);
    // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, times the range of
    // 10. The next check shows that t is clamped, as 2 gives the end value.
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-6f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
}

TEST(MathfTest, AnglesTakeTheShorterWayRound) {
    // From 10 to 350 the raw difference of 340 exceeds 180, so 360 is taken off, leaving -20. An
    // exact half turn is ambiguous and comes out as +180, even from 0 to -180.
    const std::vector<ThreeArgCase> delta = {
        {10, 350, 0, -20}, {350, 10, 0, 20}, {0, 180, 0, 180}, {0, -180, 0, 180}, {1080, 90, 0, 90}, {-90, 90, 0, 180},
    };
    for (const auto& c : delta) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    // The result continues from the start angle and is not wrapped: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // A step that covers the remaining 20 degrees returns the target as it was passed in, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    float current = 0, velocity = 0;
    // Simulates five seconds at 60 frames a second. The assertions require each step to move
    // forward or stay, and never to pass the target.
    for (int frame = 0; frame < 300; ++frame) {
        float next = Mathf::SmoothDamp(current, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, current) << "frame " << frame;
        ASSERT_LE(next, 10.0f) << "frame " << frame;
        current = next;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);

    float capped = 0, v = 0;
    // At a top speed of 2, sixty frames of 1/60 s cover about 2 units, far short of the target of
    // 100. The lower bound shows that it does get up to speed.
    for (int frame = 0; frame < 60; ++frame) capped = Mathf::SmoothDamp(capped, 100, v, 0.1f, 2, 1.0f / 60.0f);
    EXPECT_GT(capped, 1.5f);
    EXPECT_LE(capped, 2.1f);

    // A paused frame (dt 0) at the target keeps a finite velocity.
    float still = 5, sv = 0;
    EXPECT_EQ(Mathf::SmoothDamp(still, 5, sv, 0.3f, Mathf::Infinity, 0), 5.0f);
    EXPECT_EQ(sv, 0.0f);

    float angle = 350, av = 0;
    for (int frame = 0; frame < 300; ++frame) angle = Mathf::SmoothDampAngle(angle, 20, av, 0.2f, 1000, 1.0f / 60.0f);
    // The angle travels from 350 up through 360, so it may settle near 380 instead of 20;
    // comparing through DeltaAngle accepts either.
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 20), 0.0f, 1e-2f);
}

struct PowerCase {
    int value;
    bool isPower;
    int next, closest;
};

// ClosestPowerOfTwo takes the upper power on a tie: 6 is 2 away from both 4 and 8 and gives 8,
// while 5 gives 4. Zero and negatives give 0. The power after 2^30 + 1 is 2^31, which does not fit
// an int and shows up as INT_MIN.
TEST(MathfTest, PowersOfTwo) {
    const std::vector<PowerCase> cases = {
        {0, false, 0, 0}, {1, true, 1, 1},     {2, true, 2, 2},       {3, false, 4, 4},
        {5, false, 8, 4}, {6, false, 8, 8},    {1000, false, 1024, 1024}, {1024, true, 1024, 1024},
        {-4, false, 0, 0}, {(1 << 30) + 1, false, INT_MIN, 1 << 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(MathfTest, GammaCurvesAndElementaryFunctions) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // The two conversions must undo each other over the whole 0 to 1 range, both ends included.
    for (float v : {0.0f, 0.01f, 0.04045f, 0.3f, 0.8f, 1.0f})
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    EXPECT_NEAR(Mathf::Log(8, 2), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Log10(1000), 3.0f, 1e-6f);
    // Atan2 takes y first, so (1, 0) points straight up the y axis, at 90 degrees.
    EXPECT_NEAR(Mathf::Atan2(1, 0) * Mathf::Rad2Deg, 90.0f, 1e-4f);
    EXPECT_NEAR(90 * Mathf::Deg2Rad, Mathf::PI / 2, 1e-6f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::NegativeInfinity < 0);
}

}  // namespace
