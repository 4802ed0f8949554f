/*
 * Gives the orbit rings their angle and direction maths; both functions work on their arguments
 * alone and test for near-zero lengths before dividing.
 */
#include "world/OrbitBase.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitBase)

using Engine::Vector3;

float OrbitBase::RingAngle(const Vector3& reference, const Vector3& direction, const Vector3& cameraForward) {
    const float lengths = std::sqrt(reference.sqrMagnitude() * direction.sqrMagnitude());
    float unsignedAngle = 0.0f;
    if (lengths >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const float cosine = Engine::Mathf::Clamp(Vector3::Dot(reference, direction) / lengths, -1.0f, 1.0f);
        unsignedAngle = std::acos(cosine) * 57.29578f;
    }
    const float sign = Vector3::Dot(Vector3::Cross(reference, direction), cameraForward) >= 0.0f ? 1.0f : -1.0f;
    // With reference (1,0,0), direction (0,1,0) and forward (0,0,1) the sign is +1, so the angle
    // is 360 - 90 = 270.
    float angle = 360.0f - sign * unsignedAngle;
    angle -= std::floor(angle / 360.0f) * 360.0f;
    return Engine::Mathf::Clamp(angle, 0.0f, 360.0f);
}

Vector3 OrbitBase::BodyDirection(const Vector3& localPosition) {
    const float length = localPosition.magnitude();
    return length < 0.00001f ? Vector3::zero : localPosition / length;
}

}  // namespace Zephyn
