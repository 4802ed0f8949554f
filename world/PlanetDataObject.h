#pragma once
// What a planet is, as authored: its key, names and system, the cues its sequences play, its jam
// instrument, its description pages and the ids of its puzzles (so the progress lists can show
// scores without the planet loaded). Read-only and shared.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"

namespace Zephyn {

class SunSystemDataObject;
namespace AudioSystem {
class AudioEventTrigger;
class AudioLoopObject;
}  // namespace AudioSystem
namespace JamMode {
class JamModeObjectBase;
}

class PlanetDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(PlanetDataObject, "Zephyn.PlanetDataObject", Engine::ScriptableObject)

public:
    // One page of the planet's description.
    struct PlanetDescription {
        Engine::LocalizedString localizedDescription;

        template <class V>
        void Reflect(V& v) {
            v("localizedDescription", localizedDescription);
        }
    };

    std::string displayName;
    // Compared by the unlock rule of planets that require this one; can be null.
    Engine::Ref<SunSystemDataObject> parentSunSystem;
    // Must equal the uniqueId of the planet object's UniqueId.
    std::string planetID;
    int orderInSunSystem = 0;
    // Each cue can be null; a missing cue is skipped by whoever plays it.
    Engine::Ref<AudioSystem::AudioEventTrigger> pulseSound;
    Engine::Ref<AudioSystem::AudioEventTrigger> tapInstrumentAudio;
    Engine::Ref<AudioSystem::AudioLoopObject> introBeat;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetCompletedSignatureTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetExplode;
    // The instrument the completed planet releases; can be null.
    Engine::Ref<JamMode::JamModeObjectBase> jamModeInstrument;
    std::vector<PlanetDescription> planetDescriptions;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetAmbienceTrigger;
    // Ids of the planet's puzzles (planet id, "-", puzzle object name), in puzzle order.
    std::vector<std::string> planetPuzzles;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("displayName", displayName);
        v("parentSunSystem", parentSunSystem);
        v("planetID", planetID);
        v("orderInSunSystem", orderInSunSystem);
        v("pulseSound", pulseSound);
        v("tapInstrumentAudio", tapInstrumentAudio);
        v("introBeat", introBeat);
        v("planetCompletedSignatureTrigger", planetCompletedSignatureTrigger);
        v("planetExplode", planetExplode);
        v("jamModeInstrument", jamModeInstrument);
        v("planetDescriptions", planetDescriptions);
        v("planetAmbienceTrigger", planetAmbienceTrigger);
        v("planetPuzzles", planetPuzzles);
    }

    // The description pages' texts, in page order.
    std::vector<Engine::LocalizedString> GetLocalizedDescriptions() const;
};

}  // namespace Zephyn
