/*
 * Keeps the item's label in the chosen language: from Start to OnDestroy it listens for locale
 * changes and writes the label again on each.
 */
#pragma once
// A page item that opens the credits.
#include "ui/UISettingsSelectorBase.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UICreditsButton : public UISettingsSelectorBase {
    ZE_OBJECT(UICreditsButton, "Zephyn.UI.UICreditsButton", UISettingsSelectorBase)

public:
    // Can be null; the item then has neither label nor tap action.
    Engine::Ref<ZephynUIButton> button;
    Engine::LocalizedString buttonText;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("button", button);
        v("buttonText", buttonText);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void SetLabel();
    void OnLocaleChanged(const Engine::Locale& locale);

    // Handle for removing the locale handler; 0 while there is none.
    int _localeToken = 0;
};

}  // namespace Zephyn::UI
