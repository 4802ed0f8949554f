#pragma once
// One entry of the settings menu, also used for a page's Apply and Back. A tap or a gamepad press
// runs OnPress; entries slide in and out sideways by the menu panel's width.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ISelectAbleMenuItem.h"
#include "ui/UISettingsSectionType.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UISettingsPanel;

class UISettingSectionButton : public Engine::Behaviour, public ISelectAbleMenuItem {
    ZE_OBJECT(UISettingSectionButton, "Zephyn.UI.UISettingSectionButton", Engine::Behaviour)

public:
    SectionType sectionType = SectionType::Graphics;
    Engine::Ref<ZephynUIButton> uiButton;
    Engine::LocalizedString buttonLocalizedString;
    Engine::Ref<Engine::Text> buttonText;
    // Replaced by assignment; may be empty.
    std::function<void()> OnPress;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sectionType", sectionType);
        v("uiButton", uiButton);
        v("buttonLocalizedString", buttonLocalizedString);
        v("buttonText", buttonText);
    }

    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    // uiSettingsPanel can be null (then slides do not move).
    void Init(UISettingsPanel* uiSettingsPanel);
    // direction is a unit vector; delay in seconds.
    void SlideIn(Engine::Vector2 direction, float delay);
    void SlideOut(Engine::Vector2 direction, float delay);
    void UpdateText();
    void SetIsActive(bool state);
    void SetIsSelected(bool state);
    void DoPress();

    void SetSelected(bool state) override { SetIsSelected(state); }
    void DoTap() override;
    void ChangeValueHorizontal(int) override {}

    Engine::Vector2 InitialPosition() const { return _initialPosition; }

private:
    void SlideBetween(Engine::Vector2 start, Engine::Vector2 target, float delay);

    Engine::Ref<UISettingsPanel> _settingsPanel;
    Engine::Vector2 _initialPosition;
    Engine::Color _initialTextColor = Engine::Color::white;
    Engine::Ref<Engine::Image> _backgroundImage;
};

}  // namespace Zephyn::UI
