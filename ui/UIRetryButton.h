#pragma once
// The retry corner button of puzzle solving; the puzzle-complete bar uses the same button for its
// retry and continue answers.
#include <functional>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIRetryButton : public Engine::Behaviour {
    ZE_OBJECT(UIRetryButton, "Zephyn.UI.UIRetryButton", Engine::Behaviour)

public:
    // Run by a press; empty: nothing.
    std::function<void()> onTap;
    // Authored: the machine with the triggers "Show" and "Hide"; can be null.
    Engine::Ref<Engine::Animator> animator;
    // Authored: the button starts hidden and inactive.
    bool startHidden = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("animator", animator);
        v("startHidden", startHidden);
    }

    // Shown from the call; the underlying button becomes active only after delay seconds (scaled),
    // so presses during the delay are ignored.
    void Show(float delay);
    void Hide();
    bool IsShown() const { return _isShown; }
    void OnTap();

    void Start() override;

private:
    ZephynUIButton* Button();

    Engine::Ref<ZephynUIButton> _uiButton;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _showTick;
    bool _isShown = false;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
