#pragma once
// The kinds of audio event a cue lists.
#include "audio/AudioEventTrigger.h"
#include "audio/AudioSoundObject.h"
#include "engine/audio/Audio.h"

namespace Zephyn::AudioSystem::AudioEventTypes {

// A looping sound: one running source per cue, optionally 3D, faded in and out.
class AudioPlayLoopEvent : public AudioBaseEvent {
    ZE_OBJECT(AudioPlayLoopEvent, "Zephyn.AudioSystem.AudioEventTypes.AudioPlayLoopEvent", AudioBaseEvent)

public:
    Engine::Ref<AudioSoundObject> audioSoundObject;
    float volume = 1.0f;
    // Seconds.
    float delay = 0.0f;
    float fadeInDuration = 0.0f;
    float fadeOutDuration = 0.0f;
    bool is3D = false;
    float minDistance = 1.0f;
    float maxDistance = 100.0f;
    bool randomStartPoint = false;

    template <class V>
    void Reflect(V& v) {
        AudioBaseEvent::Reflect(v);
        v("audioSoundObject", audioSoundObject);
        v("volume", volume);
        v("delay", delay);
        v("fadeInDuration", fadeInDuration);
        v("fadeOutDuration", fadeOutDuration);
        v("is3D", is3D);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("randomStartPoint", randomStartPoint);
    }

    Holder* OnPlay(AudioEventTrigger* trigger, Engine::GameObject* object) override;
    std::vector<Holder*> OnStop(AudioEventTrigger* trigger, Engine::GameObject* object) override;
};

// A one-shot: every play takes a free source, unless playOnlyOneAtTheTime and one still sounds.
class AudioPlayOneShotEvent : public AudioBaseEvent {
    ZE_OBJECT(AudioPlayOneShotEvent, "Zephyn.AudioSystem.AudioEventTypes.AudioPlayOneShotEvent", AudioBaseEvent)

public:
    Engine::Ref<AudioSoundObject> audioSoundObject;
    float volume = 1.0f;
    float delay = 0.0f;
    bool playOnlyOneAtTheTime = false;

    template <class V>
    void Reflect(V& v) {
        AudioBaseEvent::Reflect(v);
        v("audioSoundObject", audioSoundObject);
        v("volume", volume);
        v("delay", delay);
        v("playOnlyOneAtTheTime", playOnlyOneAtTheTime);
    }

    Holder* OnPlay(AudioEventTrigger* trigger, Engine::GameObject* object) override;
    std::vector<Holder*> OnStop(AudioEventTrigger* trigger, Engine::GameObject* object) override;
};

// A mixer snapshot change; stopping the cue leaves the mix as it is.
class AudioTriggerSnapshotEvent : public AudioBaseEvent {
    ZE_OBJECT(AudioTriggerSnapshotEvent, "Zephyn.AudioSystem.AudioEventTypes.AudioTriggerSnapshotEvent", AudioBaseEvent)

public:
    Engine::Ref<Engine::AudioMixerSnapshot> snapshot;
    // Seconds.
    float fadeDuration = 0.0f;

    template <class V>
    void Reflect(V& v) {
        AudioBaseEvent::Reflect(v);
        v("snapshot", snapshot);
        v("fadeDuration", fadeDuration);
    }

    Holder* OnPlay(AudioEventTrigger* trigger, Engine::GameObject* object) override;
};

}  // namespace Zephyn::AudioSystem::AudioEventTypes
