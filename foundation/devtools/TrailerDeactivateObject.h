#pragma once
// Switches its object off as soon as the game runs, for trailer scenes that keep it for later.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class TrailerDeactivateObject : public Engine::Behaviour {
    ZE_OBJECT(TrailerDeactivateObject, "Zephyn.TrailerDeactivateObject", Engine::Behaviour)

public:
    void Start() override;
};

}  // namespace Zephyn
