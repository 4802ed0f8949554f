#include "jam/interfaces/JamModeInputInterfaceStrings.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceStrings)
