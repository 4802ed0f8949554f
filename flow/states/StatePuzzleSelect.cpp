#include "flow/states/StatePuzzleSelect.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StatePuzzleSelect::OnExitState() {}

void StatePuzzleSelect::OnEnterState() {}

void StatePuzzleSelect::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSelect)
