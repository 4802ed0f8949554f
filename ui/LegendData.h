#pragma once
// One authored legend line: a controller button and the localised name of what it does.
#include "engine/loc/Localization.h"
#include "foundation/settings/ButtonIconHandler.h"

namespace Zephyn::UI::Switch {

// Known to the game as LegendPanel.LegendData. Two records are the same line when both fields
// match.
struct LegendData {
    ButtonIconHandler::ControllerButtons button = ButtonIconHandler::ControllerButtons::A;
    Engine::LocalizedString name;

    template <class V>
    void Reflect(V& v) {
        v("button", button);
        v("name", name);
    }
    bool operator==(const LegendData& o) const { return button == o.button && name == o.name; }
};

}  // namespace Zephyn::UI::Switch
