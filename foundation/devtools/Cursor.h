#pragma once
// A marker component kept for scenes that place it; it has no behaviour.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class Cursor : public Engine::Behaviour {
    ZE_OBJECT(Cursor, "Zephyn.Cursor", Engine::Behaviour)
};

}  // namespace Zephyn
