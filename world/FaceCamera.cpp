/*
 * Turns the object against the camera's view direction, keeping its rotation while no camera is
 * found.
 */
#include "world/FaceCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Quaternion.h"
#include "world/CameraController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::FaceCamera)

void FaceCamera::LateUpdate() {
    Engine::Camera* camera = trackCamera.get();
    if (!camera)
        if (const CameraController* controller = CameraController::Instance()) camera = controller->Camera();
    if (!camera) return;
    _trackTransform = camera->transform();
    // Uses the camera's direction, not its position, so billboards across the view stay parallel.
    transform()->SetRotation(Engine::Quaternion::LookRotation(-_trackTransform->forward(), Engine::Vector3::up));
}

}  // namespace Zephyn
