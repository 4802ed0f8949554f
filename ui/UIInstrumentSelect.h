#pragma once
// An instrument chooser of the debug menu. Nothing creates its entries.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Zephyn::UI {
class UIInstrumentSelectButton;
}

class UIInstrumentSelect : public Engine::Behaviour {
    ZE_OBJECT(UIInstrumentSelect, "UIInstrumentSelect", Engine::Behaviour)

public:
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
