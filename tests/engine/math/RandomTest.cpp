/*
 * Checks the bounds, repeatability and shapes of the random draws. Random is a static front to one
 * shared generator, so tests that depend on its sequence call InitState first, while
 * RandomGenerator objects own their state. Seeds are fixed, which makes the statistical checks
 * give the same result on each run. The loops use ASSERT so that a broken generator stops at the
 * first bad draw instead of reporting thousands.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::InitState(1234);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 10000 draws over five values, a missing one points to a wrong bound and not to bad
    // luck.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(7, 8), 7);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // A maximum at or below the minimum leaves no valid value, so the minimum is returned.
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The widest span does not overflow.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeIsInclusiveAndValueStaysInZeroToOne) {
    RandomGenerator rng(99);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        float r = rng.Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        // Reversed float bounds still draw from the span between them, unlike the int version,
        // which returns its first argument.
        float reversed = rng.Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // The mean of 20000 uniform draws strays by about 0.002, so 0.01 leaves ample room yet still
    // catches a skewed generator.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(rng.Range(1.5f, 1.5f), 1.5f);
    // Mixed argument types draw a float, as an int would widen.
    auto mixed = rng.Range(0, 0.5f);
    static_assert(std::is_same_v<decltype(mixed), float>);
    EXPECT_LE(mixed, 0.5f);
}

// Draws from the shared generator and so advances its state; callers seed or restore it
// beforehand.
std::vector<float> Draw(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::value());
    return out;
}

TEST(RandomTest, SameSeedSameSequenceAndGeneratorsAreIndependent) {
    Random::InitState(42);
    std::vector<float> first = Draw(32);
    Random::InitState(42);
    EXPECT_EQ(Draw(32), first);
    Random::InitState(43);
    EXPECT_NE(Draw(32), first);

    // State can be saved and restored.
    Random::InitState(5);
    // The state is taken before drawing, so that restoring it replays the same eight values.
    RandomGenerator::State saved = Random::state();
    std::vector<float> after = Draw(8);
    Random::SetState(saved);
    EXPECT_EQ(Draw(8), after);

    // An owned generator is not disturbed by draws from the shared one.
    RandomGenerator a(7), b(7);
    std::vector<int> fromA, fromB;
    for (int i = 0; i < 32; ++i) {
        fromA.push_back(a.Range(0, 1000));
        // This extra draw falls between the two owned ones and would shift b's sequence if they
        // shared state with it.
        Random::value();
        fromB.push_back(b.Range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);

    // An all-zero state would repeat zero forever; it is refused.
    RandomGenerator z(0);
    z.SetState({});
    // Eight draws from a stuck generator would leave a single entry in the set.
    std::set<std::uint32_t> words;
    for (int i = 0; i < 8; ++i) words.insert(z.NextUInt());
    EXPECT_GT(words.size(), 4u);
}

TEST(RandomTest, GeometricDrawsStayOnOrInsideTheUnitShapes) {
    RandomGenerator rng(2024);
    float farthest = 0;
    for (int i = 0; i < 5000; ++i) {
        // Lengths may pass 1 by a rounding error, hence the 1e-6 allowance.
        Vector2 c = rng.insideUnitCircle();
        ASSERT_LE(c.magnitude(), 1.0f + 1e-6f);
        farthest = std::max(farthest, c.magnitude());
        ASSERT_LE(rng.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(rng.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        Quaternion q = rng.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        Color col = rng.ColorHSV();
        ASSERT_EQ(col.a, 1.0f);
        ASSERT_GE(col.r, 0.0f);
        ASSERT_LE(col.maxColorComponent(), 1.0f + 1e-6f);
    }
    EXPECT_GT(farthest, 0.95f);  // the disc is filled, not just its centre
    // The arguments are minimum and maximum pairs for hue, saturation, value and alpha. With
    // saturation and value fixed at 1, the largest channel is 1 whatever the hue, and equal alpha
    // bounds give exactly 0.5.
    Color bright = rng.ColorHSV(0, 1, 1, 1, 1, 1, 0.5f, 0.5f);
    EXPECT_NEAR(bright.maxColorComponent(), 1.0f, 1e-6f);
    EXPECT_EQ(bright.a, 0.5f);
}

}  // namespace
