#pragma once
// The 3D record crate's contents: one record per other completed planet, and the place where the
// record of the jam being saved lands.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace Zephyn::JamMode {

class JamModeObjectBase;
class PlanetRecord;

class RecordBox : public Engine::Behaviour {
    ZE_OBJECT(RecordBox, "Zephyn.JamMode.RecordBox", Engine::Behaviour)

public:
    // Authored: the record template, and every jam instrument of the game.
    Engine::Ref<PlanetRecord> recordTemplate;
    std::vector<Engine::Ref<JamModeObjectBase>> jamModeObjects;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("recordTemplate", recordTemplate);
        v("jamModeObjects", jamModeObjects);
    }

    // Adds a record for each completed planet but the one of currentJamObject, at the planet's
    // place in the completion order; the records of an earlier save go first.
    void Init(JamModeObjectBase* currentJamObject);
    // A record of the planet's instrument at place position; nothing when no instrument is the
    // planet's.
    void AddRecordToBox(const std::string& planetID, int position);
    // The first instrument unlocked by the planet, or null.
    JamModeObjectBase* GetJamObjectFromID(const std::string& planetID) const;
    // Local position in the box of the next place, after every completed planet's (the argument
    // is not used).
    Engine::Vector3 GetRecordPosition(JamModeObjectBase* jamObject) const;
    // The local position of place p: 0.9 forward at place 0 to -0.9 at place 21 and after.
    static Engine::Vector3 RecordPlace(int p);
    // The records added since the last Init.
    std::vector<PlanetRecord*> Records() const;

private:
    std::vector<Engine::Ref<PlanetRecord>> _records;
};

}  // namespace Zephyn::JamMode
