#include "world/SunSystem.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/UniqueId.h"

namespace Zephyn {

std::string SunSystem::SunSystemID() const {
    const UniqueId* id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::SunSystem)
