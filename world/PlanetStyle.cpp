/*
 * Passes a request to refresh the compositions on to the camera controller, if there is one.
 */
#include "world/PlanetStyle.h"

#include "engine/content/TypeRegistry.h"
#include "world/CameraController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetStyle)

void PlanetStyle::UpdateComposition() {
    if (CameraController* camera = CameraController::Instance()) camera->UpdateComposition();
}

}  // namespace Zephyn
