#pragma once
// A sun of the galaxy view, standing for one sun system.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class SunSystem;

class SunObject : public Engine::Behaviour {
    ZE_OBJECT(SunObject, "Zephyn.SunObject", Engine::Behaviour)

public:
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // The system's template, given when the galaxy is built.
    Engine::Ref<SunSystem> sunSystem;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sunSystemData", sunSystemData);
        v("sunSystem", sunSystem);
    }
};

}  // namespace Zephyn
