#include "world/VisualsManager.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::VisualsManager)
