#include "flow/states/StatePlanetSelect.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePlanetSelect::OnExitState() {}

void StatePlanetSelect::OnEnterState() {}

void StatePlanetSelect::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetSelect)
