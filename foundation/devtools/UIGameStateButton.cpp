/*
 * Init writes the label and installs the tap handler on the authored button. A tap sets the debug
 * progress first and changes the state second, so a view that reads the progress on entry finds
 * the new number.
 */
#include "foundation/devtools/UIGameStateButton.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn {

void UIGameStateButton::Init(int index) {
    const std::string label = std::to_string(index) + " systems completed";
    if (Engine::Text* text = textField.get()) text->SetText(label);
    UI::ZephynUIButton* tapButton = button.get();
    if (!tapButton) return;
    // Captures copies of the label and index, not this component.
    tapButton->onTapDown = [label, index] {
        Engine::Debug::Log(label);
        if (ProgressHandler* progress = ProgressHandler::Instance())
            progress->SetDebugProgress(index);
        else
            Engine::Debug::LogWarning("no progress store to set the debug progress on");
        GameHandler* root = GameHandler::Instance();
        // A null or other previous state fails both casts, and the current state then stays as it
        // is.
        Heddlow::StateMachine::StateBase* previous = root->PreviousState();
        if (dynamic_cast<StateSunSelect*>(previous))
            root->ChangeState<StateSunSelect>();
        else if (dynamic_cast<GameStates::StatePlanetSelect*>(previous))
            root->ChangeState<GameStates::StatePlanetSelect>();
    };
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::UIGameStateButton)
