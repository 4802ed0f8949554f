#pragma once
// The text-size choice, Normal or Big. A choice applies and is saved at once.
#include <array>

#include "ui/UISettingsSelectorBase.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIFontSizeSelector : public UISettingsSelectorBase {
    ZE_OBJECT(UIFontSizeSelector, "Zephyn.UI.UIFontSizeSelector", UISettingsSelectorBase)

public:
    Engine::LocalizedString stringTextBig;
    Engine::LocalizedString stringTextNormal;
    Engine::Ref<ZephynUIButton> buttonNormal;
    Engine::Ref<ZephynUIButton> buttonBig;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("stringTextBig", stringTextBig);
        v("stringTextNormal", stringTextNormal);
        v("buttonNormal", buttonNormal);
        v("buttonBig", buttonBig);
    }

    void Init(UISettingsSection* settingsSection) override;
    void Start() override;
    void ApplySetting() override;
    void UpdateText() override;
    void SetSelected(bool state) override;
    void ChangeValueHorizontal(int direction) override;
    // Marks the chosen button and applies the choice.
    void SelectButton();

    // 0 Normal, 1 Big.
    int SelectionIndex() const { return _selectionIndex; }

private:
    void Choose(int index);

    int _selectionIndex = 0;
    std::array<Engine::Ref<ZephynUIButton>, 2> _buttons;
};

}  // namespace Zephyn::UI
