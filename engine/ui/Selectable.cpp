/*
 * Decides whether a control may react to input, from its own switch, its enabled state and the
 * canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

ZE_REGISTER(Selectable)

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(gameObject());
}

}  // namespace Engine
