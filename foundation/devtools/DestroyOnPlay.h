#pragma once
// Removes its object as soon as the game runs: for helpers that only belong in the scene while it
// is being edited.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class DestroyOnPlay : public Engine::Behaviour {
    ZE_OBJECT(DestroyOnPlay, "Zephyn.DestroyOnPlay", Engine::Behaviour)

public:
    void Start() override;
};

}  // namespace Zephyn
