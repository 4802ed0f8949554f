/*
 * Turns gamepad presses into calls on the jam handler and draws the matching legend lines. Show
 * registers the object as a controller receiver, and both Hide and OnDisable take it off again, so
 * the two ways of disappearing end the same way. SetRecordButtonIsRecording and SetClearActive
 * only restyle lines; the buttons themselves ask the handler for its state at the moment of the
 * press.
 */
#include "jam/navigation/JamModeNavigationSwitch.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/input/InputHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/RecorderRecording.h"
#include "ui/LegendItem.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeNavigationSwitch)

void JamModeNavigationSwitch::Show() {
    gameObject()->SetActive(true);
    // One entry however often it is shown: a second one would switch recording twice per press.
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    const std::pair<UI::Switch::LegendItem*, const UI::Switch::LegendData*> lines[] = {
        {playRandomLegend.get(), &playRandomLegendData},
        {recordLegend.get(), &recordLegendData},
        {clearButtonLegend.get(), &clearLegendData},
        {continueLegend.get(), &continueLegendData},
    };
    // A line that was not authored is null and is skipped; the others are still written.
    for (const auto& [item, data] : lines)
        if (item) item->Init(*data, Engine::Vector2(0.0f, 0.0f));
}

void JamModeNavigationSwitch::Hide() {
    gameObject()->SetActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void JamModeNavigationSwitch::SetRecordButtonIsRecording(bool state) {
    if (UI::Switch::LegendItem* line = recordLegend.get())
        line->SetColor(state ? Engine::Color(1.0f, 0.0f, 0.0f, 1.0f) : Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void JamModeNavigationSwitch::SetClearActive(bool state) {
    // The flag is kept even when there is no clear line to show or hide.
    _clearIsActive = state;
    if (UI::Switch::LegendItem* line = clearButtonLegend.get()) line->gameObject()->SetActive(state);
}

void JamModeNavigationSwitch::OnDisable() {
    // Switched off with its screen rather than through Hide: a hidden screen must not play.
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void JamModeNavigationSwitch::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void JamModeNavigationSwitch::OnControllerButton(XPlatButton button, bool state) {
    // Releases arrive here too; acting on them would toggle recording on press and again on
    // release.
    if (!state) return;
    JamModeHandler* handler = _jamModeHandler.get();
    if (!handler) return;
    switch (button) {
        case XPlatButton::Back: handler->SaveAndContinue(); break;
        case XPlatButton::Retry:
            // Before a recording exists there is nothing to clear, so Retry does nothing.
            if (Recorder::Recording* recording = handler->CurrentRecording().get()) recording->ClearEvents();
            break;
        case XPlatButton::Cycle: handler->SetIsRecording(!handler->IsRecording()); break;
        default: break;
    }
}

}  // namespace Zephyn::JamMode
