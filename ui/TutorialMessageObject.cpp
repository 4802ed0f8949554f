/*
 * Picks the text of a tutorial message by platform, falling through to the next choice when a text
 * is empty.
 */
#include "ui/TutorialMessageObject.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/input/GameManager.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TutorialMessageObject)

std::string TutorialMessageObject::GetMessageForPlatform() const {
    if (GameManager::IsConsolePlatform() && !textMessageGamepad.IsEmpty()) return textMessageGamepad.GetLocalizedString();
    if (!GameManager::IsMobilePlatform() && !textMessageMouse.IsEmpty()) return textMessageMouse.GetLocalizedString();
    if (!textMessageTouch.IsEmpty()) return textMessageTouch.GetLocalizedString();
    // Reached with a mouse text just on mobiles, as the second test has already returned it
    // elsewhere.
    if (!textMessageMouse.IsEmpty()) return textMessageMouse.GetLocalizedString();
    return std::string();
}

}  // namespace Zephyn
