/*
 * Remembers on entry which state the machine came from and shows the settings menu over it. Exit
 * tests the type of that remembered state, asks the machine for the same type again and hides the
 * menu. Without a machine there is no state change, but the menu is still hidden.
 */
#include "flow/states/StateSettings.h"

#include "engine/content/TypeRegistry.h"
#include "flow/states/StateDebugMenu.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunLocked.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/statemachine/StateMachineBase.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"

namespace Zephyn {

using namespace GameStates;

namespace {

// Matches by dynamic_cast, so a null previous state gives false and the next candidate is tried.
template <class T>
bool ReEnter(Heddlow::StateMachine::StateMachineBase* machine, Heddlow::StateMachine::StateBase* previous) {
    if (!dynamic_cast<T*>(previous)) return false;
    machine->ChangeState<T>();
    return true;
}

}  // namespace

void StateSettings::Exit() {
    Heddlow::StateMachine::StateMachineBase* machine = stateMachine();
    Heddlow::StateMachine::StateBase* previous = _prevState.get();
    if (machine) {
        // The || chain stops at the first match, so at most one ChangeState runs here. A new view
        // that opens the settings needs its own entry, or closing them leads to StateSunSelect.
        const bool reentered =
            ReEnter<StateSunSelect>(machine, previous) || ReEnter<StateGameTitle>(machine, previous) ||
            ReEnter<StatePlanetSelect>(machine, previous) || ReEnter<StatePuzzleSelect>(machine, previous) ||
            ReEnter<StatePuzzleSolving>(machine, previous) || ReEnter<StateDebugMenu>(machine, previous) ||
            ReEnter<StateSunInfo>(machine, previous) || ReEnter<StateSunLocked>(machine, previous);
        // Staying here would leave the player without a menu and without input.
        if (!reentered) machine->ChangeState<StateSunSelect>();
    }
    if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->HideSettingsMenu();
}

void StateSettings::OnExitState() {}

void StateSettings::OnEnterState() {
    Heddlow::StateMachine::StateMachineBase* machine = stateMachine();
    _prevState = Engine::Ref<Heddlow::StateMachine::StateBase>(machine ? machine->PreviousState() : nullptr);
    if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->ShowSettingsMenu();
}

void StateSettings::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSettings)
