#pragma once
// A planet's orbit ring. For now it is what carries the planet: the planet sits under the ring's
// planet holder, which the orbit motion and the camera compositions move; the ring's dots and
// zoom sets come with the orbits.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Zephyn {

class Planet;

class OrbitPlanet : public Engine::Behaviour {
    ZE_OBJECT(OrbitPlanet, "Zephyn.OrbitPlanet", Engine::Behaviour)

public:
    // Authored child that carries the planet.
    Engine::Ref<Engine::Transform> planetHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planetHolder", planetHolder);
    }

    // Puts the planet under the planet holder, keeping its world placement.
    void Init(Planet* thisPlanet);
};

}  // namespace Zephyn
