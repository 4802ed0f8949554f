#include "jam/interfaces/JamModeInputInterfacePercussion.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfacePercussion)
