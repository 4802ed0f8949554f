#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

using namespace Engine;

TEST(AnimationCurveTest, HermiteSegmentsMatchKnownValues) {
    struct Case {
        const char* label;
        AnimationCurve curve;
        float time, expected;
    };
    const Case cases[] = {
        // Flat tangents: 3u^2 - 2u^3.
        {"ease at 0.25", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease at 0.5", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Over a 2 s segment from 10 to 20 the same shape scales in time and value.
        {"ease stretched", AnimationCurve::EaseInOut(2, 10, 4, 20), 2.5f, 11.5625f},
        {"linear", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        // Tangent 1 out of (0, 0), tangent -1 into (1, 0): u - u^2 at u = 0.5.
        {"hump", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)}), 0.5f, 0.25f},
        {"constant", AnimationCurve::Constant(0, 3, 7), 1.3f, 7.0f},
        // An infinite tangent holds the first key's value over the segment.
        {"step", AnimationCurve({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)}), 0.9f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, WeightedTangents) {
    // Weights of one third are the plain Hermite curve.
    Keyframe a(0, 0, 0, 2, 1.0f / 3.0f, 1.0f / 3.0f), b(1, 1, -1, 0, 1.0f / 3.0f, 1.0f / 3.0f);
    AnimationCurve weighted({a, b});
    a.weightedMode = b.weightedMode = WeightedMode::None;
    AnimationCurve plain({a, b});
    for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-4f) << t;

    // Full weights with flat tangents: time 3s - 6s^2 + 4s^3 = 0.25 at s = 0.1031497, value 3s^2 - 2s^3.
    AnimationCurve heavy({Keyframe(0, 0, 0, 0, 1, 1), Keyframe(1, 1, 0, 0, 1, 1)});
    EXPECT_NEAR(heavy.Evaluate(0.25f), 0.0297246f, 1e-4f);
    EXPECT_NEAR(heavy.Evaluate(0.5f), 0.5f, 1e-5f);
    // Only the out side of the first key weighted: the in side of the second stays at one third.
    Keyframe outOnly(0, 0, 0, 0, 1.0f / 3.0f, 1);
    outOnly.weightedMode = WeightedMode::Out;
    AnimationCurve half({outOnly, Keyframe(1, 1)});
    EXPECT_LT(half.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysAndOrdersKeys) {
    AnimationCurve c({Keyframe(2, 5), Keyframe(1, 3)});
    EXPECT_EQ(c.keys().front().time, 1.0f);
    EXPECT_EQ(c.Evaluate(-10), 3.0f);
    EXPECT_EQ(c.Evaluate(0.999f), 3.0f);
    EXPECT_EQ(c.Evaluate(2.001f), 5.0f);
    EXPECT_EQ(c.Evaluate(1e9f), 5.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 4)}).Evaluate(-3), 4.0f);

    EXPECT_EQ(c.AddKey(1.5f, 10), 1);
    EXPECT_EQ(c.AddKey(1.5f, 11), -1);
    EXPECT_EQ(c.length(), 3);

    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = CurveWrapMode::Loop;
    EXPECT_NEAR(loop.Evaluate(2.25f), 0.25f, 1e-5f);
    loop.postWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-5f);
}
