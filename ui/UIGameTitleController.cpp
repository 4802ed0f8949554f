/*
 * Shows the title's logo and start prompt, with ticker delays and tweens driving both. Init
 * records the prompt's rest and start positions; Show uses them without calling Init, so Init has
 * to come first. _didPlayAnimation separates the first show, with its intro and later slide, from
 * repeats, which go straight to the idle logo.
 */
#include "ui/UIGameTitleController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "foundation/settings/ButtonIconHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGameTitleController)

using Heddlow::Utilities::Ticker;

namespace {
constexpr float kLogoDelaySeconds = 0.1f;
// The prompt waits for the logo's intro before it slides in.
constexpr float kPromptAfterIntroSeconds = 2.25f;
constexpr float kPromptSlideSeconds = 0.25f;
constexpr float kPromptFromPointerSeconds = 0.5f;
}  // namespace

void UIGameTitleController::Init() {
    // A repeat could read the prompt while it is off screen or mid-slide and take that for its
    // rest place.
    if (_isInit) return;
    if (Engine::RectTransform* prompt = buttonRect.get()) {
        _buttonMainScreenPosition = prompt->anchoredPosition();
        // With a rest y of 100 and a screen height of 1080, the start y is -980.
        _buttonMainStartPosition =
            _buttonMainScreenPosition + Engine::Vector2(0.0f, -float(Engine::Screen::height()));
    }
    _isInit = true;
}

void UIGameTitleController::Slide(float duration) {
    // The tween holds the rect by Ref and copies both positions, so it needs nothing from the
    // controller while it runs.
    Engine::Ref<Engine::RectTransform> target = buttonRect;
    const Engine::Vector2 from = _buttonMainStartPosition;
    const Engine::Vector2 to = _buttonMainScreenPosition;
    Ticker::Tween(duration, Heddlow::Utilities::Easing::SineEaseOut, [target, from, to](float t) {
        if (Engine::RectTransform* r = target.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, to, t));
    });
}

void UIGameTitleController::Show() {
    Engine::Ref<UIGameTitleController> self(this);
    Ticker::DelayedAction(kLogoDelaySeconds, [self] {
        UIGameTitleController* title = self.get();
        if (!title) return;
        // Read before the flag is set below, so the trigger and the slide both follow the state
        // before this show.
        const bool played = title->_didPlayAnimation;
        if (Engine::Animator* logo = title->logoAnimator.get()) logo->SetTrigger(played ? "LogoIdle" : "AnimateIn");
        if (!played)
            Ticker::DelayedAction(kPromptAfterIntroSeconds, [self] {
                // The two delays add up: the slide starts about 2.35 s after Show.
                if (UIGameTitleController* t = self.get()) t->Slide(kPromptSlideSeconds);
            });
        title->_didPlayAnimation = true;
    });
    gameObject()->SetActive(true);
    // The callback above sets the flag only after its delay, so a first show is still recognised
    // here. On repeats the prompt isn't moved.
    if (!_didPlayAnimation)
        if (Engine::RectTransform* prompt = buttonRect.get()) prompt->SetAnchoredPosition(_buttonMainStartPosition);
    if (Engine::Text* text = pressToStartText.get())
        text->SetText(ButtonIconHandler::HandleText(Localized(localizedStartString, this)));
}

void UIGameTitleController::ShowFromPointer() {
    Init();
    Engine::Debug::Log("show from pointer");
    // Makes a Show callback that is still pending pick the idle logo and start no second slide.
    _didPlayAnimation = true;
    if (Engine::RectTransform* prompt = buttonRect.get()) prompt->SetAnchoredPosition(_buttonMainStartPosition);
    Slide(kPromptFromPointerSeconds);
}

void UIGameTitleController::StopAudio() {
    AudioSystem::AudioEventTrigger* loop = audioAmbienceLoop.get();
    if (!loop) return;
    Engine::Animator* logo = logoAnimator.get();
    loop->OnStop(logo ? logo->gameObject() : gameObject());
}

void UIGameTitleController::Hide() {
    StopAudio();
    gameObject()->SetActive(false);
}

}  // namespace Zephyn::UI
