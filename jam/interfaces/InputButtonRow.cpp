/*
 * Works on a row of touch buttons while keeping no state of its own: the caller holds the list and
 * hands it to Ping, Show and Hide. Null entries are skipped, but still count towards the stagger
 * of those after them.
 */
#include "jam/interfaces/InputButtonRow.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "jam/interfaces/JamModeInputButton.h"

using namespace Engine;

namespace Zephyn::JamMode::InputButtonRow {

void Clear(Transform* parent) {
    if (!parent) return;
    for (JamModeInputButton* button : parent->gameObject()->GetComponentsInChildren<JamModeInputButton>(true)) {
        // Parked outside the tree at once, so that the new row is the only one found from here on.
        button->transform()->SetParent(nullptr, false);
        button->gameObject()->SetActive(false);
        Object::Destroy(button->gameObject());
    }
}

JamModeInputButton* Make(JamModeInputButton* buttonTemplate, Transform* parent, JamModeInputInterfaceBase* owner, Vector2 position,
                         Vector2 size, int scaleIndex, int buttonIndex) {
    if (!buttonTemplate) return nullptr;
    JamModeInputButton* button = Instantiate(buttonTemplate, parent);
    if (!button) return nullptr;
    // A template kept inactive would otherwise give an inactive copy.
    button->gameObject()->SetActive(true);
    button->Init(owner, position, size, scaleIndex, buttonIndex);
    return button;
}

void Ping(const Buttons& buttons, int index) {
    // Matches the note index, not the place in the list, and goes on after a match, so buttons
    // sharing a note all react.
    for (const auto& ref : buttons)
        if (JamModeInputButton* button = ref.get(); button && button->ScaleIndex() == index) button->Ping();
}

void Show(const Buttons& buttons, float first, float stagger) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (JamModeInputButton* button = buttons[i].get()) button->Show(first + stagger * float(i));
}

void Hide(const Buttons& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (JamModeInputButton* button = buttons[i].get()) button->Hide(0.01f * float(i));
}

void AddAction(std::function<void()>& action, std::function<void()> added) {
    if (!action) {
        action = std::move(added);
        return;
    }
    // The old action moves into the new closure before the assignment, so the chain never calls
    // itself. Adding A, B and C runs them in that order.
    action = [before = std::move(action), added = std::move(added)] {
        before();
        added();
    };
}

}  // namespace Zephyn::JamMode::InputButtonRow
