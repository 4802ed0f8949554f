#pragma once
// Scalar maths with the conventions the game's numbers were authored against: angles in degrees
// where the name says Angle, Round is banker's rounding, Sign(0) is 1, Approximately is relative.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// The smallest positive (denormal) float, not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

namespace detail {
template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
// Mixed int/float arguments pick the float overload, as an implicit int->float widening would.
template <class... T>
using Pick = std::conditional_t<(std::is_integral_v<T> && ...), int, float>;
}  // namespace detail

inline float Sin(float f) { return std::sin(f); }
inline float Cos(float f) { return std::cos(f); }
inline float Tan(float f) { return std::tan(f); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float power) { return std::exp(power); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }

template <detail::Number A>
constexpr auto Abs(A value) {
    using T = detail::Pick<A>;
    T v = static_cast<T>(value);
    return v < 0 ? -v : v;
}
template <detail::Number A, detail::Number B>
constexpr auto Min(A a, B b) {
    using T = detail::Pick<A, B>;
    return static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}
template <detail::Number A, detail::Number B>
constexpr auto Max(A a, B b) {
    using T = detail::Pick<A, B>;
    return static_cast<T>(a) > static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}
// An empty list answers 0.
constexpr float Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0;
    float m = *values.begin();
    for (float v : values) m = v < m ? v : m;
    return m;
}
constexpr float Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0;
    float m = *values.begin();
    for (float v : values) m = v > m ? v : m;
    return m;
}
constexpr int Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = v < m ? v : m;
    return m;
}
constexpr int Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = v > m ? v : m;
    return m;
}

template <detail::Number V, detail::Number A, detail::Number B>
constexpr auto Clamp(V value, A min, B max) {
    using T = detail::Pick<V, A, B>;
    T v = static_cast<T>(value), lo = static_cast<T>(min), hi = static_cast<T>(max);
    if (v < lo) v = lo;
    else if (v > hi) v = hi;
    return v;
}
constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
inline float Round(float f) { return std::nearbyint(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
namespace detail {
// NaN and values beyond the int range give INT_MIN, as the hardware conversion does, instead of
// undefined behaviour.
inline int ToIntChecked(float whole) {
    if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
}  // namespace detail
inline int RoundToInt(float f) { return detail::ToIntChecked(std::nearbyint(f)); }
inline int FloorToInt(float f) { return detail::ToIntChecked(std::floor(f)); }
inline int CeilToInt(float f) { return detail::ToIntChecked(std::ceil(f)); }

// True when a and b differ by less than a millionth of the larger magnitude (or a few denormals).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length]; negative t wraps from the top (-1 in 3 gives 2).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Moves at most maxDelta toward target; a negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// The shortest signed difference from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}
// Interpolates degrees along the shorter way round; t is clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Hermite ease between from and to; t is clamped.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// A critically damped spring toward target; smoothTime is roughly the seconds to get there,
// velocity is the caller's state between calls, maxSpeed caps units per second.
// A deltaTime of zero or less leaves current and velocity as they are.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Zero is not a power of two.
constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
// The smallest power of two >= value; 0 for values <= 0.
constexpr int NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}
// The nearest power of two; ties go up (3 -> 4).
constexpr int ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int next = NextPowerOfTwo(value);
    if (next <= 0) return 1 << 30;  // above 2^30 the next power does not fit an int
    int prev = next >> 1;
    return (value - prev) < (next - value) ? prev : next;
}

// The sRGB transfer curve; values are 0..1 colour channels.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

}  // namespace Engine::Mathf
