#pragma once
// The settings corner button of the touch layouts: it always leads to the settings state.
#include <functional>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UISettingsButton : public Engine::Behaviour {
    ZE_OBJECT(UISettingsButton, "Zephyn.UI.UISettingsButton", Engine::Behaviour)

public:
    // Run before the change of state when set.
    std::function<void()> onTap;
    // Authored; each can be null.
    Engine::Ref<Engine::Animator> animator;
    bool startHidden = false;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("animator", animator);
        v("startHidden", startHidden);
        v("canvasGroup", canvasGroup);
    }

    // Counts as shown only once delay seconds (scaled) have passed; presses before are ignored.
    void Show(float delay);
    void Hide();
    bool IsShown() const { return _isShown; }
    void OnTap();

    void Start() override;

private:
    void SetTrigger(const char* set);

    Engine::Ref<ZephynUIButton> _uiButton;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _showTick;
    bool _isShown = false;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
