#include "world/SunSystem.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "foundation/UniqueId.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"

namespace Zephyn {

std::string SunSystem::SunSystemID() const {
    const UniqueId* id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

void SunSystem::PingPlanet(Planet* planet, float pushDuration) {
    if (!planet) return;
    const GameHandler* root = GameHandler::UnsafeInstance();
    const SunSystem* current = root ? root->CurrentSunSystem() : nullptr;
    if (!current) return;
    const Engine::Vector2 origin = planet->GetScreenPosition();
    for (const auto& ref : current->LoadedPlanets())
        if (const Planet* loaded = ref.get())
            if (OrbitPlanet* ring = loaded->OrbitPlanet()) ring->PushDots(origin, 6, 200, pushDuration);
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::SunSystem)
