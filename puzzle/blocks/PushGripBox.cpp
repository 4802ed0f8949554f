/*
 * Shows and hides a marker by switching its whole game object on or off.
 */
#include "puzzle/blocks/PushGripBox.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PushGripBox)

void PushGripBox::Show() { gameObject()->SetActive(true); }

void PushGripBox::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn
