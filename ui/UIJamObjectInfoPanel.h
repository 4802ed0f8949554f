#pragma once
// The name and description of the planet's jam instrument, shown during the planet-complete
// sequence.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Zephyn::UI {

class UIJamObjectInfoPanel : public Engine::Behaviour {
    ZE_OBJECT(UIJamObjectInfoPanel, "Zephyn.UI.UIJamObjectInfoPanel", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> infoText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("headerText", headerText);
        v("infoText", infoText);
    }

    void Show();
    void Hide();
};

}  // namespace Zephyn::UI
