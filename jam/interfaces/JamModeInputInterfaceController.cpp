#include "jam/interfaces/JamModeInputInterfaceController.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceController)
