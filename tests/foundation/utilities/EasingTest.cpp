/*
 * Checks the easing functions in two ways. A selection is compared point by point with closed
 * formulas written out in double precision, and every family is checked for its end points, its
 * midpoint and the relations between its variants. Both tests read their functions from static
 * tables, so a new easing is covered by adding a row. The functions take time, start value, end
 * value and duration, while the closed formulas take the change instead of the end value, so
 * callers must pass the difference.
 */
#include "foundation/utilities/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using Heddlow::Utilities::Easing;

namespace {

using Fn = float (*)(float, float, float, float);
using Closed = std::function<double(double t, double b, double delta, double d)>;

constexpr double kPi = std::numbers::pi;
// A start value other than 0 and an end value other than 1: ticks run 0 to 1, which would hide an
// easing that multiplies by the end value instead of by the change.
constexpr float kB = 2.0f, kC = 5.0f, kD = 2.0f;

// Pairs an easing function with its reference formula; the name only identifies the row in failure
// messages.
struct Case {
    const char* name;
    Fn fn;
    Closed closed;
};

// The closed forms, with delta = c - b and u = t / d.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"SineEaseOut", Easing::SineEaseOut, [](double t, double b, double D, double d) { return b + D * std::sin(t / d * kPi / 2); }},
        {"SineEaseInOut", Easing::SineEaseInOut,
         [](double t, double b, double D, double d) { return b - D / 2 * (std::cos(kPi * t / d) - 1); }},
        {"SineEaseIn", Easing::SineEaseIn,
         [](double t, double b, double D, double d) { return b + D - D * std::cos(t / d * kPi / 2); }},
        {"QuadEaseOut", Easing::QuadEaseOut,
         [](double t, double b, double D, double d) { double u = t / d; return b - D * u * (u - 2); }},
        {"QuadEaseInOut", Easing::QuadEaseInOut,
         [](double t, double b, double D, double d) {
             // Doubling the time splits the curve at v = 1. With start 2, change 3 and duration 2,
             // t = 0.5 gives v = 0.5 and 2 + 1.5 * 0.25 = 2.375, while t = 1.5 gives v = 1.5 and
             // 4.625.
             double v = 2 * t / d;
             return v < 1 ? b + D / 2 * v * v : b - D / 2 * ((v - 1) * (v - 3) - 1);
         }},
        {"ExpoEaseIn", Easing::ExpoEaseIn,
         [](double t, double b, double D, double d) { return t == 0 ? b : b + D * std::pow(2.0, 10 * (t / d - 1)); }},
        {"ExpoEaseOut", Easing::ExpoEaseOut,
         [](double t, double b, double D, double d) { return t == d ? b + D : b + D * (1 - std::pow(2.0, -10 * t / d)); }},
        {"ExpoEaseInOut", Easing::ExpoEaseInOut,
         [](double t, double b, double D, double d) {
             // The exponential never quite reaches its ends. Without this case t = 0 would give 2
             // + 1.5 / 1024, about 2.0015, which is far outside the tolerance of the comparison.
             if (t == 0) return b;
             if (t == d) return b + D;
             double v = 2 * t / d;
             return v < 1 ? b + D / 2 * std::pow(2.0, 10 * (v - 1)) : b + D / 2 * (2 - std::pow(2.0, -10 * (v - 1)));
         }},
        {"CircEaseIn", Easing::CircEaseIn,
         [](double t, double b, double D, double d) { double u = t / d; return b - D * (std::sqrt(1 - u * u) - 1); }},
        {"CircEaseOut", Easing::CircEaseOut,
         [](double t, double b, double D, double d) { double u = t / d; return b + D * std::sqrt(1 - (u - 1) * (u - 1)); }},
        {"CircEaseInOut", Easing::CircEaseInOut,
         [](double t, double b, double D, double d) {
             double v = 2 * t / d;
             // Each half keeps its root argument from going negative: v stays below 1 in the
             // first, and v - 2 runs from -1 to 0 in the second.
             return v < 1 ? b - D / 2 * (std::sqrt(1 - v * v) - 1) : b + D / 2 * (std::sqrt(1 - (v - 2) * (v - 2)) + 1);
         }},
        {"BackEaseOut", Easing::BackEaseOut,
         [](double t, double b, double D, double d) {
             // w runs from -1 to 0. At -1 the bracket gives -1 + 1 = 0, the start value. Halfway,
             // at w = -0.5, it is about 1.088, so the result of about 5.26 lies beyond the end
             // value 5 before it settles.
             double s = 1.70158, w = t / d - 1;
             return b + D * (w * w * ((s + 1) * w + s) + 1);
         }},
        {"BackEaseInOut", Easing::BackEaseInOut,
         [](double t, double b, double D, double d) {
             // The halves meet for any s: at v = 1 the first gives (s + 1) - s = 1 and the second
             // gives -1 + 2 = 1, both the midpoint.
             double s = 1.70158 * 1.525, v = 2 * t / d;
             if (v < 1) return b + D / 2 * v * v * ((s + 1) * v - s);
             double w = v - 2;
             return b + D / 2 * (w * w * ((s + 1) * w + s) + 2);
         }},
        {"ElasticEaseOut", Easing::ElasticEaseOut,
         [](double t, double b, double D, double d) {
             double u = t / d, p = 0.3 * d;
             // At the end the sine is 0.5 and the power 1/1024, so without this return the result
             // would miss the end value by about 0.0015.
             if (u == 1) return b + D;
             return b + D + D * std::pow(2.0, -10 * u) * std::sin((u * d - p / 4) * 2 * kPi / p);
         }},
        {"BounceEaseOut", Easing::BounceEaseOut,
         [](double t, double b, double D, double d) {
             // Four parabolas joined at fractions of 2.75. For u = 0.5 the second applies: 7.5625
             // * 0.04545 squared + 0.75 is about 0.7656, which gives 4.297 with start 2 and change
             // 3.
             double u = t / d, k;
             if (u < 1 / 2.75) k = 7.5625 * u * u;
             else if (u < 2 / 2.75) k = 7.5625 * (u - 1.5 / 2.75) * (u - 1.5 / 2.75) + 0.75;
             else if (u < 2.5 / 2.75) k = 7.5625 * (u - 2.25 / 2.75) * (u - 2.25 / 2.75) + 0.9375;
             else k = 7.5625 * (u - 2.625 / 2.75) * (u - 2.625 / 2.75) + 0.984375;
             return b + D * k;
         }},
    };
    return cases;
}

TEST(EasingTest, UsedFunctionsMatchTheirClosedFormsOffAZeroStart) {
    for (const Case& c : Cases()) {
        // The 21 samples include both ends and the exact middle, where the special cases and the
        // branch changes sit.
        for (int i = 0; i <= 20; ++i) {
            const double t = kD * i / 20.0;
            const double expected = c.closed(t, kB, kC - kB, kD);
            // The reference is computed in double and the function in float, so the tolerance has
            // to absorb float rounding.
            EXPECT_NEAR(c.fn(static_cast<float>(t), kB, kC, kD), expected, 2e-5) << c.name << " at t=" << t;
        }
        // A falling range too (end below start).
        EXPECT_NEAR(c.fn(0.7f, 5.0f, -1.0f, 1.0f), c.closed(0.7, 5.0, -6.0, 1.0), 2e-5) << c.name << " falling";
    }
}

// The four variants of one curve, grouped so that the relations between them can be checked
// without a formula for each.
struct Family {
    const char* name;
    Fn in, out, inOut, outIn;
    // False only for Elastic, whose ease-in is therefore not compared with its reversed ease-out.
    bool mirrored;  // EaseIn(t) = b + c - EaseOut(d - t)
};

const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {"Quad", Easing::QuadEaseIn, Easing::QuadEaseOut, Easing::QuadEaseInOut, Easing::QuadEaseOutIn, true},
        {"Cubic", Easing::CubicEaseIn, Easing::CubicEaseOut, Easing::CubicEaseInOut, Easing::CubicEaseOutIn, true},
        {"Quart", Easing::QuartEaseIn, Easing::QuartEaseOut, Easing::QuartEaseInOut, Easing::QuartEaseOutIn, true},
        {"Quint", Easing::QuintEaseIn, Easing::QuintEaseOut, Easing::QuintEaseInOut, Easing::QuintEaseOutIn, true},
        {"Sine", Easing::SineEaseIn, Easing::SineEaseOut, Easing::SineEaseInOut, Easing::SineEaseOutIn, true},
        {"Expo", Easing::ExpoEaseIn, Easing::ExpoEaseOut, Easing::ExpoEaseInOut, Easing::ExpoEaseOutIn, true},
        {"Circ", Easing::CircEaseIn, Easing::CircEaseOut, Easing::CircEaseInOut, Easing::CircEaseOutIn, true},
        {"Elastic", Easing::ElasticEaseIn, Easing::ElasticEaseOut, Easing::ElasticEaseInOut, Easing::ElasticEaseOutIn, false},
        {"Bounce", Easing::BounceEaseIn, Easing::BounceEaseOut, Easing::BounceEaseInOut, Easing::BounceEaseOutIn, true},
        {"Back", Easing::BackEaseIn, Easing::BackEaseOut, Easing::BackEaseInOut, Easing::BackEaseOutIn, true},
    };
    return f;
}

TEST(EasingTest, EveryFamilyRunsFromStartToEndAndItsHalvesJoin) {
    const float mid = (kB + kC) / 2;
    for (const Family& f : Families()) {
        for (Fn fn : {f.in, f.out, f.inOut, f.outIn}) {
            // The end points use a wider tolerance than the formula comparison, since all variants
            // of all families pass through here.
            EXPECT_NEAR(fn(0, kB, kC, kD), kB, 1e-3) << f.name;
            EXPECT_NEAR(fn(kD, kB, kC, kD), kC, 1e-3) << f.name;
        }
        EXPECT_NEAR(f.inOut(kD / 2, kB, kC, kD), mid, 1e-3) << f.name << " in-out middle";
        EXPECT_NEAR(f.outIn(kD / 2, kB, kC, kD), mid, 1e-3) << f.name << " out-in middle";
        for (int i = 1; i < 10; ++i) {
            // Only inner points are sampled, because the loop above already covers both ends.
            const float t = kD * i / 10.0f;
            if (f.mirrored) {
                // For Quad at t = 0.5, the ease-out at 1.5 is 4.8125, so the mirror gives 7 -
                // 4.8125 = 2.1875, equal to the ease-in 2 + 3 * 0.0625.
                EXPECT_NEAR(f.in(t, kB, kC, kD), kB + kC - f.out(kD - t, kB, kC, kD), 2e-4) << f.name << " mirror " << t;
            }
            // The first half of out-in is the ease-out over half the range at double speed.
            if (t < kD / 2) {
                // The third argument is an end value, so passing the midpoint 3.5 halves the
                // change to 1.5. At t = 0.4 the comparison is with the ease-out at 0.8 over that
                // shorter range.
                EXPECT_NEAR(f.outIn(t, kB, kC, kD), f.out(2 * t, kB, mid, kD), 1e-5) << f.name << " out-in " << t;
            }
        }
    }
    // A quarter of the duration adds a quarter of the change: 2 + 3 * 0.25. Multiplying by the end
    // value instead would give 3.25.
    EXPECT_FLOAT_EQ(Easing::Linear(0.5f, kB, kC, kD), 2.75f);
}

}  // namespace
