#include "flow/states/StatePuzzleComplete.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePuzzleComplete::OnExitState() {}

void StatePuzzleComplete::OnEnterState() {}

void StatePuzzleComplete::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleComplete)
