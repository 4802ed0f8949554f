/*
 * Destroys the whole game object from Start, not just this component.
 */
#include "foundation/devtools/DestroyOnPlay.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

void DestroyOnPlay::Start() { Destroy(gameObject()); }

}  // namespace Zephyn

ZE_REGISTER(Zephyn::DestroyOnPlay)
