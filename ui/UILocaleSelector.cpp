/*
 * Keeps a dropdown of the available locales in step with the stored language index. A pick changes
 * only the pending index and marks the setting dirty; ApplySetting then stores that index and
 * switches the locale. Start and SetEnabled(true) refill the list and reload the stored index,
 * which drops a pick that was not applied.
 */
#include "ui/UILocaleSelector.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UILocaleSelector)

void UILocaleSelector::FillDropdown() {
    Engine::Dropdown* list = dropdown.get();
    if (!list) return;
    // Emptied first, since this runs again at each enable and the names would otherwise pile up.
    list->ClearOptions();
    std::vector<std::string> names;
    for (const Engine::Locale& locale : Engine::Localization::AvailableLocales()) names.push_back(locale.name);
    list->AddOptions(names);
}

void UILocaleSelector::Start() {
    UISettingsSelectorBase::UpdateText();
    FindSection();
    FillDropdown();
    if (Engine::Dropdown* list = dropdown.get()) list->onValueChanged.Add(this, &UILocaleSelector::OnDropdownChanged);
    _selectionIndex = GameSettingsHandler::Instance()->GameSettings().languageIndex;
    // Set without notifying, because OnDropdownChanged is already attached and would mark the
    // setting dirty though nobody picked anything.
    if (Engine::Dropdown* list = dropdown.get()) list->SetValueWithoutNotify(_selectionIndex);
}

void UILocaleSelector::OnDropdownChanged(int index) {
    _selectionIndex = index;
    MarkDirty();
}

void UILocaleSelector::ApplySetting() {
    GameSettingsHandler* store = GameSettingsHandler::Instance();
    store->RegisterLanguageIndex(_selectionIndex);
    store->SetLocaleIndex(_selectionIndex);
}

void UILocaleSelector::SetEnabled(bool state) {
    if (!state) return;
    FillDropdown();
    _selectionIndex = GameSettingsHandler::Instance()->GameSettings().languageIndex;
    if (Engine::Dropdown* list = dropdown.get()) list->SetValueWithoutNotify(_selectionIndex);
}

void UILocaleSelector::Update() {
    const Engine::Dropdown* list = dropdown.get();
    _inputSuspended = list && list->IsExpanded();
}

}  // namespace Zephyn::UI
