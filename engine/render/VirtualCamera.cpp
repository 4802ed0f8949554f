/*
 * Copies a rig's pose and lens settings onto a camera as a one-off, so a rig that moves or changes
 * afterwards has to be applied again.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

ZE_REGISTER(VirtualCamera)

void VirtualCamera::ApplyTo(Camera* camera) const {
    if (!camera) return;
    camera->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    camera->fieldOfView = fieldOfView;
    camera->orthographicSize = orthographicSize;
    camera->nearClipPlane = nearClipPlane;
    camera->farClipPlane = farClipPlane;
}

}  // namespace Engine
