/*
 * Turns a press on one of two buttons, or a horizontal step, into a text-size index of 0 or 1.
 * Init reads the stored index and fills _buttons, which the marking loops rely on, and Start hooks
 * the presses. Both inputs end in SelectButton, which marks the buttons and passes the index to
 * the font handler and the settings.
 */
#include "ui/UIFontSizeSelector.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"
#include "foundation/settings/FontHandler.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIFontSizeSelector)

void UIFontSizeSelector::Init(UISettingsSection* settingsSection) {
    UISettingsSelectorBase::Init(settingsSection);
    // A stored value outside the two presets is read as the nearest one.
    _selectionIndex = std::clamp(GameSettingsHandler::Instance()->GameSettings().fontSizeIndex, 0, 1);
    // A button's place here is the index it stands for, and Start pairs them in the same order.
    _buttons = {buttonNormal, buttonBig};
}

void UIFontSizeSelector::Start() {
    UISettingsSelectorBase::Start();
    Engine::Ref<UIFontSizeSelector> self(this);
    for (int index = 0; index < 2; ++index) {
        ZephynUIButton* button = (index == 0 ? buttonNormal : buttonBig).get();
        if (!button) continue;
        // Added to what the button already does on release.
        std::function<void()> before = button->onTapUp;
        // The earlier handler is copied and runs first; the choice is dropped if the selector is
        // gone by then.
        button->onTapUp = [self, index, before] {
            if (before) before();
            if (UIFontSizeSelector* selector = self.get()) selector->Choose(index);
        };
    }
}

void UIFontSizeSelector::Choose(int index) {
    _selectionIndex = index;
    SelectButton();
}

void UIFontSizeSelector::SelectButton() {
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (ZephynUIButton* button = _buttons[i].get()) button->SetIsSelected(static_cast<int>(i) == _selectionIndex);
    ApplySetting();
}

void UIFontSizeSelector::ApplySetting() {
    // Without a font handler the choice is still registered with the settings.
    if (FontHandler* fonts = FontHandler::Instance())
        fonts->SetFontSizePreset(static_cast<FontHandler::FontSizePresets>(_selectionIndex));
    GameSettingsHandler::Instance()->RegisterFontSize(_selectionIndex);
}

void UIFontSizeSelector::UpdateText() {
    UISettingsSelectorBase::UpdateText();
    if (ZephynUIButton* button = buttonNormal.get()) button->SetButtonText(Localized(stringTextNormal, this));
    if (ZephynUIButton* button = buttonBig.get()) button->SetButtonText(Localized(stringTextBig, this));
}

void UIFontSizeSelector::ChangeValueHorizontal(int direction) {
    // Stops at the ends instead of wrapping: from 1, a step of 1 stays at 1, and the setting is
    // applied again.
    _selectionIndex = std::clamp(_selectionIndex + direction, 0, 1);
    SelectButton();
}

// Only refreshes the marks and applies nothing; on deselection they stay, so the chosen size
// remains visible.
void UIFontSizeSelector::SetSelected(bool state) {
    if (!state) return;
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (ZephynUIButton* button = _buttons[i].get()) button->SetIsSelected(static_cast<int>(i) == _selectionIndex);
}

}  // namespace Zephyn::UI
