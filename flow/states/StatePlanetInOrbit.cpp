#include "flow/states/StatePlanetInOrbit.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePlanetInOrbit::OnExitState() {}

void StatePlanetInOrbit::OnEnterState() {}

void StatePlanetInOrbit::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetInOrbit)
