#pragma once
// An instantiated sun system: its authored data and its persistent id.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

class Planet;

class SunSystem : public Engine::Behaviour {
    ZE_OBJECT(SunSystem, "Zephyn.SunSystem", Engine::Behaviour)

public:
    Engine::Ref<SunSystemDataObject> sunSystemData;
    // Authored: the system's sun in the system view; can be null in unfinished content.
    Engine::Ref<Engine::GameObject> sunObject;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sunSystemData", sunSystemData);
        v("sunObject", sunObject);
    }

    // The planets loaded so far, in load order (at most three).
    const std::vector<Engine::Ref<Planet>>& LoadedPlanets() const { return _loadedPlanets; }
    void SetLoadedPlanets(std::vector<Engine::Ref<Planet>> planets) { _loadedPlanets = std::move(planets); }

    // The uniqueId of the object's UniqueId component; empty when it has none.
    std::string SunSystemID() const;

private:
    std::vector<Engine::Ref<Planet>> _loadedPlanets;
};

}  // namespace Zephyn
