#include "jam/interfaces/JamModeInputInterfaceEffect.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceEffect)
