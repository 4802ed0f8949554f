#include "ui/UISettingsPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingsPanel)

void UISettingsPanel::Show() {
    _isShown = true;
    gameObject()->SetActive(true);
}

void UISettingsPanel::Hide(bool) {
    _isShown = false;
    gameObject()->SetActive(false);
}

}  // namespace Zephyn::UI
