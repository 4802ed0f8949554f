/*
 * Shows the current layout's locked prompt, growing it on entry and shrinking it on exit. The
 * prompt's OK callback and the presses polled in OnStateUpdate both end in Cancel, which returns
 * to StateSunSelect once per entry. The prompt is looked up at each use, so a layout without one
 * shows nothing, yet a press still leads back.
 */
#include "flow/states/StateSunLocked.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UIPlanetLockedPrompt.h"

namespace Zephyn {

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

// The primary pointer button went down this frame: a touch that began, or the mouse.
bool PointerPressed() {
    if (Engine::Input::GetMouseButtonDown(0)) return true;
    for (const Engine::Touch& touch : Engine::Input::touches())
        if (touch.phase == Engine::TouchPhase::Began) return true;
    return false;
}

void SetScale(const Engine::Ref<UI::UIPlanetLockedPrompt>& prompt, float scale) {
    if (UI::UIPlanetLockedPrompt* p = prompt.get()) p->transform()->SetLocalScale(Engine::Vector3(scale, scale, scale));
}

}  // namespace

UI::UIPlanetLockedPrompt* StateSunLocked::LockedPrompt() const {
    UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
    return ui ? ui->lockedPrompt.get() : nullptr;
}

void StateSunLocked::OnEnterState() {
    _didSelect = false;
    UI::UIPlanetLockedPrompt* prompt = LockedPrompt();
    if (!prompt) return;
    // OK calls Cancel directly and does not wait for AnswerGuard, unlike the presses polled in
    // OnStateUpdate.
    prompt->OnOK = [this] { Cancel(); };
    prompt->Show();
    Engine::Ref<UI::UIPlanetLockedPrompt> ref(prompt);
    // Shrunk at once, so the prompt isn't seen at full size before the tween's first step.
    SetScale(ref, 0.01f);
    Ticker::Tween(0.35f, &Easing::SineEaseOut, [ref](float t) { SetScale(ref, t); });
}

void StateSunLocked::OnStateUpdate(float stateTime) {
    if (stateTime < AnswerGuard) return;
    if (PointerPressed() || XPlatInput::GetButtonDown(XPlatButton::Primary) ||
        XPlatInput::GetButtonDown(XPlatButton::Back))
        Cancel();
}

void StateSunLocked::Cancel() {
    // Pressing OK can also count as a pointer press, so both routes may arrive; only the first
    // changes the state.
    if (_didSelect) return;
    _didSelect = true;
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateSunSelect>();
}

void StateSunLocked::SetFocusedSun(SunObject* sun) {
    if (UI::UIPlanetLockedPrompt* prompt = LockedPrompt()) prompt->SetLockedText(sun);
}

void StateSunLocked::OnExitState() {
    UI::UIPlanetLockedPrompt* prompt = LockedPrompt();
    if (!prompt) return;
    // The tween goes on after this state is left, so it holds the prompt itself. At t = 0.25 the
    // scale is 0.75, and Hide waits for the end.
    Engine::Ref<UI::UIPlanetLockedPrompt> ref(prompt);
    Ticker::Tween(
        0.25f, &Easing::ExpoEaseIn, [ref](float t) { SetScale(ref, 1.0f - t); },
        [ref] {
            if (UI::UIPlanetLockedPrompt* p = ref.get()) p->Hide();
        });
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunLocked)
