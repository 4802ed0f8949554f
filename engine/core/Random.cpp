#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {
namespace {
constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr float kTwoPi = Mathf::PI * 2.0f;
}  // namespace

RandomGenerator::RandomGenerator() {
    std::random_device device;
    InitState(static_cast<int>(device()));
}

void RandomGenerator::InitState(int seed) {
    // Spread one word into four with the usual multiplicative seed expansion; the +1 keeps the
    // state from ever being all zero, even for seed 0.
    _state.s0 = static_cast<std::uint32_t>(seed);
    _state.s1 = _state.s0 * kSeedMultiplier + 1u;
    _state.s2 = _state.s1 * kSeedMultiplier + 1u;
    _state.s3 = _state.s2 * kSeedMultiplier + 1u;
}

void RandomGenerator::SetState(const State& state) {
    if (state == State{}) {
        InitState(0);
        return;
    }
    _state = state;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

float RandomGenerator::value() {
    // 23 random bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    // Weighted form: t = 0 and t = 1 give the bounds exactly, and nothing overflows for huge spans.
    float r = min * (1.0f - t) + max * t;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scale the word into the span by its high bits rather than taking a modulo.
    std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

Vector3 RandomGenerator::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float phi = value() * kTwoPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    // The cube root spreads points evenly by volume instead of bunching them at the centre.
    Vector3 dir = onUnitSphere();
    return dir * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    float angle = value() * kTwoPi;
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's method: uniform over all rotations.
    float u1 = value(), u2 = value() * kTwoPi, u3 = value() * kTwoPi;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                                float valueMax, float alphaMin, float alphaMax) {
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace Engine
