/*
 * Fills in the localized header and button texts, then switches the prompt's game object on, and
 * off again on Hide.
 */
#include "ui/UIRetryPrompt.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIRetryPrompt)

void UIRetryPrompt::Show() {
    // Texts are resolved on each Show, before the prompt becomes visible.
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(replayText, this));
    if (ZephynUIButton* yes = yesButton.get()) yes->SetButtonText(Localized(confirmText, this));
    if (ZephynUIButton* no = noButton.get()) no->SetButtonText(Localized(cancelText, this));
    gameObject()->SetActive(true);
}

void UIRetryPrompt::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI
