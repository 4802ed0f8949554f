/*
 * Wires the settings corner button's tap to the change into the settings state and drives its show
 * and hide animation. Start hooks the touch button to OnTap, which does nothing until a delayed
 * Show has completed. Show and Hide share one tracker, so a later call replaces a wait still
 * pending.
 */
#include "ui/UISettingsButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSettings.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingsButton)

void UISettingsButton::Start() {
    _uiButton = GetComponent<ZephynUIButton>();
    // The callback holds a handle, not a bare this, so a tap after this component is gone finds
    // null and does nothing.
    Engine::Ref<UISettingsButton> self(this);
    if (ZephynUIButton* button = _uiButton.get())
        button->onTapDown = [self] {
            if (UISettingsButton* settings = self.get()) settings->OnTap();
        };
    _isInit = true;
    if (startHidden)
        if (Engine::Animator* a = animator.get()) a->SetTrigger("Hide");
}

void UISettingsButton::OnTap() {
    if (!_isShown) return;
    if (onTap) {
        // Runs a copy, so the callback may assign or clear onTap without destroying the function
        // that is executing.
        std::function<void()> action = onTap;
        action();
    }
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSettings>();
}

void UISettingsButton::SetTrigger(const char* set) {
    Engine::Animator* a = animator.get();
    if (!a) return;
    // Clears both triggers first, so an unconsumed Show cannot fire after a later Hide, or the
    // reverse.
    a->ResetTrigger("Show");
    a->ResetTrigger("Hide");
    a->SetTrigger(set);
}

void UISettingsButton::Show(float delay) {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
    if (!_showTick) _showTick.emplace("UISettingsButton");
    _showTick->Stop(false);
    Engine::Ref<UISettingsButton> self(this);
    _showTick->DelayedAction(delay, [self] {
        UISettingsButton* settings = self.get();
        if (!settings) return;
        settings->_isShown = true;
        settings->SetTrigger("Show");
    });
}

void UISettingsButton::Hide() {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
    _isShown = false;
    if (!_showTick) _showTick.emplace("UISettingsButton");
    // Drops a pending Show; otherwise its delayed action would set _isShown again after this Hide.
    _showTick->Stop(false);
    SetTrigger("Hide");
}

}  // namespace Zephyn::UI
