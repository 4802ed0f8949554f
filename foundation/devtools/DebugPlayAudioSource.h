#pragma once
// Plays its object's audio source while `play` is set and stops it when cleared, so a sound can be
// auditioned from the scene while the game runs.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class DebugPlayAudioSource : public Engine::Behaviour {
    ZE_OBJECT(DebugPlayAudioSource, "Zephyn.DebugPlayAudioSource", Engine::Behaviour)

public:
    bool play = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("play", play);
    }

    void Update() override;

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace Zephyn
