// Registration of the render components that have no source file of their own.
#include "engine/content/TypeRegistry.h"
#include "engine/render/Light.h"

namespace Engine {

ZE_REGISTER(Light)

}  // namespace Engine
