/*
 * Registers the marker base; its class adds no fields or behaviour.
 */
#include "puzzle/blocks/BlockModifierBase.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(BlockModifierBase)
