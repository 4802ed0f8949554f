#include "world/SunObject.h"

#include "engine/content/TypeRegistry.h"
#include "world/SunSystem.h"

ZE_REGISTER(Zephyn::SunObject)
