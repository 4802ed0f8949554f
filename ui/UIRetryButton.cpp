/*
 * Drives a corner button that runs whatever callback onTap holds. Start binds the press, and Show
 * and Hide switch the underlying button and set the animator triggers; all three reach that button
 * through Button, so the lookup does not depend on which runs first.
 */
#include "ui/UIRetryButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "publisher/screen/YuvoManager.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIRetryButton)

ZephynUIButton* UIRetryButton::Button() {
    // Show and Hide may come before the scene started this button.
    if (!_uiButton) _uiButton = GetComponent<ZephynUIButton>();
    return _uiButton.get();
}

void UIRetryButton::Start() {
    Engine::Ref<UIRetryButton> self(this);
    if (ZephynUIButton* button = Button())
        button->onTapDown = [self] {
            if (UIRetryButton* retry = self.get()) retry->OnTap();
        };
    _isInit = true;
    if (startHidden) {
        if (Engine::Animator* a = animator.get()) a->SetTrigger("Hide");
        if (ZephynUIButton* button = Button()) button->SetIsActive(false);
    }
}

void UIRetryButton::OnTap() {
    if (!onTap) return;
    // Runs a copy, because the callback may replace or clear onTap, and a std::function must not
    // be destroyed while it is running.
    std::function<void()> action = onTap;
    action();
}

void UIRetryButton::Show(float delay) {
    _isShown = true;
    if (!_showTick) _showTick.emplace("UIRetryButton");
    _showTick->Stop(false);
    Engine::Ref<UIRetryButton> self(this);
    _showTick->DelayedAction(delay, [self] {
        UIRetryButton* retry = self.get();
        if (!retry) return;
        if (ZephynUIButton* button = retry->Button()) button->SetIsActive(true);
        if (Engine::Animator* a = retry->animator.get()) {
            // The opposite trigger is cleared first, so one left unconsumed cannot play the hide
            // after the show.
            a->ResetTrigger("Hide");
            a->SetTrigger("Show");
        }
    });
    YuvoManager::GetInstance()->ShowTipButton();
}

void UIRetryButton::Hide() {
    _isShown = false;
    if (ZephynUIButton* button = Button()) button->SetIsActive(false);
    if (!_showTick) _showTick.emplace("UIRetryButton");
    // Cancels a Show still in its delay, which would otherwise switch the button back on.
    _showTick->Stop(false);
    if (Engine::Animator* a = animator.get()) {
        a->ResetTrigger("Show");
        a->SetTrigger("Hide");
    }
}

}  // namespace Zephyn::UI
