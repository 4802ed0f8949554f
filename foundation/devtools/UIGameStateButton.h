#pragma once
// A button of the development menu that gives the player a debug progress of a number of
// completed sun systems and goes back to the view the menu was opened from.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Zephyn {

class UIGameStateButton : public Engine::Behaviour {
    ZE_OBJECT(UIGameStateButton, "Zephyn.UIGameStateButton", Engine::Behaviour)

public:
    // Authored; either can be null.
    Engine::Ref<Engine::Text> textField;
    Engine::Ref<UI::ZephynUIButton> button;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
        v("button", button);
    }

    // Labels the button "{index} systems completed"; a tap logs the label, sets that debug progress
    // on the progress store and re-enters the galaxy or planet selection when the menu came from it.
    void Init(int index);
};

}  // namespace Zephyn
