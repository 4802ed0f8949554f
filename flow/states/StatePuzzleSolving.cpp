#include "flow/states/StatePuzzleSolving.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePuzzleSolving::OnExitState() {}

void StatePuzzleSolving::OnEnterState() {}

void StatePuzzleSolving::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSolving)
