#pragma once
// A planet's orbit ring in the sun-system view. The ring carries its planet on a holder child, and
// that holder is what the camera compositions and the planet's orbit motion move.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class OrbitPlanet : public Engine::Behaviour {
    ZE_OBJECT(OrbitPlanet, "Zephyn.OrbitPlanet", Engine::Behaviour)

public:
    // Authored child that carries the planet; can be null in unfinished content.
    Engine::Ref<Engine::GameObject> planetHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planetHolder", planetHolder);
    }
};

}  // namespace Zephyn
