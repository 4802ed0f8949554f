/*
 * Registers the haptic player type; its behaviour is inline in the header.
 */
#include "ui/HapticFeedbackPlayer.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(HapticFeedbackPlayer)
