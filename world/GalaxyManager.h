#pragma once
// The galaxy view's manager: the suns of the galaxy now loaded, in the galaxy's order.
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/managers/ManagerSingleton.h"
#include "world/SunObject.h"

namespace Zephyn {

class SunSystem;

class GalaxyManager : public ManagerSingleton<GalaxyManager> {
    ZE_OBJECT(GalaxyManager, "Zephyn.GalaxyManager", ManagerSingleton<GalaxyManager>)

public:
    // One per sun system; index 0 is the galaxy's first sun.
    std::vector<Engine::Ref<SunObject>> suns;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<GalaxyManager>::Reflect(v);
        v("suns", suns);
    }

    // The sun standing for system: null for a null system; else the sun whose system has the same
    // id, and the first sun when none has.
    SunObject* GetSunObject(const SunSystem* system) const;
};

}  // namespace Zephyn
