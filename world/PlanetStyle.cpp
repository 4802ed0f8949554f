#include "world/PlanetStyle.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::PlanetStyle)
