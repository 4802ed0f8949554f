/*
 * Registers the marker component, which holds no data of its own.
 */
#include "puzzle/blocks/BlockModifierNote.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::Blocks::BlockModifierNote)
