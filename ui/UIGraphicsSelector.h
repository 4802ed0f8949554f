/*
 * Adds a resolution dropdown and a full-screen toggle to the shared settings selector, keeping the
 * player's choice in two private fields until ApplySetting passes it to the settings store.
 */
#pragma once
// The graphics selector: the screen resolution from the platform's list, and full screen.
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

class UIGraphicsSelector : public UISettingsSelectorBase {
    ZE_OBJECT(UIGraphicsSelector, "Zephyn.UI.UIGraphicsSelector", UISettingsSelectorBase)

public:
    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::Toggle> fullScreenToggle;
    // Shown while full screen is on; can be null.
    Engine::Ref<Engine::RectTransform> toggledPanel;
    Engine::Ref<Engine::Text> fullscreenTextField;
    Engine::LocalizedString fullscreenLocalizedString;

    // The two chosen values are left out, since Start reads them from the settings store.
    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("dropdown", dropdown);
        v("fullScreenToggle", fullScreenToggle);
        v("toggledPanel", toggledPanel);
        v("fullscreenTextField", fullscreenTextField);
        v("fullscreenLocalizedString", fullscreenLocalizedString);
    }

    void Start() override;
    void ApplySetting() override;
    void UpdateText() override;
    void SetEnabled(bool state) override;
    void Update() override;

    // The pending choice, which can differ from the stored settings until ApplySetting runs.
    int SelectionIndex() const { return _selectionIndex; }
    bool FullScreenState() const { return _fullScreenState; }

private:
    void FillDropdown();
    void OnDropdownChanged(int index);
    void OnToggleChanged(bool state);

    bool _fullScreenState = false;
    // Position in the dropdown's list; can also be -1, the stored value that leaves the choice to
    // the store.
    int _selectionIndex = 0;
};

}  // namespace Zephyn::UI
