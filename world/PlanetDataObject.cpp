#include "world/PlanetDataObject.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectBase.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetDataObject)

std::vector<Engine::LocalizedString> PlanetDataObject::GetLocalizedDescriptions() const {
    std::vector<Engine::LocalizedString> out;
    out.reserve(planetDescriptions.size());
    for (const PlanetDescription& page : planetDescriptions) out.push_back(page.localizedDescription);
    return out;
}

}  // namespace Zephyn
