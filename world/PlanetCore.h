#pragma once
// A planet's glowing core. The jam view frames it beside its planet and sun.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class PlanetCore : public Engine::Behaviour {
    ZE_OBJECT(PlanetCore, "Zephyn.PlanetCore", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }
};

}  // namespace Zephyn
