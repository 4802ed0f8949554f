#include "world/PlanetCore.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::PlanetCore)
