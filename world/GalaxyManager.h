#pragma once
// The galaxy view's manager: the suns of the galaxy now loaded, in the galaxy's order, and the sun
// last focused or picked.
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/managers/ManagerSingleton.h"
#include "world/SunObject.h"

namespace Zephyn {

class SunSystem;
class SunSystemDataObject;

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

    // The sun last focused or picked; can be null.
    SunObject* CurrentSun() const { return _currentSun.get(); }
    void SetCurrentSun(SunObject* sun) { _currentSun = sun; }

    // Null for a null system; else the sun whose system has the same SunSystemID, and the first
    // sun when none has.
    SunObject* GetSunObject(const SunSystem* system) const;
    // Null for null data; else the sun whose system's data asset has the same systemID, or null.
    SunObject* GetSunObject(const SunSystemDataObject* data) const;

private:
    Engine::Ref<SunObject> _currentSun;
};

}  // namespace Zephyn
