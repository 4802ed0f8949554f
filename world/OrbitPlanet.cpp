#include "world/OrbitPlanet.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::OrbitPlanet)
