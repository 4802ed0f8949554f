#include "world/OrbitPlanet.h"

#include "engine/content/TypeRegistry.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitPlanet)

void OrbitPlanet::Init(Planet* thisPlanet) {
    if (!thisPlanet) return;
    if (Engine::Transform* holder = planetHolder.get()) thisPlanet->transform()->SetParent(holder, true);
}

}  // namespace Zephyn
