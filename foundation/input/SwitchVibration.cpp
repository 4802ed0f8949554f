/*
 * Registers SwitchVibrationConfig with the engine's type registry, nothing more.
 */
#include "foundation/input/SwitchVibration.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(SwitchVibrationConfig)
