#include "world/CompositionSettings.h"

#include "engine/render/Camera.h"

using namespace Engine;

namespace Zephyn {

Vector3 CompositionSettings::GetScreenPosition(const Camera* camera) const {
    if (!camera) return Vector3::zero;
    return camera->ViewportToWorldPoint(Vector3(screenPosition.x, screenPosition.y, depth));
}

}  // namespace Zephyn
