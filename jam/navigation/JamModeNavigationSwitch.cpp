#include "jam/navigation/JamModeNavigationSwitch.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/input/InputHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/RecorderRecording.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeNavigationSwitch)

void JamModeNavigationSwitch::Show() {
    gameObject()->SetActive(true);
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
}

void JamModeNavigationSwitch::Hide() {
    gameObject()->SetActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void JamModeNavigationSwitch::OnDisable() {
    // Switched off with its screen rather than through Hide: a hidden screen must not play.
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void JamModeNavigationSwitch::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void JamModeNavigationSwitch::OnControllerButton(XPlatButton button, bool state) {
    if (!state) return;
    JamModeHandler* handler = _jamModeHandler.get();
    if (!handler) return;
    switch (button) {
        case XPlatButton::Back: handler->SaveAndContinue(); break;
        case XPlatButton::Retry:
            if (Recorder::Recording* recording = handler->CurrentRecording().get()) recording->ClearEvents();
            break;
        case XPlatButton::Cycle: handler->SetIsRecording(!handler->IsRecording()); break;
        default: break;
    }
}

}  // namespace Zephyn::JamMode
