#include "world/PlanetDataObject.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectBase.h"

ZE_REGISTER(Zephyn::PlanetDataObject)
