#pragma once
// The authored description of a planet: its id and the ids of its puzzles, in order.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"

namespace Zephyn {

class PlanetDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetDataObject, "Zephyn.PlanetDataObject", Engine::ScriptableObject)

public:
    std::string planetID;
    // Ids of the planet's puzzles, in play order.
    std::vector<std::string> planetPuzzles;
    std::string displayName;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("planetID", planetID);
        v("planetPuzzles", planetPuzzles);
        v("displayName", displayName);
    }
};

}  // namespace Zephyn
