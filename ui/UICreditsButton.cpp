/*
 * Wires the credits item: Start writes the label, sets the tap action and subscribes to language
 * changes.
 */
#include "ui/UICreditsButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UICreditsButton)

void UICreditsButton::Start() {
    UISettingsSelectorBase::UpdateText();
    SetLabel();
    // The group is looked up at the tap, so after a layout switch the credits open on the group
    // current then.
    if (ZephynUIButton* b = button.get()) b->onTapUp = [] {
        if (UIGroupBase* group = UIHandler::CurrentUI()) group->ShowCredits();
    };
    // A token of 0 means not subscribed, so a repeated Start adds no second handler.
    if (_localeToken == 0) _localeToken = Engine::Localization::SelectedLocaleChanged().Add(this, &UICreditsButton::OnLocaleChanged);
}

void UICreditsButton::SetLabel() {
    if (ZephynUIButton* b = button.get()) b->SetButtonText(Localized(buttonText, this));
}

void UICreditsButton::OnLocaleChanged(const Engine::Locale&) { SetLabel(); }

void UICreditsButton::OnDestroy() {
    if (_localeToken != 0) Engine::Localization::SelectedLocaleChanged().Remove(_localeToken);
    _localeToken = 0;
}

}  // namespace Zephyn::UI
