#pragma once
// The base of the level tools' block markers; it has no fields and no behaviour.
#include "engine/core/Behaviour.h"

class BlockModifierBase : public Engine::Behaviour {
    ZE_OBJECT(BlockModifierBase, "BlockModifierBase", Engine::Behaviour)
};
