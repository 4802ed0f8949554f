#include "flow/states/StatePuzzleSelect.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "world/Planet.h"

namespace Zephyn::GameStates {

void StatePuzzleSelect::OnExitState() {}

void StatePuzzleSelect::OnEnterState() {}

void StatePuzzleSelect::OnStateUpdate(float) {}

void StatePuzzleSelect::ZoomToPlanetSelect() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StatePlanetSelect>();
}

void StatePuzzleSelect::StopPlanetAudio() {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (Planet* planet = root ? root->CurrentPlanet() : nullptr) planet->StopMusic();
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSelect)
