#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Engine {

ZE_REGISTER(Engine::AudioSource)

AudioSource::~AudioSource() {
    if (_registered) AudioRuntime::Unregister(this);
}

int AudioSource::Voice() {
    if (!_registered) {
        AudioRuntime::Register(this);
        _registered = true;
    }
    if (_voice >= 0 && _voiceGeneration == AudioRuntime::generation()) return _voice;
    // A rebuilt core knows nothing of the old voice: start over with a fresh one.
    _voice = AudioRuntime::core().CreateVoice();
    _voiceGeneration = AudioRuntime::generation();
    _pushedClip = nullptr;
    return _voice;
}

VoiceParams AudioSource::CurrentParams() {
    VoiceParams p;
    p.volume = mute ? 0.0f : volume;
    p.pitch = pitch;
    p.loop = loop;
    p.group = -1;
    if (AudioMixerGroup* group = outputAudioMixerGroup.get()) {
        AudioMixer* mixer = group->audioMixer();
        if (mixer && AudioRuntime::Activate(mixer)) p.group = group->index();
    }
    p.spatialBlend = spatialBlend;
    if (spatialBlend > 0.0f) {
        const Vector3 position = transform()->position();
        p.position = {position.x, position.y, position.z};
    }
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::PushClip(int voice) {
    AudioClip* c = clip.get();
    const AudioClipDataPtr data = c ? c->data() : nullptr;
    if (data.get() == _pushedClip) return;
    if (c) c->MarkShared();
    AudioRuntime::core().SetClip(voice, data);
    _pushedClip = data.get();
}

int AudioSource::Prepare() {
    // Activating the group's mixer may rebuild the core, so the parameters come before the voice.
    const VoiceParams params = CurrentParams();
    const int voice = Voice();
    if (voice < 0) return -1;
    PushClip(voice);
    MixerCore& core = AudioRuntime::core();
    if (!(core.params(voice) == params)) core.SetParams(voice, params);
    return voice;
}

void AudioSource::PushToCore() {
    if (_voice < 0) return;  // never played: nothing to keep in step
    Prepare();
}

void AudioSource::Play() {
    const int voice = Prepare();
    if (voice >= 0) AudioRuntime::core().Play(voice);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    const int voice = Prepare();
    if (voice >= 0) AudioRuntime::core().PlayDelayed(voice, double(delaySeconds));
}

void AudioSource::PlayScheduled(double dspTime) {
    const int voice = Prepare();
    if (voice >= 0) AudioRuntime::core().PlayScheduled(voice, AudioRuntime::ToCoreSeconds(dspTime));
}

void AudioSource::SetScheduledStartTime(double dspTime) {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return;
    MixerCore& core = AudioRuntime::core();
    // Only a sound still waiting can move; one already sounding keeps its place.
    if (core.IsPlaying(_voice) && core.TimeSamples(_voice) == 0 && AudioRuntime::dspTime() < dspTime)
        core.PlayScheduled(_voice, AudioRuntime::ToCoreSeconds(dspTime));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
    const int voice = Prepare();
    if (voice >= 0) AudioRuntime::core().SetScheduledEndTime(voice, AudioRuntime::ToCoreSeconds(dspTime));
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !oneShot->IsAlive() || !oneShot->data()) return;
    oneShot->MarkShared();
    VoiceParams params = CurrentParams();
    params.volume *= volumeScale;
    params.loop = false;
    AudioRuntime::PlayOneShot(oneShot->data(), params);
}

void AudioSource::Stop() {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return;
    AudioRuntime::core().Stop(_voice);
}

void AudioSource::Pause() {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return;
    AudioRuntime::core().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return;
    AudioRuntime::core().UnPause(_voice);
}

bool AudioSource::isPlaying() const {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return false;
    return AudioRuntime::core().IsPlaying(_voice);
}

float AudioSource::time() const {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return 0.0f;
    return float(AudioRuntime::core().Time(_voice));
}

void AudioSource::SetTime(float seconds) {
    const int voice = Prepare();
    if (voice < 0) return;
    AudioRuntime::core().SetTime(voice, double(seconds));
}

int AudioSource::timeSamples() const {
    if (_voice < 0 || _voiceGeneration != AudioRuntime::generation()) return 0;
    return int(AudioRuntime::core().TimeSamples(_voice));
}

void AudioSource::SetTimeSamples(int samples) {
    const int voice = Prepare();
    if (voice < 0) return;
    AudioRuntime::core().SetTimeSamples(voice, samples);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (_voice >= 0 && _voiceGeneration == AudioRuntime::generation()) AudioRuntime::core().DestroyVoice(_voice);
    _voice = -1;
    if (_registered) AudioRuntime::Unregister(this);
    _registered = false;
}

}  // namespace Engine
