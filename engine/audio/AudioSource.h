#pragma once
// AudioSource: a component that plays a clip on one voice of the mixer. Its plain fields are read
// once per frame and sent to the voice with the frame's commands; the play methods act at once
// (they take effect with the frame's batch, at one block boundary).
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

struct VoiceId;
struct VoiceParams;

class AudioSource : public Behaviour {
    ZE_OBJECT(AudioSource, "Engine.AudioSource", Behaviour)

public:
    AudioSource() = default;
    ~AudioSource() override;

    Ref<AudioClip> clip;
    float volume = 1.0f;
    // Playback rate; the mixer keeps it within 1/256 .. 16.
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    // Null plays straight to the output.
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    // 0 plays the clip as it is, 1 fully from the object's position relative to the listener.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Kept for content; every voice has the same priority in this mixer.
    int priority = 128;
    bool mute = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("outputAudioMixerGroup", outputAudioMixerGroup);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("priority", priority);
        v("mute", mute);
    }

    void Play();
    // Starts delaySeconds of audio time from now.
    void PlayDelayed(float delaySeconds);
    // Starts on the sample nearest dspTime (audio-clock seconds); a time already past starts at once.
    void PlayScheduled(double dspTime);
    // Moves the start of a sound that is waiting for its scheduled time; nothing otherwise.
    void SetScheduledStartTime(double dspTime);
    // Ends the sound on the sample nearest dspTime.
    void SetScheduledEndTime(double dspTime);
    // Plays clip once over whatever this source plays, at volume × volumeScale; not stopped by Stop.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // True from a play request (the wait for a scheduled start included) until the clip ends or Stop.
    bool isPlaying() const;
    // Play position in seconds of the clip.
    float time() const;
    void SetTime(float seconds);
    // Play position in samples of the clip.
    int timeSamples() const;
    void SetTimeSamples(int samples);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Sends the fields to the voice when they changed; the audio runtime calls it once per frame.
    void PushToCore();

private:
    // The voice in the current core, made on first use; empty when none could be had.
    VoiceId Voice();
    // The voice already made in the current core, or empty.
    VoiceId CurrentVoice() const;
    VoiceParams CurrentParams();
    // Brings the voice up to date with the fields (the clip too, unless withClip is false); answers
    // it, or empty.
    VoiceId Prepare(bool withClip = true);
    void PushClip(VoiceId voice);

    uint32_t _voiceSlot = 0, _voiceSerial = 0;
    uint64_t _voiceGeneration = 0;
    // Whether the non-finite volume scale of a one-shot was reported.
    bool _oneShotScaleRefused = false;
    bool _registered = false;
};

}  // namespace Engine
