#include "flow/states/StatePlanetComplete.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePlanetComplete::OnExitState() {}

void StatePlanetComplete::OnEnterState() {}

void StatePlanetComplete::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetComplete)
