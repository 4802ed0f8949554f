#pragma once
// RGBA colours: Color in floats (0..1, more for HDR), Color32 in bytes. Colours compare exactly.
#include <cstdint>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Colours and Vector4s convert both ways, (r, g, b, a) <-> (x, y, z, w).
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    // Index 0..3 is r, g, b, a; anything else throws ArgumentOutOfRangeException.
    float& operator[](int index) {
        switch (index) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // This colour read as sRGB, converted to linear; alpha unchanged.
    Color linear() const;
    // This colour read as linear, converted to sRGB; alpha unchanged.
    Color gamma() const;

    // "RGBA(1.000, 0.000, 0.000, 1.000)"
    std::string ToString() const;

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& c, float d) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
    friend constexpr Color operator*(float d, const Color& c) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
    friend constexpr Color operator/(const Color& c, float d) { return {c.r / d, c.g / d, c.b / d, c.a / d}; }
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float d) { return *this = *this * d; }
    constexpr Color& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Hue, saturation and value, each 0..1 (hue 0 is red); alpha is ignored.
    static void RGBToHSV(const Color& rgbColor, float& h, float& s, float& v);
    // Hue wraps around; with hdr false the result is clamped to 0..1. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
// Not pure yellow: the original engine's yellow is slightly warm, and authored tints assume it.
inline constexpr Color Color::yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel is clamped to 0..1, scaled by 255 and rounded half to even.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    std::uint8_t& operator[](int index) {
        switch (index) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    std::uint8_t operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

    // "RGBA(255, 0, 0, 255)"
    std::string ToString() const;

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t);
    static Color32 Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

private:
    static std::uint8_t ToByte(float channel) {
        if (!(channel > 0)) return 0;  // also NaN
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
    }
};

}  // namespace Engine
