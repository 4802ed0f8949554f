/*
 * Offers a resolution and full screen, holding the player's pick in two fields until it is
 * applied. Start and SetEnabled copy the stored pair into the fields and widgets, the change
 * callbacks write the widgets' values back and mark the selector dirty, and ApplySetting hands the
 * pair to the settings store. The dropdown has to be filled before its value is set, since the
 * value is a position in that list.
 */
#include "ui/UIGraphicsSelector.h"

#include "engine/content/TypeRegistry.h"
#include "ui/UIText.h"
#include "engine/core/GameObject.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGraphicsSelector)

void UIGraphicsSelector::FillDropdown() {
    Engine::Dropdown* list = dropdown.get();
    if (!list) return;
    list->ClearOptions();
    std::vector<std::string> names;
    // Options keep the order of the store's list, because the position is what gets applied and
    // stored: picking the third entry passes index 2 to SetResolution.
    for (const Engine::Resolution& resolution : GameSettingsHandler::Instance()->Resolutions())
        names.push_back(resolution.ToString());
    list->AddOptions(names);
}

void UIGraphicsSelector::Start() {
    UISettingsSelectorBase::UpdateText();
    FindSection();
    FillDropdown();
    if (Engine::Dropdown* list = dropdown.get()) list->onValueChanged.Add(this, &UIGraphicsSelector::OnDropdownChanged);
    const auto& settings = GameSettingsHandler::Instance()->GameSettings();
    _selectionIndex = settings.resolutionIndex;
    _fullScreenState = settings.fullscreenState;
    if (Engine::RectTransform* panel = toggledPanel.get()) panel->gameObject()->SetActive(_fullScreenState);
    // Set without notifying: going through OnDropdownChanged would mark the selector dirty
    // although the player changed nothing.
    if (Engine::Dropdown* list = dropdown.get()) list->SetValueWithoutNotify(_selectionIndex);
    if (Engine::Toggle* toggle = fullScreenToggle.get()) {
        toggle->onValueChanged.Add(this, &UIGraphicsSelector::OnToggleChanged);
        toggle->SetIsOnWithoutNotify(_fullScreenState);
    }
    // The stored resolution takes effect when the game starts; a stored -1 lets the store pick one
    // and stays -1, so it picks again next time.
    ApplySetting();
}

void UIGraphicsSelector::OnDropdownChanged(int index) {
    _selectionIndex = index;
    MarkDirty();
}

void UIGraphicsSelector::OnToggleChanged(bool state) {
    _fullScreenState = state;
    if (Engine::RectTransform* panel = toggledPanel.get()) panel->gameObject()->SetActive(state);
    MarkDirty();
}

void UIGraphicsSelector::ApplySetting() {
    GameSettingsHandler* store = GameSettingsHandler::Instance();
    store->SetResolution(_selectionIndex, _fullScreenState);
    store->RegisterResolutionIndex(_selectionIndex, _fullScreenState);
}

void UIGraphicsSelector::UpdateText() {
    UISettingsSelectorBase::UpdateText();
    if (Engine::Text* label = fullscreenTextField.get()) label->SetText(Localized(fullscreenLocalizedString, this));
}

void UIGraphicsSelector::SetEnabled(bool state) {
    // Disabling does nothing. Enabling refills the list and reloads the stored pair, so a pick
    // that was not applied is dropped.
    if (!state) return;
    FillDropdown();
    const auto& settings = GameSettingsHandler::Instance()->GameSettings();
    _selectionIndex = settings.resolutionIndex;
    _fullScreenState = settings.fullscreenState;
    if (Engine::Dropdown* list = dropdown.get()) list->SetValueWithoutNotify(_selectionIndex);
    if (Engine::Toggle* toggle = fullScreenToggle.get()) toggle->SetIsOnWithoutNotify(_fullScreenState);
}

void UIGraphicsSelector::Update() {
    const Engine::Dropdown* list = dropdown.get();
    // Worked out anew on each update, so it clears once the list closes; false without a dropdown.
    _inputSuspended = list && list->IsExpanded();
}

}  // namespace Zephyn::UI
