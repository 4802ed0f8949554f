#pragma once
// The controller-vibration switch; stored and applied on Apply.
#include "engine/ui/Toggle.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

class UIToggleVibration : public UISettingsSelectorBase {
    ZE_OBJECT(UIToggleVibration, "Zephyn.UI.UIToggleVibration", UISettingsSelectorBase)

public:
    Engine::Ref<Engine::Toggle> toggle;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("toggle", toggle);
    }

    void Init(UISettingsSection* settingsSection) override;
    void ApplySetting() override;
    void UpdateText() override;
    void SetSelected(bool state) override;
    // One flip of the value, shown on the toggle.
    void DoTap() override;

    bool Value() const { return _value; }

private:
    void OnToggleChanged(bool state);

    bool _value = false;
};

}  // namespace Zephyn::UI
