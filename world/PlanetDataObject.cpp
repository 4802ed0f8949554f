/*
 * Registers the planet's authored data as a content type and copies its page texts out on request.
 */
#include "world/PlanetDataObject.h"

#include "audio/AudioEventTrigger.h"
#include "audio/AudioLoopObject.h"
#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectBase.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetDataObject)

std::vector<Engine::LocalizedString> PlanetDataObject::GetLocalizedDescriptions() const {
    std::vector<Engine::LocalizedString> texts;
    texts.reserve(planetDescriptions.size());
    // The caller owns these copies; a planet without pages gives an empty vector.
    for (const PlanetDescription& page : planetDescriptions) texts.push_back(page.localizedDescription);
    return texts;
}

}  // namespace Zephyn
