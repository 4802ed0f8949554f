#include "flow/states/StatePlanetInfo.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePlanetInfo::OnExitState() {}

void StatePlanetInfo::OnEnterState() {}

void StatePlanetInfo::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetInfo)
