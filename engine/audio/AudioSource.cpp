#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
constexpr LogTag kAudio{"Audio"};
}  // namespace


ZE_REGISTER(Engine::AudioSource)

AudioSource::~AudioSource() {
    if (_registered) AudioInternal::Unregister(this);
}

VoiceId AudioSource::CurrentVoice() const {
    if (_voiceGeneration != AudioInternal::CoreGeneration()) return {};
    return {_voiceSlot, _voiceSerial};
}

VoiceId AudioSource::Voice() {
    if (!_registered) {
        AudioInternal::Register(this);
        _registered = true;
    }
    if (const VoiceId voice = CurrentVoice()) return voice;
    // A rebuilt core knows nothing of the old voice: start over with a fresh one.
    const VoiceId voice = AudioInternal::Core().CreateVoice(gameObject() ? gameObject()->name() : std::string{});
    _voiceSlot = voice.slot;
    _voiceSerial = voice.serial;
    _voiceGeneration = AudioInternal::CoreGeneration();
    return voice;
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
    // Any blend but 0 (one the mixer refuses included: it keeps the old one) needs the place.
    if (spatialBlend != 0.0f) {
        const Vector3 position = transform()->position();
        p.position = {position.x, position.y, position.z};
    }
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::PushClip(VoiceId voice) {
    AudioClip* c = clip.get();
    const AudioClipDataPtr data = c ? c->data() : nullptr;
    // Against what the voice holds now: the mixer lets go of an idle voice's clip to free memory.
    MixerCore& core = AudioInternal::Core();
    if (data.get() == core.clipData(voice)) return;
    if (c) c->MarkShared();
    core.SetClip(voice, data);
}

VoiceId AudioSource::Prepare(bool withClip) {
    // Activating the group's mixer may rebuild the core, so the parameters come before the voice.
    const VoiceParams params = CurrentParams();
    const VoiceId voice = Voice();
    if (!voice) return {};
    if (withClip) PushClip(voice);
    MixerCore& core = AudioInternal::Core();
    if (!(core.params(voice) == params)) core.SetParams(voice, params);
    return voice;
}

void AudioSource::PushToCore() {
    if (!_voiceSerial) return;  // never played: nothing to keep in step
    // A clip set on a silent source waits for its next play: pushing it now would decode samples
    // that may never sound, and take back what the mixer let go of.
    const VoiceId voice = CurrentVoice();
    MixerCore& core = AudioInternal::Core();
    Prepare(voice && (core.IsPlaying(voice) || core.IsPaused(voice)));
}

void AudioSource::Play() {
    if (const VoiceId voice = Prepare()) AudioInternal::Core().Play(voice);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (const VoiceId voice = Prepare()) AudioInternal::Core().PlayDelayed(voice, double(delaySeconds));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (const VoiceId voice = Prepare()) AudioInternal::Core().PlayScheduled(voice, AudioInternal::ToCoreSeconds(dspTime));
}

void AudioSource::SetScheduledStartTime(double dspTime) {
    const VoiceId voice = CurrentVoice();
    if (!voice) return;
    MixerCore& core = AudioInternal::Core();
    if (!std::isfinite(dspTime)) {
        core.PlayScheduled(voice, dspTime);  // refused, and said once, where every start time is checked
        return;
    }
    // Only a sound still waiting can move; one already sounding keeps its place.
    if (core.IsPlaying(voice) && core.TimeSamples(voice) == 0 && AudioRuntime::dspTime() < dspTime)
        core.PlayScheduled(voice, AudioInternal::ToCoreSeconds(dspTime));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
    if (const VoiceId voice = Prepare())
        AudioInternal::Core().SetScheduledEndTime(voice, AudioInternal::ToCoreSeconds(dspTime));
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !oneShot->IsAlive() || !oneShot->data()) return;
    if (!std::isfinite(volumeScale)) {
        if (!_oneShotScaleRefused)
            Debug::LogWarning(kAudio, "\"" + (gameObject() ? gameObject()->name() : std::string{}) +
                              "\" was given a one-shot volume scale of " + Engine::ToString(volumeScale) + "; the one-shot is not played");
        _oneShotScaleRefused = true;
        return;
    }
    oneShot->MarkShared();
    VoiceParams params = CurrentParams();
    params.volume *= volumeScale;
    params.loop = false;
    AudioInternal::PlayOneShot(oneShot->data(), params, gameObject() ? gameObject()->name() : std::string{});
}

void AudioSource::Stop() {
    if (const VoiceId voice = CurrentVoice()) AudioInternal::Core().Stop(voice);
}

void AudioSource::Pause() {
    if (const VoiceId voice = CurrentVoice()) AudioInternal::Core().Pause(voice);
}

void AudioSource::UnPause() {
    if (const VoiceId voice = CurrentVoice()) AudioInternal::Core().UnPause(voice);
}

bool AudioSource::isPlaying() const {
    const VoiceId voice = CurrentVoice();
    return voice && AudioInternal::Core().IsPlaying(voice);
}

float AudioSource::time() const {
    const VoiceId voice = CurrentVoice();
    return voice ? float(AudioInternal::Core().Time(voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (const VoiceId voice = Prepare()) AudioInternal::Core().SetTime(voice, double(seconds));
}

int AudioSource::timeSamples() const {
    const VoiceId voice = CurrentVoice();
    return voice ? int(AudioInternal::Core().TimeSamples(voice)) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (const VoiceId voice = Prepare()) AudioInternal::Core().SetTimeSamples(voice, samples);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (const VoiceId voice = CurrentVoice()) AudioInternal::Core().DestroyVoice(voice);
    _voiceSlot = _voiceSerial = 0;
    if (_registered) AudioInternal::Unregister(this);
    _registered = false;
}

}  // namespace Engine
