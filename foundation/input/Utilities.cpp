/*
 * Joins an object's renderer bounds to the main camera's projection and leaves the circle test to
 * InputHandler.
 */
#include "foundation/input/Utilities.h"

#include "engine/core/GameObject.h"
#include "engine/render/Render.h"
#include "foundation/input/InputHandler.h"

using namespace Engine;

namespace Zephyn {

bool Utilities::ScreenSpaceHitCheck(GameObject* targetObject, Vector2 screenPosition) {
    // A null object yields a null renderer, so the check below covers both.
    const Renderer* renderer = targetObject ? targetObject->GetComponent<Renderer>() : nullptr;
    const Camera* camera = Camera::main();
    if (!renderer || !camera) return false;
    return Heddlow::InputHandler::ScreenSpaceHitCheck(
        renderer->bounds(), [camera](const Vector3& p) { return camera->WorldToScreenPoint(p); }, screenPosition);
}

}  // namespace Zephyn
