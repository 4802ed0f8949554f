#pragma once
// The authored description of a planet: its id and the ids of its puzzles, in order, and what it
// gives once completed: its intro beat and its jam instrument.
#include <string>
#include <vector>

#include "audio/AudioLoopObject.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Zephyn {

namespace JamMode {
class JamModeObjectBase;
}

class PlanetDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetDataObject, "Zephyn.PlanetDataObject", Engine::ScriptableObject)

public:
    std::string planetID;
    // Ids of the planet's puzzles, in play order.
    std::vector<std::string> planetPuzzles;
    std::string displayName;
    // The beat counted in after the planet is completed, also before a jam; may be null.
    Engine::Ref<AudioSystem::AudioLoopObject> introBeat;
    // The jam instrument the planet releases; may be null.
    Engine::Ref<JamMode::JamModeObjectBase> jamModeInstrument;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("planetID", planetID);
        v("planetPuzzles", planetPuzzles);
        v("displayName", displayName);
        v("introBeat", introBeat);
        v("jamModeInstrument", jamModeInstrument);
    }
};

}  // namespace Zephyn
