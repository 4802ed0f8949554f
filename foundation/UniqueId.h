#pragma once
// The persistent string identity of a scene object, authored with the scene. Planets and sun
// systems carry one: it is their id in the progress record, and its short form names a planet's
// jam file.
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
// Owners look their id up with GetComponent<UniqueId>(), which this brings in.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class UniqueId : public Engine::Behaviour {
    ZE_OBJECT(UniqueId, "UniqueId", Engine::Behaviour)

public:
    std::string uniqueId;

    // A registry for edit-time tools; nothing fills it at run time.
    static std::map<std::string, Engine::Ref<UniqueId>> allGuids;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uniqueId", uniqueId);
    }

    // The id without a leading "Planet", without leading "_" and without its last 28 characters,
    // blanks turned into "_". An id with fewer than 28 characters left once the leading parts are
    // dropped is too short to lose its tail: the stripped text is answered (blanks still turned).
    std::string ShortId() const { return ShortIdOf(uniqueId); }
    static std::string ShortIdOf(const std::string& id);
};
