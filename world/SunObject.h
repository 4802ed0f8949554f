#pragma once
// A sun of the galaxy view, standing for one sun system.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class SunSystem;

class SunObject : public Engine::Behaviour {
    ZE_OBJECT(SunObject, "Zephyn.SunObject", Engine::Behaviour)

public:
    // The system's template, given when the galaxy is built.
    Engine::Ref<SunSystem> sunSystem;
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // Authored: carries the sun's position on its orbit; can be null in unfinished content.
    Engine::Ref<Engine::GameObject> sunGFXHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sunSystem", sunSystem);
        v("sunSystemData", sunSystemData);
        v("sunGFXHolder", sunGFXHolder);
    }
};

}  // namespace Zephyn
