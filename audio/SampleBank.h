#pragma once
// Clip-selection assets by semitone, from a root note upward.
#include <vector>

#include "audio/AudioBaseObject.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

class SampleBank : public Engine::ScriptableObject {
    ZE_OBJECT(SampleBank, "SampleBank", Engine::ScriptableObject)

public:
    int rootNote = 0;
    std::vector<Engine::Ref<Zephyn::AudioSystem::AudioBaseObject>> audioClips;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("rootNote", rootNote);
        v("audioClips", audioClips);
    }

    // The entry for a note (rootNote is the first); null (logged) outside the bank.
    Zephyn::AudioSystem::AudioBaseObject* GetAudioObject(int note);
};
