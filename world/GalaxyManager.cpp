#include "world/GalaxyManager.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::GalaxyManager)
