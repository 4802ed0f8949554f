#include "world/SunSystemDataObject.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::SunSystemDataObject)
