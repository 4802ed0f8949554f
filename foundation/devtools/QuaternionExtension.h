#pragma once
// Quaternion blends on the raw four components, for tools that want them without the engine's
// normalising and clamping.
#include "engine/core/math/Quaternion.h"

namespace Zephyn::Extensions {

class QuaternionExtension {
public:
    // (1 - t) p + t q, not normalised; with shortWay and p . q < 0, p is negated first.
    static Engine::Quaternion Lerp(Engine::Quaternion p, Engine::Quaternion q, float t, bool shortWay);
    // Spherical interpolation from p to q with the same shortWay rule. Where p and q are so nearly
    // parallel (or opposite) that the arc's sine vanishes, the normalised Lerp stands in.
    static Engine::Quaternion Slerp(Engine::Quaternion p, Engine::Quaternion q, float t, bool shortWay);
    static Engine::Quaternion ScalarMultiply(Engine::Quaternion input, float scalar);
    static Engine::Quaternion Add(Engine::Quaternion p, Engine::Quaternion q);
};

}  // namespace Zephyn::Extensions
