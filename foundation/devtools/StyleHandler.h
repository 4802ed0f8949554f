#pragma once
// A marker component kept for scenes that place it; it has no behaviour.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class StyleHandler : public Engine::Behaviour {
    ZE_OBJECT(StyleHandler, "Zephyn.StyleHandler", Engine::Behaviour)
};

}  // namespace Zephyn
