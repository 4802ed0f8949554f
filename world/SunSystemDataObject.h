#pragma once
// The authored description of a sun system: its id and its planets, in order.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "world/PlanetDataObject.h"

namespace Zephyn {

class SunSystemDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(SunSystemDataObject, "Zephyn.SunSystemDataObject", Engine::ScriptableObject)

public:
    std::string systemID;
    // The system's planets in order; entries may be null in unfinished content.
    std::vector<Engine::Ref<PlanetDataObject>> planetDataObjects;
    std::string systemName;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("systemID", systemID);
        v("planetDataObjects", planetDataObjects);
        v("systemName", systemName);
    }
};

}  // namespace Zephyn
