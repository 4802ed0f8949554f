/*
 * Registers the version component, whose whole behaviour is in its header.
 */
#include "ui/UIVersionText.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(UIVersionText)
