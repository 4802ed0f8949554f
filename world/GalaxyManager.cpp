#include "world/GalaxyManager.h"

#include "engine/content/TypeRegistry.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GalaxyManager)

SunObject* GalaxyManager::GetSunObject(const SunSystem* system) const {
    if (!system) return nullptr;
    const std::string id = system->SunSystemID();
    for (const auto& ref : suns) {
        const SunObject* sun = ref.get();
        const SunSystem* own = sun ? sun->sunSystem.get() : nullptr;
        if (own && own->SunSystemID() == id) return ref.get();
    }
    return suns.empty() ? nullptr : suns.front().get();
}

SunObject* GalaxyManager::GetSunObject(const SunSystemDataObject* data) const {
    if (!data) return nullptr;
    for (const auto& ref : suns) {
        const SunObject* sun = ref.get();
        const SunSystemDataObject* own = sun ? sun->sunSystemData.get() : nullptr;
        if (own && own->systemID == data->systemID) return ref.get();
    }
    return nullptr;
}

}  // namespace Zephyn
