/*
 * Deactivates its own game object in Start, so the object is active until then.
 */
#include "foundation/devtools/TrailerDeactivateObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

void TrailerDeactivateObject::Start() { gameObject()->SetActive(false); }

}  // namespace Zephyn

ZE_REGISTER(Zephyn::TrailerDeactivateObject)
