#pragma once
// A harmony pattern: one root note and scale per bar, repeating after its last step.
#include <vector>

#include "audio/ScaleObject.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class PatternObject : public Engine::ScriptableObject {
    ZE_OBJECT(PatternObject, "Zephyn.AudioSystem.PatternObject", Engine::ScriptableObject)

public:
    struct PatternStep {
        // A semitone number.
        int rootNote = 0;
        Engine::Ref<ScaleObject> scale;

        template <class V>
        void Reflect(V& v) {
            v("rootNote", rootNote);
            v("scale", scale);
        }
    };

    std::vector<PatternStep> patternSteps;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("patternSteps", patternSteps);
    }
};

}  // namespace Zephyn::AudioSystem
