#pragma once
// One page of the settings menu: a column of selectors with an Apply button and, on some pages, a
// Back entry. While open it listens to the gamepad besides the menu: the stick selects items and
// changes values, Primary presses the selected item.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"
#include "ui/ISelectAbleMenuItem.h"
#include "ui/UISettingSectionButton.h"
#include "ui/UISettingsSectionType.h"

namespace Zephyn::AudioSystem {
class AudioEventTrigger;
}

namespace Zephyn::UI {

class UISettingsPanel;
class UISettingsSelectorBase;

class UISettingsSection : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UISettingsSection, "Zephyn.UI.UISettingsSection", Engine::Behaviour)

public:
    Engine::Ref<UISettingSectionButton> applyButton;
    Engine::Ref<UISettingSectionButton> backButton;
    SectionType sectionType = SectionType::Graphics;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnOpen;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnClose;
    Engine::LocalizedString backString;
    Engine::LocalizedString applyString;
    bool showApplyButton = true;
    bool showBackButton = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("applyButton", applyButton);
        v("backButton", backButton);
        v("sectionType", sectionType);
        v("audioOnOpen", audioOnOpen);
        v("audioOnClose", audioOnClose);
        v("backString", backString);
        v("applyString", applyString);
        v("showApplyButton", showApplyButton);
        v("showBackButton", showBackButton);
    }

    // The owning menu; null before Init.
    UISettingsPanel* SettingsPanel() const { return _settingsPanel.get(); }
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    void Init(UISettingsPanel* settingsPanel);
    void Show();
    void Hide();
    void UpdateTextFields();
    void SelectMenuItem(int index);
    // The summed height (+ 30 each) of the page's own active child rectangles, in canvas units.
    float CalculateHeight() const;
    void OnTapApply();
    // A selector's value changed: Apply becomes pressable.
    void SetDirty();

    bool IsShown() const { return _isShown; }
    bool InputEnabled() const { return _inputEnabled; }
    int CurrentSelectionIndex() const { return _currentSelectionIndex; }
    const std::vector<Engine::Ref<UISettingsSelectorBase>>& Selectors() const { return _settingsSelectors; }
    size_t SelectableCount() const { return _selectAbleMenuItems.size(); }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The item at index, or null when that item has gone.
    ISelectAbleMenuItem* ItemAt(int index) const;

    Engine::Ref<UISettingsPanel> _settingsPanel;
    std::vector<Engine::Ref<UISettingsSelectorBase>> _settingsSelectors;
    bool _isShown = false;
    bool _inputEnabled = false;
    int _currentSelectionIndex = 0;
    // Selectors in order, then the Back entry when shown; each kept through a handle to its
    // component, so an item destroyed with its object reads as gone.
    std::vector<Engine::Ref<Engine::Behaviour>> _selectAbleMenuItems;
    float _lastSelection = 0.0f;
};

}  // namespace Zephyn::UI
