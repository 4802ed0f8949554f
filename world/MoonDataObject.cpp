/*
 * Registers the moon asset type with the content type registry.
 */
#include "world/MoonDataObject.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::MoonDataObject)
