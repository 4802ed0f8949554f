/*
 * Maps elapsed time to a value on a curve from b to c; no state is kept, so calls are independent.
 * Apart from Linear, each family has one shape in four forms: in shapes the start, out is its
 * mirror and shapes the end, in-out joins both at the midpoint, and out-in calls the family's own
 * out and in forms on half the change each. Nothing clamps t and d is a divisor, so the caller
 * keeps t within 0 to d and d above 0.
 */
#include "foundation/utilities/Easing.h"

#include <cmath>
#include <numbers>

namespace Heddlow::Utilities {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the Back curves overshoot: about 10 percent of the change.
constexpr float kBackS = 1.70158f;
}  // namespace

float Easing::Linear(float t, float b, float c, float d) { return (c - b) * t / d + b; }

// ---- Quad ----
float Easing::QuadEaseIn(float t, float b, float c, float d) {
    t /= d;
    // Half-way from 10 to 20 this gives 10 * 0.25 + 10 = 12.5; the ease-out gives 17.5 there.
    return (c - b) * t * t + b;
}
float Easing::QuadEaseOut(float t, float b, float c, float d) {
    t /= d;
    return -(c - b) * t * (t - 2) + b;
}
float Easing::QuadEaseInOut(float t, float b, float c, float d) {
    // Dividing by half the duration makes t run from 0 to 2, so 1 marks the midpoint and each
    // branch covers half the change.
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * t * t + b;
    --t;
    // t now runs from 0 to 1 and the factor from half the change to all of it. From 10 to 20 at
    // three quarters, t is 0.5 and the result is -5 * (-0.75 - 1) + 10 = 18.75.
    return -(c - b) / 2 * (t * (t - 2) - 1) + b;
}
float Easing::QuadEaseOutIn(float t, float b, float c, float d) {
    // The out-in forms split here: doubling t lets each half run over the full d, first b to mid,
    // then mid to c. From 10 to 20 with d = 2 and t = 1.5, the second call gets t = 1 and gives 5
    // * 0.25 + 15 = 16.25.
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return QuadEaseOut(t * 2, b, mid, d);
    return QuadEaseIn(t * 2 - d, mid, c, d);
}

// ---- Cubic ----
float Easing::CubicEaseIn(float t, float b, float c, float d) {
    t /= d;
    return (c - b) * t * t * t + b;
}
float Easing::CubicEaseOut(float t, float b, float c, float d) {
    // Shifted to run from -1 to 0, so the cube plus 1 rises from 0 to 1; half-way it is 1 - 0.125
    // = 0.875.
    t = t / d - 1;
    return (c - b) * (t * t * t + 1) + b;
}
float Easing::CubicEaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * t * t * t + b;
    t -= 2;
    return (c - b) / 2 * (t * t * t + 2) + b;
}
float Easing::CubicEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return CubicEaseOut(t * 2, b, mid, d);
    return CubicEaseIn(t * 2 - d, mid, c, d);
}

// ---- Quart ----
float Easing::QuartEaseIn(float t, float b, float c, float d) {
    t /= d;
    return (c - b) * t * t * t * t + b;
}
float Easing::QuartEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power loses the sign of t, so the curve is 1 - t^4, where the odd powers use 1 +
    // t^n. Changing the exponent therefore means changing the signs too.
    return -(c - b) * (t * t * t * t - 1) + b;
}
float Easing::QuartEaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * t * t * t * t + b;
    t -= 2;
    return -(c - b) / 2 * (t * t * t * t - 2) + b;
}
float Easing::QuartEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return QuartEaseOut(t * 2, b, mid, d);
    return QuartEaseIn(t * 2 - d, mid, c, d);
}

// ---- Quint ----
float Easing::QuintEaseIn(float t, float b, float c, float d) {
    t /= d;
    return (c - b) * t * t * t * t * t + b;
}
float Easing::QuintEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return (c - b) * (t * t * t * t * t + 1) + b;
}
float Easing::QuintEaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * t * t * t * t * t + b;
    // The second half runs from -1 to 0, so t^5 + 2 goes from 1 to 2 and, times half the change,
    // continues where the first half ended.
    t -= 2;
    return (c - b) / 2 * (t * t * t * t * t + 2) + b;
}
float Easing::QuintEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return QuintEaseOut(t * 2, b, mid, d);
    return QuintEaseIn(t * 2 - d, mid, c, d);
}

// ---- Sine ----
float Easing::SineEaseIn(float t, float b, float c, float d) {
    // The cosine falls from 1 to 0, so the change is added back to start at b; half-way the share
    // is 1 - 0.707 = 0.293.
    return -(c - b) * std::cos(t / d * (kPi / 2)) + (c - b) + b;
}
float Easing::SineEaseOut(float t, float b, float c, float d) { return (c - b) * std::sin(t / d * (kPi / 2)) + b; }
float Easing::SineEaseInOut(float t, float b, float c, float d) {
    // The cosine runs from 1 to -1 over the whole duration, so one formula covers both halves
    // without a branch.
    return -(c - b) / 2 * (std::cos(kPi * t / d) - 1) + b;
}
float Easing::SineEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return SineEaseOut(t * 2, b, mid, d);
    return SineEaseIn(t * 2 - d, mid, c, d);
}

// ---- Expo ----
float Easing::ExpoEaseIn(float t, float b, float c, float d) {
    // The power is 2^-10 at t = 0, about 0.001 of the change and not 0, so the start is returned
    // directly.
    return t == 0 ? b : (c - b) * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float Easing::ExpoEaseOut(float t, float b, float c, float d) {
    // The same remainder appears at the end, where the formula reaches only about 0.999 of the
    // change. The test is for exact equality.
    return t == d ? b + (c - b) : (c - b) * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float Easing::ExpoEaseInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + (c - b);
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    --t;
    return (c - b) / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}
float Easing::ExpoEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return ExpoEaseOut(t * 2, b, mid, d);
    return ExpoEaseIn(t * 2 - d, mid, c, d);
}

// ---- Circ ----
float Easing::CircEaseIn(float t, float b, float c, float d) {
    // The ratio must stay within -1 to 1: beyond that the root's argument is negative and the
    // result is NaN.
    t /= d;
    return -(c - b) * (std::sqrt(1 - t * t) - 1) + b;
}
float Easing::CircEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return (c - b) * std::sqrt(1 - t * t) + b;
}
float Easing::CircEaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -(c - b) / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return (c - b) / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
float Easing::CircEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return CircEaseOut(t * 2, b, mid, d);
    return CircEaseIn(t * 2 - d, mid, c, d);
}

// ---- Elastic ----
float Easing::ElasticEaseIn(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + (c - b);
    // p is the sine's period, 0.3 of the duration, and s a quarter of it. That shift makes the
    // sine -1 where the shifted t is 0, so the swing ends on the full change.
    const float p = d * 0.3f;
    const float s = p / 4;
    t -= 1;
    return -((c - b) * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float Easing::ElasticEaseOut(float t, float b, float c, float d) {
    t /= d;
    if (t == 1) return b + (c - b);
    const float p = d * 0.3f;
    const float s = p / 4;
    // No test for t = 0 is needed: the sine is -1 and the power 1 there, so the change cancels and
    // b remains.
    return (c - b) * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + (c - b) + b;
}
float Easing::ElasticEaseInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + (c - b);
    // t counts half-durations but is still multiplied by d, so this period of 0.45 d lasts 0.225 d
    // of elapsed time.
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4;
    if (t < 1) {
        t -= 1;
        return -0.5f * ((c - b) * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    // Both branches use t - 1, so at the midpoint the sine is -1 in each formula and both give
    // half the change.
    t -= 1;
    return (c - b) * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + (c - b) + b;
}
float Easing::ElasticEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return ElasticEaseOut(t * 2, b, mid, d);
    return ElasticEaseIn(t * 2 - d, mid, c, d);
}

// ---- Bounce ----
float Easing::BounceEaseOut(float t, float b, float c, float d) {
    // The thresholds are compared in double precision.
    const double u = static_cast<double>(t) / d;
    double k;
    // Four parabolas, each meeting the next at a share of 1, with low points at 0.75, 0.9375 and
    // 0.984375. For u = 0.5 the second applies: w = -0.04545, so k = 0.015625 + 0.75 = 0.765625.
    if (u < 1 / 2.75) {
        k = 7.5625 * u * u;
    } else if (u < 2 / 2.75) {
        const double w = u - 1.5 / 2.75;
        k = 7.5625 * w * w + 0.75;
    } else if (u < 2.5 / 2.75) {
        const double w = u - 2.25 / 2.75;
        k = 7.5625 * w * w + 0.9375;
    } else {
        const double w = u - 2.625 / 2.75;
        k = 7.5625 * w * w + 0.984375;
    }
    return static_cast<float>((c - b) * k + b);
}
float Easing::BounceEaseIn(float t, float b, float c, float d) {
    // Mirror of the ease-out: run it backwards over the same change.
    return (c - b) - (BounceEaseOut(d - t, 0, c - b, d)) + b;
}
float Easing::BounceEaseInOut(float t, float b, float c, float d) {
    // Each half is eased from 0 over half the change, and the offset is added outside the call.
    const float half = (c - b) / 2;
    if (t < d / 2) return BounceEaseIn(t * 2, 0, half, d) + b;
    return BounceEaseOut(t * 2 - d, 0, half, d) + half + b;
}
float Easing::BounceEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return BounceEaseOut(t * 2, b, mid, d);
    return BounceEaseIn(t * 2 - d, mid, c, d);
}

// ---- Back ----
float Easing::BackEaseIn(float t, float b, float c, float d) {
    t /= d;
    // The last factor is negative until t is about 0.63, so the value first moves away from c,
    // past b, and then climbs to c.
    return (c - b) * t * t * ((kBackS + 1) * t - kBackS) + b;
}
float Easing::BackEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return (c - b) * (t * t * ((kBackS + 1) * t + kBackS) + 1) + b;
}
float Easing::BackEaseInOut(float t, float b, float c, float d) {
    // Each half covers only half the change, so the larger factor keeps the overshoot near 10
    // percent of the whole.
    const float s = kBackS * 1.525f;
    t /= d / 2;
    if (t < 1) return (c - b) / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return (c - b) / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
float Easing::BackEaseOutIn(float t, float b, float c, float d) {
    const float mid = b + (c - b) / 2;
    if (t < d / 2) return BackEaseOut(t * 2, b, mid, d);
    return BackEaseIn(t * 2 - d, mid, c, d);
}

}  // namespace Heddlow::Utilities
