/*
 * Registers the sun system description type with the type registry.
 */
#include "world/SunSystemDataObject.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::SunSystemDataObject)
