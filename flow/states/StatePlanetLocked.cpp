#include "flow/states/StatePlanetLocked.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePlanetLocked::OnExitState() {}

void StatePlanetLocked::OnEnterState() {}

void StatePlanetLocked::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetLocked)
