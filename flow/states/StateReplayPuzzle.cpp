/*
 * Polls two buttons and turns the first accepted press into a single state change, with _didSelect
 * blocking further ones.
 */
#include "flow/states/StateReplayPuzzle.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/input/XPlatInputManager.h"
#include "puzzle/PuzzleController.h"

namespace Zephyn::GameStates {

void StateReplayPuzzle::OnStateUpdate(float stateTime) {
    if (stateTime < 0.5f || _didSelect) return;
    XPlatInputManager* input = XPlatInputManager::Instance();
    GameHandler* root = GameHandler::Instance();
    if (input->IsButtonDown(XPlatButton::Primary)) {
        _didSelect = true;
        // Restarted before the change, so StatePuzzleSolving is entered with the puzzle already
        // reset.
        if (PuzzleController* puzzle = root->CurrentPuzzle()) puzzle->Restart();
        root->ChangeState<StatePuzzleSolving>();
    } else if (input->IsButtonDown(XPlatButton::Back)) {
        _didSelect = true;
        root->ChangeState<StatePuzzleSelect>();
        // Cleared after the change, so code run inside ChangeState still finds the puzzle set.
        root->SetCurrentPuzzle(nullptr);
    }
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StateReplayPuzzle)
