#pragma once
// A piece of music as a clip-selection asset, with its tempo and length.
#include "audio/AudioBaseObject.h"

class AudioMusicObject : public Zephyn::AudioSystem::AudioBaseObject {
    ZE_OBJECT(AudioMusicObject, "AudioMusicObject", Zephyn::AudioSystem::AudioBaseObject)

public:
    int Bpm = 0;
    int Length = 0;

    template <class V>
    void Reflect(V& v) {
        AudioBaseObject::Reflect(v);
        v("Bpm", Bpm);
        v("Length", Length);
    }
};
