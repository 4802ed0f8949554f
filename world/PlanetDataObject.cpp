#include "world/PlanetDataObject.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::PlanetDataObject)
