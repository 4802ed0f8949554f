/*
 * Runs one entry of a settings panel: its label, its press callback and its slides in and out of
 * view. Init comes first, because it records the label colour and resting position that the later
 * calls return to, and links the panel whose width sets the slide distance. SetIsActive and
 * SetIsSelected both write the label colour, so the later call decides it.
 */
#include "ui/UISettingSectionButton.h"

#include "engine/content/TypeRegistry.h"
#include "ui/UIText.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UISettingsPanel.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingSectionButton)

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

void UISettingSectionButton::Init(UISettingsPanel* uiSettingsPanel) {
    // Has to be read before SetIsActive or SetIsSelected recolours the label, or the altered
    // colour would become the one restored.
    if (Engine::Text* label = buttonText.get()) _initialTextColor = label->color;
    _settingsPanel = Engine::Ref<UISettingsPanel>(uiSettingsPanel);
    if (ZephynUIButton* button = uiButton.get()) {
        Engine::Ref<UISettingSectionButton> self(this);
        button->onTapUp = [self] {
            if (UISettingSectionButton* entry = self.get()) entry->DoPress();
        };
    }
    if (Engine::RectTransform* rect = Rectangle()) _initialPosition = rect->anchoredPosition();
    gameObject()->SetActive(true);
    _backgroundImage = Engine::Ref<Engine::Image>(GetComponent<Engine::Image>());
}

void UISettingSectionButton::SlideBetween(Engine::Vector2 start, Engine::Vector2 target, float delay) {
    Engine::RectTransform* rect = Rectangle();
    if (!rect) return;
    // Placed at the start at once, so the entry does not sit at its old position during the delay.
    rect->SetAnchoredPosition(start);
    Engine::Ref<Engine::RectTransform> ref(rect);
    Ticker::DelayedAction(delay, [ref, start, target] {
        Ticker::Tween(UISettingsPanel::ElementSlideDuration, &Easing::SineEaseOut, [ref, start, target](float t) {
            if (Engine::RectTransform* r = ref.get()) r->SetAnchoredPosition(start + (target - start) * t);
        });
    });
}

void UISettingSectionButton::SlideIn(Engine::Vector2 direction, float delay) {
    // The offset is one panel width along direction: with (1, 0) and a width of 800, the entry
    // starts 800 to the right of rest. Without a panel the width is 0 and it stays put.
    const float width = _settingsPanel ? _settingsPanel->Rectangle()->rect().width : 0.0f;
    SlideBetween(_initialPosition + direction * width, _initialPosition, delay);
}

void UISettingSectionButton::SlideOut(Engine::Vector2 direction, float delay) {
    const float width = _settingsPanel ? _settingsPanel->Rectangle()->rect().width : 0.0f;
    SlideBetween(_initialPosition, _initialPosition + direction * width, delay);
}

void UISettingSectionButton::UpdateText() {
    if (Engine::Text* label = buttonText.get()) label->SetText(Localized(buttonLocalizedString, this));
}

void UISettingSectionButton::SetIsActive(bool state) {
    if (ZephynUIButton* button = uiButton.get()) button->SetIsActive(state);
    if (Engine::Text* label = buttonText.get()) label->color = state ? _initialTextColor : Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
}

void UISettingSectionButton::SetIsSelected(bool state) {
    if (Engine::Image* image = _backgroundImage.get()) image->color = state ? Engine::Color::white : Engine::Color::black;
    if (Engine::Text* label = buttonText.get()) label->color = state ? Engine::Color::black : Engine::Color::white;
}

void UISettingSectionButton::DoPress() {
    if (OnPress) OnPress();
}

void UISettingSectionButton::DoTap() {
    if (OnPress) OnPress();
}

}  // namespace Zephyn::UI
