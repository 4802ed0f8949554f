/*
 * Runs the title screen for touch and mouse: start text, logo and a main button that slides into
 * place. Show uses AnimateIn the first time and ShowFromGamepad after that, as _didShowTitle
 * tells; both put the main button at its start, bring the logo back after a short delay and leave
 * the slide to AnimateButton. The positions come from Init, which AnimateIn calls if it hasn't
 * run. _didPlayAnimation is a separate flag that picks the logo's trigger in AnimateIn.
 */
#include "ui/UIGameTitlePointer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/input/GameManager.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGameTitlePointer)

using Heddlow::Utilities::Ticker;

namespace {
// The main button rests this far below its authored place.
constexpr float kMainButtonDrop = 40.0f;
constexpr float kLogoDelaySeconds = 0.1f;
}  // namespace

Engine::RectTransform* UIGameTitlePointer::MainRect() const {
    ZephynUIButton* button = startButtonMain.get();
    return button ? button->Rectangle() : nullptr;
}

void UIGameTitlePointer::Init() {
    // Measuring again would take moved buttons for authored ones and add the drop a second time.
    if (_isInit) {
        Hide();
        return;
    }
    Engine::RectTransform* panel = Rectangle();
    // Without a panel rect the height counts as 0, so start and rest coincide and the slide shows
    // no movement.
    const float h = panel ? panel->rect().height : 0.0f;
    if (Engine::RectTransform* main = MainRect()) {
        // For an authored y of 100 and a panel 1000 high, the rest y is 60 and the start y is
        // -440.
        _buttonMainScreenPosition = main->anchoredPosition() + Engine::Vector2(0.0f, -kMainButtonDrop);
        _buttonMainStartPosition = _buttonMainScreenPosition + Engine::Vector2(0.0f, -h / 2.0f);
    }
    if (ZephynUIButton* patch = startButtonPatch.get())
        if (Engine::RectTransform* rect = patch->Rectangle()) {
            _buttonPatchScreenPosition = rect->anchoredPosition();
            _buttonPatchStartPosition = _buttonPatchScreenPosition + Engine::Vector2(0.0f, -h / 2.0f);
        }
    _isInit = true;
}

void UIGameTitlePointer::Show() {
    if (Engine::Text* text = pressToStartText.get())
        text->SetText(Localized(
            GameManager::IsMobilePlatform() ? localizedStartStringTouch : localizedStartStringMouse, this));
    gameObject()->SetActive(true);
    // Keeps the logo out of sight until the delayed callback switches it on and sets its trigger.
    if (Engine::Animator* logo = logoAnimator.get()) logo->gameObject()->SetActive(false);
    if (_didShowTitle)
        ShowFromGamepad();
    else
        AnimateIn();
    // Set after the branch, which needs the value from before this call.
    _didShowTitle = true;
}

void UIGameTitlePointer::ShowLogo(const char* trigger) {
    Engine::Animator* logo = logoAnimator.get();
    if (!logo) return;
    logo->gameObject()->SetActive(true);
    logo->SetTrigger(trigger);
}

void UIGameTitlePointer::AnimateIn() {
    if (!_isInit) Init();
    if (Engine::RectTransform* main = MainRect()) main->SetAnchoredPosition(_buttonMainStartPosition);
    if (ZephynUIButton* patch = startButtonPatch.get())
        if (Engine::RectTransform* rect = patch->Rectangle()) rect->SetAnchoredPosition(_buttonPatchStartPosition);
    Engine::Ref<UIGameTitlePointer> self(this);
    Ticker::DelayedAction(kLogoDelaySeconds, [self] {
        UIGameTitlePointer* title = self.get();
        if (!title) return;
        // The trigger is chosen when the delay ends, from the flag's value at that moment.
        title->ShowLogo(title->_didPlayAnimation ? "LogoIdle" : "AnimateIn");
        title->_didPlayAnimation = true;
    });
    // This delay also counts from here, not from the logo's callback: the mobile button moves at
    // 1.5 s and rests at 1.75 s, the other moves at 3.25 s and rests at 3.5 s.
    AnimateButton(isMobileMenu ? MobileButtonDelay : ButtonDelay, ButtonSlideSeconds, MainRect(),
                  _buttonMainStartPosition, _buttonMainScreenPosition);
}

void UIGameTitlePointer::ShowFromGamepad() {
    if (Engine::RectTransform* main = MainRect()) main->SetAnchoredPosition(_buttonMainStartPosition);
    Engine::Ref<UIGameTitlePointer> self(this);
    Ticker::DelayedAction(kLogoDelaySeconds, [self] {
        UIGameTitlePointer* title = self.get();
        Engine::Animator* logo = title ? title->logoAnimator.get() : nullptr;
        if (!logo) return;
        logo->gameObject()->SetActive(true);
        // Clears an intro trigger that may still be waiting, so the logo goes to idle instead of
        // playing its intro.
        logo->ResetTrigger("AnimateIn");
        logo->SetTrigger("LogoIdle");
    });
    AnimateButton(0.0f, ButtonSlideSeconds, MainRect(), _buttonMainStartPosition, _buttonMainScreenPosition);
}

void UIGameTitlePointer::AnimateButton(float delay, float duration, Engine::RectTransform* rect,
                                       Engine::Vector2 startPosition, Engine::Vector2 targetPosition) {
    // The Ref lets the delay and the tween outlast the rect: each step looks it up again and moves
    // nothing if it is null.
    Engine::Ref<Engine::RectTransform> target(rect);
    Ticker::DelayedAction(delay, [target, duration, startPosition, targetPosition] {
        Ticker::Tween(duration, Heddlow::Utilities::Easing::SineEaseOut, [target, startPosition, targetPosition](float t) {
            if (Engine::RectTransform* r = target.get())
                r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(startPosition, targetPosition, t));
        });
    });
}

void UIGameTitlePointer::Hide() {
    Engine::Debug::Log("hide");
    if (AudioSystem::AudioEventTrigger* loop = audioAmbienceLoop.get()) {
        Engine::Animator* logo = logoAnimator.get();
        // The stop goes to the logo's object when there is one, otherwise to this one.
        loop->OnStop(logo ? logo->gameObject() : gameObject());
    }
    gameObject()->SetActive(false);
}

}  // namespace Zephyn::UI
