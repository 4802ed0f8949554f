/*
 * Stores the icon's id and makes a fresh tracker, replacing the one from an earlier Init.
 */
#include "ui/UIProgressIcon.h"

#include "engine/content/TypeRegistry.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIProgressIcon)

void UIProgressIcon::Init(const std::string& id) {
    _thisId = id;
    _tracker.emplace();
}

}  // namespace Zephyn::UI
