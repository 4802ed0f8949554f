// Out-of-line parts of the small maths types: text forms, damping, colour spaces.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/math/Math.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

// Turns the small maths types into text, eases values toward a target, and converts colours
// between sRGB, linear and HSV and between byte blends. The text forms format each number first
// and then share one joining helper, so they differ only in opening text, labels and decimals.
// Damping exists once for a float and once as a template for vectors, both using the same decay
// factor; the caller keeps the velocity between calls, as it is read and rewritten on each step.
// The angle form only picks a nearer target and hands over to the float form.
std::string Fixed(float value, int decimals) { return ToStringFixed(value, decimals); }

// open, the parts joined by ", ", then ")". Built by appending: GCC 12 misreads chains of
// operator+ on strings at -O3 (-Wrestrict).
std::string Listed(const char* open, std::initializer_list<std::string> parts) {
    std::string out(open);
    bool first = true;
    for (const std::string& part : parts) {
        // The separator goes before each part except the first, so an empty list gives just the
        // opening text and ")".
        if (!first) out.append(", ");
        out.append(part);
        first = false;
    }
    out.push_back(')');
    return out;
}

// The spring step shared by the scalar and vector forms: with omega = 2 / smoothTime the
// exponential decay is approximated by 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
float DampFactor(float omega, float deltaTime) {
    // For x >= 0 the divisor is at least 1, so the factor stays within 0..1 and a long frame
    // cannot make the spring blow up. With omega 4 and a step of 0.25, x is 1 and the result 1 /
    // 2.715 = 0.368, close to e^-1.
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

std::string Vector2::ToString() const { return Listed("(", {Fixed(x, 2), Fixed(y, 2)}); }
std::string Vector3::ToString() const { return Listed("(", {Fixed(x, 2), Fixed(y, 2), Fixed(z, 2)}); }
std::string Vector4::ToString() const { return Listed("(", {Fixed(x, 2), Fixed(y, 2), Fixed(z, 2), Fixed(w, 2)}); }
std::string Vector2Int::ToString() const { return Listed("(", {std::to_string(x), std::to_string(y)}); }
std::string Vector3Int::ToString() const {
    return Listed("(", {std::to_string(x), std::to_string(y), std::to_string(z)});
}
std::string Color::ToString() const { return Listed("RGBA(", {Fixed(r, 3), Fixed(g, 3), Fixed(b, 3), Fixed(a, 3)}); }
std::string Color32::ToString() const {
    // std::to_string takes the bytes as int, so 255 prints as a number and not as a character.
    return Listed("RGBA(", {std::to_string(r), std::to_string(g), std::to_string(b), std::to_string(a)});
}
std::string Rect::ToString() const {
    return Listed("(", {"x:" + Fixed(x, 2), "y:" + Fixed(y, 2), "width:" + Fixed(width, 2), "height:" + Fixed(height, 2)});
}
std::string Bounds::ToString() const {
    std::string out("Center: ");
    out.append(center.ToString());
    out.append(", Extents: ");
    out.append(extents.ToString());
    return out;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A zero step would divide by zero below (a NaN velocity once at the target): nothing moves.
    if (!(deltaTime > 0)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float damp = DampFactor(omega, deltaTime);
    float originalTo = target;
    // Speed is limited by shortening the distance the spring sees: maxSpeed 10 and smoothTime 0.5
    // allow 5, so going from 0 to 100 aims at 5 in this step. originalTo keeps the real goal for
    // the overshoot test.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // From rest at 0 toward 10, with smoothTime 0.5, a step of 0.25 and no speed limit in play:
    // change is -10, temp -10, the new velocity 14.7 and the output 2.63. temp must be taken
    // before currentVelocity is overwritten.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * damp;
    float output = target + (change + temp) * damp;
    // Never overshoot: once past the target, stop on it.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Retargets to the equivalent angle on the shorter way round: 350 to 10 becomes 350 to 370.
    // The result is not wrapped back into 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {
template <class V>
V SmoothDampVector(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float damp = DampFactor(omega, deltaTime);
    V originalTo = target;
    // The limit applies to the vector's length, not to each axis, so the direction to the target
    // is kept.
    V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * damp;
    V output = target + (change + temp) * damp;
    // A positive dot product means the output lies beyond the goal as seen from the start.
    // Starting exactly on the goal gives 0, so the velocity is kept there.
    if (V::Dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        currentVelocity = V{};
    }
    return output;
}
}  // namespace

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::GammaToLinearSpace(float value) {
    // The straight segment near black also takes negative input, which would give NaN in the power
    // below. 0.5 becomes about 0.214.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float max = std::max({c.r, c.g, c.b});
    float min = std::min({c.r, c.g, c.b});
    float delta = max - min;
    v = max;
    s = max > 0 ? delta / max : 0.0f;
    // Greys have no hue, and going on would divide by zero.
    if (delta <= 0) {
        h = 0;
        return;
    }
    float sector;
    // Hue is counted in sixths of the circle around the largest channel: red near 0, green near 2,
    // blue near 4. (1, 0, 0.5) gives -0.5, which wraps to a hue of about 0.917.
    if (max == c.r) sector = (c.g - c.b) / delta;
    else if (max == c.g) sector = 2.0f + (c.b - c.r) / delta;
    else sector = 4.0f + (c.r - c.g) / delta;
    h = sector / 6.0f;
    if (h < 0) h += 1.0f;
    // Adding 1 to a tiny negative hue can round to exactly 1, which is brought back to 0.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out{v, v, v, 1};
    if (s != 0) {
        // Only the fraction of the hue counts, so 1.25 and -0.75 both act as 0.25: sector 1, f
        // 0.5, and with s and v at 1 the colour (0.5, 1, 0).
        float h6 = (h - std::floor(h)) * 6.0f;
        int sector = static_cast<int>(h6);
        float f = h6 - static_cast<float>(sector);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        // The remainder matters when a tiny negative hue rounds up to a full turn: h6 is then 6,
        // which must land in sector 0.
        switch (sector % 6) {
            case 0: out = {v, t, p, 1}; break;
            case 1: out = {q, v, p, 1}; break;
            case 2: out = {p, v, t, 1}; break;
            case 3: out = {p, q, v, 1}; break;
            case 4: out = {t, p, v, 1}; break;
            default: out = {v, p, q, 1}; break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
    // Truncates like a byte cast of the blended value; out-of-range blends stop at 0 and 255.
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
        // Written as a negated test so that NaN also ends at 0; with the cap below, the byte cast
        // never sees a value out of range. Halfway from 0 to 255 is 127.5 and gives 127.
        if (!(v > 0)) return std::uint8_t{0};
        return static_cast<std::uint8_t>(std::min(v, 255.0f));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace Engine
