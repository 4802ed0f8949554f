// Registration of the engine's own component types that content may name.
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Engine {

ZE_REGISTER(Transform)

}  // namespace Engine
