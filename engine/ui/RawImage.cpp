/*
 * Registers the two graphic types, which add only reflected fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(RawImage)
ZE_REGISTER(VectorImage)

}  // namespace Engine
