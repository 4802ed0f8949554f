#include "world/SunObject.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::SunObject)
