#pragma once
// The settings menu of a layout, opened and closed by the layout for the settings state.
#include "engine/core/Behaviour.h"

namespace Zephyn::UI {

class UISettingsPanel : public Engine::Behaviour {
    ZE_OBJECT(UISettingsPanel, "Zephyn.UI.UISettingsPanel", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    void Show();
    // instant: without the closing animation.
    void Hide(bool instant);
    bool IsShown() const { return _isShown; }

private:
    bool _isShown = false;
};

}  // namespace Zephyn::UI
