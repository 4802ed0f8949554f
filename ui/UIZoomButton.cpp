/*
 * Forwards presses of the ZephynUIButton on the same object to the bound action, but only while
 * shown, and drives the animator's show and hide triggers. The shown flag flips at once in Show
 * and Hide, while the show animation waits for its delay.
 */
#include "ui/UIZoomButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "publisher/screen/YuvoManager.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIZoomButton)

void UIZoomButton::Start() {
    _uiButton = GetComponent<ZephynUIButton>();
    Engine::Ref<UIZoomButton> self(this);
    if (ZephynUIButton* button = _uiButton.get())
        button->onTapDown = [self] {
            if (UIZoomButton* zoom = self.get()) zoom->OnTap();
        };
}

void UIZoomButton::OnTap() {
    if (!_isShown || !onTap) return;
    // A copy: the action may bind the button anew.
    std::function<void()> action = onTap;
    action();
}

void UIZoomButton::SetTrigger(const char* set) {
    Engine::Animator* animator = newAnimator.get();
    if (!animator) return;
    // Clearing both first keeps an earlier trigger that was not yet consumed from firing after the
    // new one.
    animator->ResetTrigger("Show");
    animator->ResetTrigger("Hide");
    animator->SetTrigger(set);
}

void UIZoomButton::Show(float delay) {
    if (!_showTick) _showTick.emplace("UIZoomButton");
    _showTick->Stop(false);
    _isShown = true;
    Engine::Ref<UIZoomButton> self(this);
    _showTick->DelayedAction(delay, [self] {
        UIZoomButton* zoom = self.get();
        // Hide leaves the ticker running, so this check is what drops a late show.
        if (zoom && zoom->_isShown) zoom->SetTrigger("Show");
    });
}

void UIZoomButton::Hide() {
    _isShown = false;
    SetTrigger("Hide");
    YuvoManager::GetInstance()->HideTipButton();
}

}  // namespace Zephyn::UI
