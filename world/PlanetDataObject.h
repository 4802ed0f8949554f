#pragma once
// The authored description of a planet: its id, names, parent system, jam instrument, description
// pages and the ids of its puzzles, in order.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"

namespace Zephyn {

class SunSystemDataObject;
namespace JamMode {
class JamModeObjectBase;
}

class PlanetDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetDataObject, "Zephyn.PlanetDataObject", Engine::ScriptableObject)

public:
    // One description page.
    struct PlanetDescription {
        Engine::LocalizedString localizedDescription;

        template <class V>
        void Reflect(V& v) {
            v("localizedDescription", localizedDescription);
        }
    };

    std::string displayName;
    // The system the planet belongs to; can be null in unfinished content.
    Engine::Ref<SunSystemDataObject> parentSunSystem;
    std::string planetID;
    // The jam instrument the planet releases; can be null.
    Engine::Ref<JamMode::JamModeObjectBase> jamModeInstrument;
    std::vector<PlanetDescription> planetDescriptions;
    // Ids of the planet's puzzles, in play order.
    std::vector<std::string> planetPuzzles;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("displayName", displayName);
        v("parentSunSystem", parentSunSystem);
        v("planetID", planetID);
        v("jamModeInstrument", jamModeInstrument);
        v("planetDescriptions", planetDescriptions);
        v("planetPuzzles", planetPuzzles);
    }

    // The description pages' texts, in order.
    std::vector<Engine::LocalizedString> GetLocalizedDescriptions() const;
};

}  // namespace Zephyn
