/*
 * Shows and hides an animated button that leads into the record crate state. Show marks it active
 * at once but binds the tap and starts the animation only after the delay; Hide clears the mark
 * and stops a pending show. OnTapUp checks that mark, since the tap handler stays bound after
 * Hide.
 */
#include "ui/UIRecordCrateButton.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/states/StateRecordCrate.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIRecordCrateButton)

void UIRecordCrateButton::Show(float delay) {
    ProgressHandler* progress = ProgressHandler::Instance();
    if (!progress || !progress->DidCompleteAPlanet()) return;
    _isActive = true;
    if (!_showTracker) _showTracker.emplace("UIRecordCrateButton");
    // Stopping first keeps a repeated Show from leaving two delayed shows pending.
    _showTracker->Stop(false);
    Engine::Ref<UIRecordCrateButton> self(this);
    _showTracker->DelayedAction(delay, [self] {
        UIRecordCrateButton* crate = self.get();
        if (!crate) return;
        if (ZephynUIButton* button = crate->uiButton.get())
            button->onTapUp = [self] {
                if (UIRecordCrateButton* c = self.get()) c->OnTapUp();
            };
        if (Engine::Animator* a = crate->animator.get()) {
            a->ResetTrigger("Hide");
            a->SetTrigger("Show");
        }
    });
}

void UIRecordCrateButton::Hide(bool) {
    _isActive = false;
    if (_showTracker) _showTracker->Stop(false);
    if (Engine::Animator* a = animator.get()) {
        a->ResetTrigger("Show");
        a->SetTrigger("Hide");
    }
}

void UIRecordCrateButton::OnTapUp() {
    if (!_isActive) return;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    StateRecordCrate* crate = root->GetStateOfType<StateRecordCrate>();
    if (!crate) return;
    // The current state has to be read before ChangeState, or the crate would remember itself as
    // the way back.
    crate->SetPreviousState(root->GetCurrentState());
    root->ChangeState(crate);
}

}  // namespace Zephyn::UI
