/*
 * Chooses between the authored landscape and portrait orbit spacings, asking the UI handler on
 * every call, so a stored result goes stale when the orientation changes.
 */
#include "world/GalaxyObject.h"

#include "engine/content/TypeRegistry.h"
#include "ui/UIHandler.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GalaxyObject)

float GalaxyObject::GetOrbitDistance() const {
    return UI::UIHandler::IsLandScape() ? sunOrbitDistanceLandscape : sunOrbitDistancePortrait;
}

float GalaxyObject::GetCenterDistance() const {
    return UI::UIHandler::IsLandScape() ? sunOrbitCenterDistanceLandScape : sunOrbitCenterDistancePortrait;
}

}  // namespace Zephyn
