#pragma once
// The sounds of a text typed in letter by letter: a loop while typing, and a tick per character,
// never closer together than minSoundDelay.
#include "audio/AudioEventTrigger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextWriteSound : public Engine::Behaviour {
    ZE_OBJECT(TextWriteSound, "TextWriteSound", Engine::Behaviour)

public:
    // Both can be null.
    Engine::Ref<Zephyn::AudioSystem::AudioEventTrigger> writeEvent;
    Engine::Ref<Zephyn::AudioSystem::AudioEventTrigger> characterEvent;
    // Seconds of game time.
    float minSoundDelay = 0.07f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("writeEvent", writeEvent);
        v("characterEvent", characterEvent);
        v("minSoundDelay", minSoundDelay);
    }

    void WriteStart();
    void WriteEnd();
    void OnCharacter(char c);

    // Subscribes to the typing component of this object.
    void Start() override;
    void OnDestroy() override;

private:
    float _latestTimePlayed = -1.0e9f;
};
