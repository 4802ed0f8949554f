#pragma once
// The record-crate corner button of the touch layouts. It stays hidden until the first planet is
// completed, whatever its callers ask.
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIRecordCrateButton : public Engine::Behaviour {
    ZE_OBJECT(UIRecordCrateButton, "Zephyn.UI.UIRecordCrateButton", Engine::Behaviour)

public:
    // Authored; each can be null.
    Engine::Ref<ZephynUIButton> uiButton;
    Engine::Ref<Engine::Animator> animator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uiButton", uiButton);
        v("animator", animator);
    }

    // Nothing before a planet was completed; else active at once, shown after delay seconds.
    void Show(float delay);
    // The instant flag makes no difference: the animation always plays.
    void Hide(bool instant);
    bool IsActive() const { return _isActive; }
    // The button's release: opens the record crate, remembering the state to go back to.
    void OnTapUp();

private:
    bool _isActive = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _showTracker;
};

}  // namespace Zephyn::UI
