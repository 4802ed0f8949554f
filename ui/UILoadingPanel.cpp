/*
 * Switches the panel's object on and off and fires the matching animator trigger.
 */
#include "ui/UILoadingPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::UILoadingPanel)

void UILoadingPanel::Show() {
    gameObject()->SetActive(true);
    // Looked up again at each Show, so the label follows a language change made since the last
    // one.
    if (Engine::Text* label = loadText.get()) label->SetText(UI::Localized(loadingText, this));
    if (Engine::Animator* animator = loadingAnimator.get()) animator->SetTrigger("Show");
}

void UILoadingPanel::Hide() {
    gameObject()->SetActive(false);
    if (Engine::Animator* animator = loadingAnimator.get()) animator->SetTrigger("Hide");
}

}  // namespace Zephyn
