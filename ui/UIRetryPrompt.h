/*
 * Gives content a prompt panel that UI events can open and close by method name, through
 * CallBoundMethod, while code can call Show and Hide directly.
 */
#pragma once
// A two-button replay prompt with confirm and cancel. Nothing binds its buttons.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIRetryPrompt : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(UIRetryPrompt, "Zephyn.UI.UIRetryPrompt", Engine::Behaviour)

public:
    // Content binds Show, Hide to UI events.
    bool CallBoundMethod(const std::string& method) override {
        // Names are compared exactly, case included; a match runs the method and returns true, and
        // other names fall through to false without an effect.
        if (method == "Show") {
            Show();
            return true;
        }
        if (method == "Hide") {
            Hide();
            return true;
        }
        return false;
    }

    Engine::Ref<ZephynUIButton> yesButton;
    Engine::Ref<ZephynUIButton> noButton;
    Engine::Ref<Engine::Text> headerText;
    Engine::LocalizedString replayText;
    Engine::LocalizedString cancelText;
    Engine::LocalizedString confirmText;

    template <class V>
    void Reflect(V& v) {
        // The base class's fields come first, then each field here under its own name as key.
        Behaviour::Reflect(v);
        v("yesButton", yesButton);
        v("noButton", noButton);
        v("headerText", headerText);
        v("replayText", replayText);
        v("cancelText", cancelText);
        v("confirmText", confirmText);
    }

    void Show();
    void Hide();
};

}  // namespace Zephyn::UI
