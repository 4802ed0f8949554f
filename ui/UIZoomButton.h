#pragma once
// The zoom-out (back) corner button of the touch layouts. It runs whatever the current state or
// panel bound to it; a binding replaces the one before.
#include <functional>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIZoomButton : public Engine::Behaviour {
    ZE_OBJECT(UIZoomButton, "Zephyn.UI.UIZoomButton", Engine::Behaviour)

public:
    // Replaced by whoever binds the button; empty: a tap does nothing.
    std::function<void()> onTap;
    // Authored: the machine with the triggers "Show" and "Hide"; can be null.
    Engine::Ref<Engine::Animator> newAnimator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("newAnimator", newAnimator);
    }

    // Counts as shown from the call; the "Show" trigger follows after delay seconds (scaled time).
    void Show(float delay);
    void Hide();
    bool IsShown() const { return _isShown; }
    // The underlying button's press.
    void OnTap();

    void Start() override;

private:
    void SetTrigger(const char* set);

    Engine::Ref<ZephynUIButton> _uiButton;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _showTick;
    bool _isShown = false;
};

}  // namespace Zephyn::UI
