/*
 * Removes the whole owning object, not just this component, during initialisation.
 */
#include "foundation/managers/SwitchFrameTiming.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

void SwitchFrameTiming::Initialize() { Destroy(gameObject()); }

ZE_REGISTER(SwitchFrameTiming)
