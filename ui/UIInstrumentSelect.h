#pragma once
// An instrument chooser of the debug menu. Nothing creates its entries.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"

namespace Zephyn::UI {
class UIInstrumentSelectButton;
}

class UIInstrumentSelect : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(UIInstrumentSelect, "UIInstrumentSelect", Engine::Behaviour)

public:
    // Content binds Show, Hide to UI events.
    bool CallBoundMethod(const std::string& method) override {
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

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> instrumentSelectTemplate;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("canvasGroup", canvasGroup);
        v("instrumentSelectTemplate", instrumentSelectTemplate);
    }

    // Transparent, and every entry among the children is destroyed.
    void Hide();
    void Show();
    // Only the given entry's select button stays up.
    void ShowSelectButton(Zephyn::UI::UIInstrumentSelectButton* entry);

    void Start() override { Hide(); }

private:
    std::vector<Engine::Ref<Zephyn::UI::UIInstrumentSelectButton>> _instrumentSelectButtons;
};
