/*
 * Passes a press on to the click handlers, or drops it while interaction is off.
 */
#include "engine/ui/Button.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(Button)

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace Engine
