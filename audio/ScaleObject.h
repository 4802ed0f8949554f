#pragma once
// A scale: the semitone offsets of its notes from the root within one octave.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"

namespace Zephyn::AudioSystem {

class ScaleObject : public Engine::ScriptableObject {
    ZE_OBJECT(ScaleObject, "Zephyn.AudioSystem.ScaleObject", Engine::ScriptableObject)

public:
    std::string displayNameShort;
    std::vector<int> notes;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("displayNameShort", displayNameShort);
        v("notes", notes);
    }
};

}  // namespace Zephyn::AudioSystem
