/*
 * Shows and hides the chooser through its canvas group's alpha and passes the select-button change
 * on to the entry that was picked.
 */
#include "ui/UIInstrumentSelect.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "ui/UIInstrumentSelectButton.h"

ZE_REGISTER(UIInstrumentSelect)

void UIInstrumentSelect::Hide() {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.0f;
    // Removes each entry's whole object, not just the component. Start calls Hide too, so entries
    // placed in advance don't survive it.
    for (auto* entry : GetComponentsInChildren<Zephyn::UI::UIInstrumentSelectButton>(true)) Destroy(entry->gameObject());
}

void UIInstrumentSelect::Show() {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 1.0f;
}

void UIInstrumentSelect::ShowSelectButton(Zephyn::UI::UIInstrumentSelectButton* entry) {
    for (const auto& ref : _instrumentSelectButtons)
        if (Zephyn::UI::UIInstrumentSelectButton* other = ref.get()) other->SetSelectButtonActive(false);
    if (entry) entry->SetSelectButtonActive(true);
}
