#pragma once
// The rim light's edge colour, as a planet style and a sun system author it. Kept apart from both
// assets so that each can hold one without including the other.
#include "engine/core/math/Color.h"

namespace Zephyn {

struct RimLightSettings {
    Engine::Color edgeColor{0, 0, 0, 1};
    template <class V>
    void Reflect(V& v) {
        v("edgeColor", edgeColor);
    }
};

}  // namespace Zephyn
