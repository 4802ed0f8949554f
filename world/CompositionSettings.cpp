/*
 * Projects the record's viewport point out to its depth; the result depends on where the camera
 * stands at the call.
 */
#include "world/CompositionSettings.h"

#include "engine/render/Camera.h"

namespace Zephyn {

Engine::Vector3 CompositionSettings::GetScreenPosition(const Engine::Camera* camera) const {
    if (!camera) return Engine::Vector3::zero;
    return camera->ViewportToWorldPoint(Engine::Vector3(screenPosition.x, screenPosition.y, depth));
}

}  // namespace Zephyn
