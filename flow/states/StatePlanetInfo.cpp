#include "flow/states/StatePlanetInfo.h"

#include "engine/content/TypeRegistry.h"
#include "world/Planet.h"

namespace Zephyn::GameStates {

void StatePlanetInfo::OnExitState() {}

void StatePlanetInfo::OnEnterState() {}

void StatePlanetInfo::OnStateUpdate(float) {}

void StatePlanetInfo::SetFocusedPlanet(Planet* planet) { _focusedPlanet = planet; }

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetInfo)
