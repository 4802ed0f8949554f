/*
 * Holds a pending locale index apart from the stored language: the dropdown changes the first, and
 * ApplySetting writes it to the second.
 */
#pragma once
// The language dropdown of the touch menus; the language changes on Apply.
#include "engine/ui/Dropdown.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

class UILocaleSelector : public UISettingsSelectorBase {
    ZE_OBJECT(UILocaleSelector, "Zephyn.UI.UILocaleSelector", UISettingsSelectorBase)

public:
    Engine::Ref<Engine::Dropdown> dropdown;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("dropdown", dropdown);
    }

    void Start() override;
    void ApplySetting() override;
    void SetEnabled(bool state) override;
    void Update() override;

    // The index last loaded or picked; it can differ from the stored language until ApplySetting
    // runs.
    int SelectionIndex() const { return _selectionIndex; }

private:
    void FillDropdown();
    void OnDropdownChanged(int index);

    int _selectionIndex = 0;
};

}  // namespace Zephyn::UI
