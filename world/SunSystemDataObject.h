#pragma once
// The authored description of a sun system: its id and its planets, in order.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "world/PlanetDataObject.h"

namespace Zephyn {

class SunSystemDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(SunSystemDataObject, "Zephyn.SunSystemDataObject", Engine::ScriptableObject)

public:
    // A background gradient: the main colour and the glow colour.
    struct ColorGradient {
        Engine::Color color1{0, 0, 0, 1};
        Engine::Color color2{0, 0, 0, 1};
        template <class V>
        void Reflect(V& v) {
            v("color1", color1);
            v("color2", color2);
        }
    };

    std::string systemID;
    // The system's planets in order; entries may be null in unfinished content.
    std::vector<Engine::Ref<PlanetDataObject>> planetDataObjects;
    std::string systemName;
    // The sky of the system view behind its planets.
    ColorGradient defaultBackgroundColor;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("systemID", systemID);
        v("planetDataObjects", planetDataObjects);
        v("systemName", systemName);
        v("defaultBackgroundColor", defaultBackgroundColor);
    }
};

}  // namespace Zephyn
