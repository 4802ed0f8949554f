/*
 * Keeps the vibration choice in _value until ApplySetting hands it to the settings store. Init
 * loads the stored choice and subscribes to the toggle. A change made on the toggle itself and a
 * direct DoTap end in the same flip, which also marks the page as changed.
 */
#include "ui/UIToggleVibration.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"
#include "engine/ui/Image.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIToggleVibration)

void UIToggleVibration::Init(UISettingsSection* settingsSection) {
    UISettingsSelectorBase::Init(settingsSection);
    _value = GameSettingsHandler::Instance()->GameSettings().controllerVibration;
    if (Engine::Toggle* t = toggle.get()) {
        // Set without notifying, so that loading the stored choice does not count as a change by
        // the player.
        t->SetIsOnWithoutNotify(_value);
        // Removing first keeps a repeated Init from subscribing twice; two calls per change would
        // flip the value and flip it straight back.
        t->onValueChanged.Remove(this, &UIToggleVibration::OnToggleChanged);
        t->onValueChanged.Add(this, &UIToggleVibration::OnToggleChanged);
    }
}

// The toggle has already changed itself; DoTap's flip then lands on its new state.
void UIToggleVibration::OnToggleChanged(bool) { DoTap(); }

void UIToggleVibration::DoTap() {
    _value = !_value;
    // A notifying set would come back through OnToggleChanged into DoTap and flip the value again.
    if (Engine::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(_value);
    MarkDirty();
}

void UIToggleVibration::ApplySetting() {
    GameSettingsHandler* store = GameSettingsHandler::Instance();
    store->RegisterControllerVibration(_value);
    store->SetVibration(_value);
}

void UIToggleVibration::UpdateText() {
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(headerString, this));
}

void UIToggleVibration::SetSelected(bool state) {
    if (Engine::Toggle* t = toggle.get())
        if (Engine::Image* image = t->GetComponent<Engine::Image>()) image->color = state ? Engine::Color::white : Engine::Color::black;
}

}  // namespace Zephyn::UI
