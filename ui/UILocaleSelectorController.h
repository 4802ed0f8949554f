#pragma once
// The language picker of the gamepad menu: sideways steps through the available locales, wrapping,
// and switches the game's language, and every text of the menu, at each step.
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

class UILocaleSelectorController : public UISettingsSelectorBase {
    ZE_OBJECT(UILocaleSelectorController, "Zephyn.UI.UILocaleSelectorController", UISettingsSelectorBase)

public:
    // Seconds of game time between two steps.
    static constexpr float StepSeconds = 0.25f;

    Engine::Ref<Engine::Text> localeNameText;
    Engine::Ref<Engine::Image> boxImage;
    Engine::Ref<Engine::VectorImage> rightArrow;
    Engine::Ref<Engine::VectorImage> leftArrow;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("localeNameText", localeNameText);
        v("boxImage", boxImage);
        v("rightArrow", rightArrow);
        v("leftArrow", leftArrow);
    }

    void Init(UISettingsSection* settingsSection) override;
    void ApplySetting() override;
    void SetSelected(bool state) override;
    void ChangeValueHorizontal(int direction) override;

    int SelectionIndex() const { return _selectionIndex; }

private:
    void ShowName();

    int _selectionIndex = 0;
    Engine::Ref<UISettingsSection> _settingsSection;
    // Game time of the last step; the first push is never held back.
    float _lastSelection = -StepSeconds;
};

}  // namespace Zephyn::UI
