#include "jam/interfaces/JamModeInputInterfaceChromatic.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceChromatic)
