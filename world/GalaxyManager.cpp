#include "world/GalaxyManager.h"

#include "engine/content/TypeRegistry.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GalaxyManager)

SunObject* GalaxyManager::GetSunObject(const SunSystem* system) const {
    if (!system) return nullptr;
    const std::string id = system->SunSystemID();
    SunObject* first = nullptr;
    for (const auto& ref : suns) {
        SunObject* sun = ref.get();
        if (!sun) continue;
        if (!first) first = sun;
        const SunSystem* own = sun->sunSystem.get();
        if (own && own->SunSystemID() == id) return sun;
    }
    return first;
}

}  // namespace Zephyn
