#include "flow/states/StatePlanetSelect.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunSelect.h"

namespace Zephyn::GameStates {

void StatePlanetSelect::OnExitState() {}

void StatePlanetSelect::OnEnterState() {}

void StatePlanetSelect::OnStateUpdate(float) {}

void StatePlanetSelect::GoToSunSystemSelect() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSunSelect>();
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetSelect)
