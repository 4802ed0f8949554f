#include "foundation/devtools/QuaternionExtension.h"

#include <algorithm>
#include <cmath>

using Engine::Quaternion;

namespace Zephyn::Extensions {
namespace {

// Below this the arc's sine is lost in rounding and dividing by it would blow up.
constexpr double kMinSine = 1e-6;

}  // namespace

Quaternion QuaternionExtension::Lerp(Quaternion p, Quaternion q, float t, bool shortWay) {
    if (shortWay && Quaternion::Dot(p, q) < 0.0f) p = ScalarMultiply(p, -1.0f);
    return Add(ScalarMultiply(p, 1.0f - t), ScalarMultiply(q, t));
}

Quaternion QuaternionExtension::Slerp(Quaternion p, Quaternion q, float t, bool shortWay) {
    if (shortWay && Quaternion::Dot(p, q) < 0.0f) p = ScalarMultiply(p, -1.0f);
    // Unit inputs can still give a dot a rounding past +-1, where acos has no answer.
    const double dot = std::clamp(static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y +
                                      static_cast<double>(p.z) * q.z + static_cast<double>(p.w) * q.w,
                                  -1.0, 1.0);
    const double theta = std::acos(dot);
    const double sine = std::sin(theta);
    if (sine < kMinSine) return Quaternion::Normalize(Lerp(p, q, t, false));
    const float a = static_cast<float>(std::sin((1.0 - t) * theta) / sine);
    const float b = static_cast<float>(std::sin(t * theta) / sine);
    return Add(ScalarMultiply(p, a), ScalarMultiply(q, b));
}

Quaternion QuaternionExtension::ScalarMultiply(Quaternion input, float scalar) {
    return Quaternion(input.x * scalar, input.y * scalar, input.z * scalar, input.w * scalar);
}

Quaternion QuaternionExtension::Add(Quaternion p, Quaternion q) {
    return Quaternion(p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w);
}

}  // namespace Zephyn::Extensions
