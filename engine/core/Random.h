#pragma once
// Seedable pseudo-random numbers (xorshift128). Random is the one shared generator behind static
// calls, for the main thread only; RandomGenerator is the same thing as a value a component can
// own so its sequence does not depend on anyone else's draws.
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

class RandomGenerator {
public:
    // The four words of the generator; never all zero.
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    // Seeded from the operating system's entropy source.
    RandomGenerator();
    explicit RandomGenerator(int seed) { InitState(seed); }

    // The same seed always gives the same sequence.
    void InitState(int seed);
    State state() const { return _state; }
    // A state of all zeros would stick at zero forever; it is replaced by the state of seed 0.
    void SetState(const State& state);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    int Range(int min, int max);
    // Mixed or other number types: two integers draw an int, anything else a float.
    template <class A, class B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    auto Range(A min, B max) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
            return Range(static_cast<int>(min), static_cast<int>(max));
        else
            return Range(static_cast<float>(min), static_cast<float>(max));
    }

    // Uniform inside or on the unit sphere / disc.
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    // Uniform on the unit sphere's surface.
    Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    Quaternion rotation();
    Quaternion rotationUniform() { return rotation(); }
    // A colour from HSV and alpha ranges (all 0..1); the defaults give any hue, saturation and
    // value at full alpha.
    Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                   float valueMin = 0, float valueMax = 1, float alphaMin = 1, float alphaMax = 1);

    // The next raw 32-bit word.
    std::uint32_t NextUInt();

private:
    State _state;
};

// The shared generator. Main thread only.
class Random {
public:
    Random() = delete;

    static void InitState(int seed) { Shared().InitState(seed); }
    static RandomGenerator::State state() { return Shared().state(); }
    static void SetState(const RandomGenerator::State& state) { Shared().SetState(state); }

    // Uniform in [0, 1], both ends included.
    static float value() { return Shared().value(); }
    // Floats: [min, max] inclusive. Integers: [min, max), min when max <= min.
    template <class A, class B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    static auto Range(A min, B max) {
        return Shared().Range(min, max);
    }
    static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
    static Quaternion rotation() { return Shared().rotation(); }
    static Quaternion rotationUniform() { return Shared().rotation(); }
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                          float valueMin = 0, float valueMax = 1, float alphaMin = 1, float alphaMax = 1) {
        return Shared().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin, alphaMax);
    }

private:
    static RandomGenerator& Shared();
};

}  // namespace Engine
