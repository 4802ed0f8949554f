#pragma once
// The authored galaxy: its sun systems in order (data asset and template each), the spacing of the
// sun orbits and the unlock-all switch. Read-only; the root object holds the current one.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class SunSystem;
class SunSystemDataObject;

class GalaxyObject : public Engine::ScriptableObject {
    ZE_OBJECT(GalaxyObject, "Zephyn.GalaxyObject", Engine::ScriptableObject)

public:
    struct SunSystemData {
        Engine::Ref<SunSystemDataObject> sunSystemDataObject;
        // The system's template, instantiated when the system is first entered.
        Engine::Ref<SunSystem> sunSystem;

        template <class V>
        void Reflect(V& v) {
            v("sunSystemDataObject", sunSystemDataObject);
            v("sunSystem", sunSystem);
        }
    };

    std::string galaxyName;
    bool allUnlockedFromStart = false;
    float sunOrbitDistanceLandscape = 0.0f;
    float sunOrbitDistancePortrait = 0.0f;
    float sunOrbitCenterDistanceLandScape = 30.0f;
    float sunOrbitCenterDistancePortrait = 30.0f;
    // In order; the order gives each sun its index.
    std::vector<SunSystemData> sunSystems;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("galaxyName", galaxyName);
        v("allUnlockedFromStart", allUnlockedFromStart);
        v("sunOrbitDistanceLandscape", sunOrbitDistanceLandscape);
        v("sunOrbitDistancePortrait", sunOrbitDistancePortrait);
        v("sunOrbitCenterDistanceLandScape", sunOrbitCenterDistanceLandScape);
        v("sunOrbitCenterDistancePortrait", sunOrbitCenterDistancePortrait);
        v("sunSystems", sunSystems);
    }

    // The distance between neighbouring sun orbits in the current layout's orientation.
    float GetOrbitDistance() const;
    // The radius of the innermost sun orbit in the current layout's orientation.
    float GetCenterDistance() const;
};

}  // namespace Zephyn
