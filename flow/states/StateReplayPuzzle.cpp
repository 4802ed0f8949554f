#include "flow/states/StateReplayPuzzle.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::GameStates {

void StateReplayPuzzle::OnExitState() {}

void StateReplayPuzzle::OnEnterState() {}

void StateReplayPuzzle::OnStateUpdate(float) {}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StateReplayPuzzle)
