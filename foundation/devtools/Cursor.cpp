/*
 * Registers the marker component with the type registry; it adds no behaviour.
 */
#include "foundation/devtools/Cursor.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::Cursor)
