#pragma once
// The holder of a planet's current style asset, on the planet's object.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

class PlanetStyle : public Engine::Behaviour {
    ZE_OBJECT(PlanetStyle, "Zephyn.PlanetStyle", Engine::Behaviour)

public:
    // Can be null until content gives one.
    Engine::Ref<PlanetStyleObject> currentStyle;
    // Authored template of a sound-emitter pipe; kept with the style, nothing builds from it.
    Engine::Ref<Engine::GameObject> pipeTemplate;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("currentStyle", currentStyle);
        v("pipeTemplate", pipeTemplate);
    }

    // Asks the game camera to take its current view's compositions again, for a style whose
    // compositions changed; nothing without a camera controller.
    void UpdateComposition();
    // Styles are applied by the cells themselves as they set up; these two are kept for the editor
    // buttons and do nothing.
    void ApplyStyle() {}
    void UpdateEmitters() {}
};

}  // namespace Zephyn
