/*
 * Builds the progress buttons once and wires the close and clear buttons on entry. Setup is
 * reached from both Start and OnEnterState, so the buttons are there whichever runs first, and
 * _isInit makes later calls do nothing. The tap handlers look up the root and the progress handler
 * when tapped, not when wired.
 */
#include "flow/states/StateDebugMenu.h"

#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/devtools/UIGameStateButton.h"
#include "foundation/progress/ProgressHandler.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn {

void StateDebugMenu::Start() {
    StateBase::Start();
    Setup();
}

void StateDebugMenu::Setup() {
    if (_isInit) return;
    _isInit = true;
    if (Engine::RectTransform* panel = debugPanel.get()) {
        // Clears the buttons already under the panel before the new ones are made under
        // statesPanel.
        const std::vector<UIGameStateButton*> old = panel->GetComponentsInChildren<UIGameStateButton>(true);
        for (UIGameStateButton* button : old) Engine::Object::Destroy(button->gameObject());
    }
    UIGameStateButton* source = gameStateButtonTemplate.get();
    Engine::RectTransform* holder = statesPanel.get();
    // _isInit is already set here, so a missing template or holder is not looked for again.
    if (!source || !holder) return;
    for (int i = 1; i <= ProgressButtonCount; ++i)
        if (UIGameStateButton* button = Engine::Instantiate(source, holder->transform())) button->Init(i);
}

void StateDebugMenu::OnEnterState() {
    Setup();
    if (Engine::GameObject* feedback = didClearFeedback.get()) feedback->SetActive(false);
    GameHandler* root = GameHandler::UnsafeInstance();
    const Heddlow::StateMachine::StateBase* previous = root ? root->PreviousState() : nullptr;
    if (UI::ZephynUIButton* close = closeButton.get()) {
        // Close leads back to the view the menu was opened from. After a different previous state,
        // or none, onTapDown keeps what it had.
        if (dynamic_cast<const StateSunSelect*>(previous))
            close->onTapDown = [] {
                if (GameHandler* r = GameHandler::UnsafeInstance()) r->ChangeState<StateSunSelect>();
            };
        else if (dynamic_cast<const GameStates::StatePlanetSelect*>(previous))
            close->onTapDown = [] {
                if (GameHandler* r = GameHandler::UnsafeInstance()) r->ChangeState<GameStates::StatePlanetSelect>();
            };
    }
    if (UI::ZephynUIButton* clear = clearGameSaveButton.get()) {
        // The menu is looked up when the button is tapped, and just the feedback depends on it:
        // the deletion goes ahead even if the menu is gone.
        Engine::Ref<StateDebugMenu> self(this);
        clear->onTapDown = [self] {
            if (StateDebugMenu* menu = self.get())
                if (Engine::GameObject* feedback = menu->didClearFeedback.get()) feedback->SetActive(true);
            if (ProgressHandler* progress = ProgressHandler::Instance()) progress->DeleteSaveGameData();
        };
    }
}

void StateDebugMenu::OnExitState() {}

void StateDebugMenu::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateDebugMenu)
