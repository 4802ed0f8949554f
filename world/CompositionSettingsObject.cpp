/*
 * Registers the preset type, whose fields and reflection are all in its header.
 */
#include "world/CompositionSettingsObject.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::CompositionSettingsObject)
