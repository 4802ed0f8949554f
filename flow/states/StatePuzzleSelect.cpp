#include "flow/states/StatePuzzleSelect.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"

namespace Zephyn::GameStates {

void StatePuzzleSelect::OnExitState() {}

void StatePuzzleSelect::OnEnterState() {}

void StatePuzzleSelect::OnStateUpdate(float) {}

void StatePuzzleSelect::ZoomToPlanetSelect() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StatePlanetSelect>();
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSelect)
