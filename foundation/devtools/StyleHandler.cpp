/*
 * Registers the marker component with the type registry and does nothing else.
 */
#include "foundation/devtools/StyleHandler.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::StyleHandler)
