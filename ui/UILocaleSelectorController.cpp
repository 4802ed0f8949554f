/*
 * Steps through the available locales and applies each step at once, with no pending state. Init
 * loads the stored index, brings it into range and shows its name. After that
 * ChangeValueHorizontal moves the index, shows the new name and calls ApplySetting, which stores
 * the index, switches the locale and refreshes the panel's texts.
 */
#include "ui/UILocaleSelectorController.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundation/settings/GameSettingsHandler.h"
#include "ui/UISettingsPanel.h"
#include "ui/UISettingsSection.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UILocaleSelectorController)

void UILocaleSelectorController::Init(UISettingsSection* settingsSection) {
    UISettingsSelectorBase::Init(settingsSection);
    // A section found among the parents wins over the one passed in, which serves only as the
    // fallback.
    UISettingsSection* found = GetComponentInParent<UISettingsSection>(true);
    _settingsSection = Engine::Ref<UISettingsSection>(found ? found : settingsSection);
    _selectionIndex = GameSettingsHandler::Instance()->GameSettings().languageIndex;
    if (_selectionIndex < 0) {
        _selectionIndex = 0;
        Engine::Debug::Log("locale index is not set");
    }
    // A stored index from a build with more languages must not reach past the list.
    const int count = static_cast<int>(Engine::Localization::AvailableLocales().size());
    // With no locales the index stays as it is, and the range check in ShowName then leaves the
    // label alone.
    if (count > 0) _selectionIndex = std::min(_selectionIndex, count - 1);
    ShowName();
}

void UILocaleSelectorController::ShowName() {
    const auto& locales = Engine::Localization::AvailableLocales();
    Engine::Text* label = localeNameText.get();
    if (!label || _selectionIndex < 0 || _selectionIndex >= static_cast<int>(locales.size())) return;
    label->SetText(locales[static_cast<size_t>(_selectionIndex)].name);
}

void UILocaleSelectorController::ApplySetting() {
    GameSettingsHandler* store = GameSettingsHandler::Instance();
    store->RegisterLanguageIndex(_selectionIndex);
    store->SetLocaleIndex(_selectionIndex);
    // Comes after the locale switch, so that the panel's texts are refreshed in the new language.
    if (UISettingsSection* section = _settingsSection.get())
        if (UISettingsPanel* panel = section->SettingsPanel()) panel->UpdateTextFields();
}

void UILocaleSelectorController::ChangeValueHorizontal(int direction) {
    const float now = Engine::Time::time();
    // A push that comes too soon is dropped without touching _lastSelection, so a held direction
    // still steps once the interval has passed.
    if (now - _lastSelection < StepSeconds) return;
    const int count = static_cast<int>(Engine::Localization::AvailableLocales().size());
    if (count == 0) return;
    _lastSelection = now;
    // Adding count before the second remainder keeps a step to the left in range: with 5 locales,
    // index 0 and direction -1 give -1, then 4. Index 4 and direction 1 give 0.
    _selectionIndex = ((_selectionIndex + direction) % count + count) % count;
    ShowName();
    ApplySetting();
}

// Inverts the picker: black on a white box when selected, white on a black box otherwise.
void UILocaleSelectorController::SetSelected(bool state) {
    const Engine::Color box = state ? Engine::Color::white : Engine::Color::black;
    const Engine::Color ink = state ? Engine::Color::black : Engine::Color::white;
    if (Engine::Image* image = boxImage.get()) image->color = box;
    if (Engine::Text* label = localeNameText.get()) label->color = ink;
    if (Engine::VectorImage* arrow = rightArrow.get()) arrow->color = ink;
    if (Engine::VectorImage* arrow = leftArrow.get()) arrow->color = ink;
}

}  // namespace Zephyn::UI
