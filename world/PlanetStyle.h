#pragma once
// The holder of a planet's current style asset, on the planet's object.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

class PlanetStyle : public Engine::Behaviour {
    ZE_OBJECT(PlanetStyle, "Zephyn.PlanetStyle", Engine::Behaviour)

public:
    // Can be null until content gives one.
    Engine::Ref<PlanetStyleObject> currentStyle;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("currentStyle", currentStyle);
    }

    // Asks the game camera to take its current view's compositions again, for a style whose
    // compositions changed; nothing without a camera controller.
    void UpdateComposition();
};

}  // namespace Zephyn
