/*
 * Gives each listed rect, once at start, a height of half the current screen height, skipping null
 * entries and leaving widths alone.
 */
#include "ui/UICreditsSetHeightBasedOnScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UICreditsSetHeightBasedOnScreen)

void UICreditsSetHeightBasedOnScreen::Start() {
    // A screen height of 1080 gives 540.
    const float half = static_cast<float>(Engine::Screen::height()) * 0.5f;
    for (const auto& ref : rectTransforms)
        if (Engine::RectTransform* rect = ref.get()) rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, half);
}

}  // namespace Zephyn::UI
