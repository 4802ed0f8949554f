/*
 * Keeps the jam handler for the derived navigations and asks for save and clear to be off through
 * virtual calls, so an override decides what that does.
 */
#include "jam/navigation/JamModeNavigationBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "jam/JamModeHandler.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeNavigationBase)

void JamModeNavigationBase::Init(JamModeHandler* jamModeHandler) {
    _jamModeHandler = jamModeHandler;
    SetSaveButtonActive(false);
    SetClearActive(false);
}

void JamModeNavigationBase::Show() { gameObject()->SetActive(true); }

void JamModeNavigationBase::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::JamMode
