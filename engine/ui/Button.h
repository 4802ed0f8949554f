#pragma once
// Button: a tap target that raises onClick. Input (a pointer release over it, a gamepad submit)
// reaches it through Press.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable {
    ZE_OBJECT(Button, "Engine.Button", Selectable)

public:
    // Handlers run in the order they were added; a handler that throws is logged.
    Event<> onClick;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
    }

    // A click: raises onClick when the button is interactable.
    void Press();
};

}  // namespace Engine
