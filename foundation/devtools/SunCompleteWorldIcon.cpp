/*
 * Registers the image-holding component with the type registry; no logic runs here.
 */
#include "foundation/devtools/SunCompleteWorldIcon.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::SunCompleteWorldIcon)
