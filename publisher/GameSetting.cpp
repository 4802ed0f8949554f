/*
 * Registers the channel and analytics setting with the engine's type registry.
 */
#include "publisher/GameSetting.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(GameSetting)
