#pragma once
// The name and description of the planet's jam instrument, shown during the planet-complete
// sequence.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTyper.h"

namespace Zephyn::UI {

class UIJamObjectInfoPanel : public Engine::Behaviour {
    ZE_OBJECT(UIJamObjectInfoPanel, "Zephyn.UI.UIJamObjectInfoPanel", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> infoText;
    // Types the instrument's description into its own object's text; can be null.
    Engine::Ref<Engine::TextTyper> textAnimatorPlayer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("headerText", headerText);
        v("infoText", infoText);
        v("textAnimatorPlayer", textAnimatorPlayer);
    }

    // Names the current planet's jam instrument and types in its description; without a current
    // planet or instrument the texts stay as they were (the info emptied).
    void Show();
    void Hide();
};

}  // namespace Zephyn::UI
