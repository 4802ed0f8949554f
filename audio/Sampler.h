#pragma once
// One voice: an audio source that plays one sample at an exact time of the audio clock. The
// players own a fixed pool of them and hand them out; a voice is free again once its sample has
// been seen to end or its release has faded out.
#include <cstdint>

#include "audio/Metronome.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class AudioLoopObject;
class InstrumentObject;

class Sampler : public Engine::Behaviour {
    ZE_OBJECT(Sampler, "Zephyn.AudioSystem.Sampler", Engine::Behaviour)

public:
    // What a caller keeps of a voice it started: the voice and the take it started on it. Once the
    // voice has taken another note the handle is stale and Stop through it does nothing, so an old
    // loop's owner can never fade out somebody else's note.
    class Handle {
    public:
        Handle() = default;
        Handle(Sampler* sampler, uint64_t generation) : _sampler(sampler), _generation(generation) {}

        // The voice, or null for an empty handle or a destroyed voice.
        Sampler* sampler() const { return _sampler.get(); }
        // Whether the voice still plays what this handle started.
        bool IsCurrent() const;
        // Fades out what this handle started over fadeOutDuration seconds; nothing when stale.
        void Stop(float fadeOutDuration) const;
        explicit operator bool() const { return _sampler.get() != nullptr; }

    private:
        Engine::Ref<Sampler> _sampler;
        uint64_t _generation = 0;
    };

    // Free to take a new note.
    bool IsReady = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Finds the source on this object and frees the voice; the rate is only kept.
    void Init(Metronome::TickRate rate);
    // Starts note of newSettings at playTime on the audio clock (0 or a past time: at once).
    void NoteOn(int note, double playTime, float volume, InstrumentObject* newSettings,
                Engine::AudioMixerGroup* group);
    // Releases the voice from stopTime (audio-clock seconds; 0 = now) with the instrument's fade.
    // The release cannot be called back: it ends whatever the voice plays by then.
    void NoteOff(double stopTime);
    // Fades out over fadeOutDuration seconds of scaled time and stops the source.
    void Stop(float fadeOutDuration);
    // Starts a take of the loop on the next quarter of the clock.
    void PlayLoop(AudioLoopObject* loop, Engine::AudioMixerGroup* group);
    // Seconds left of the sample; 0 when nothing plays.
    float GetDurationToEnd() const;
    void Reset();
    void SetMixerGroup(Engine::AudioMixerGroup* group);

    // The instrument of the voice's last note; can be null.
    InstrumentObject* Settings() const { return _settings.get(); }
    bool IsStopping() const { return _isStopping; }
    bool IsArmed() const { return _isArmed; }
    Engine::AudioSource* audioSource() const { return _audioSource.get(); }
    // Changes each time the voice takes a note or a loop.
    uint64_t generation() const { return _generation; }
    Handle CurrentHandle() { return Handle(this, _generation); }

    // The voice end: a sample seen to have ended frees the voice.
    void Update() override;

private:
    void FadeOut(float duration, uint64_t generation);

    Engine::Ref<Engine::AudioSource> _audioSource;
    bool _isArmed = false;
    Engine::Ref<InstrumentObject> _settings;
    bool _isStopping = false;
    Metronome::TickRate _rate = Metronome::TickRate::Sub32;
    uint64_t _generation = 0;
};

}  // namespace Zephyn::AudioSystem
