/*
 * Runs one voice from start to release. NoteOn and PlayLoop arm it and raise the generation, and
 * Update frees it once the source is seen silent. NoteOff instead schedules a fade that frees the
 * voice when it completes, whatever it is playing by then. Stop and handles use a fade tied to one
 * generation, which a newer note leaves behind. Init must come first, since playing needs the
 * source it stores.
 */
#include "audio/Sampler.h"

#include <algorithm>

#include "audio/AudioLoopObject.h"
#include "audio/InstrumentObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::Sampler)

bool Sampler::Handle::IsCurrent() const {
    const Sampler* s = _sampler.get();
    return s && s->_generation == _generation;
}

void Sampler::Handle::Stop(float fadeOutDuration) const {
    if (Sampler* s = _sampler.get(); s && s->_generation == _generation) s->FadeOut(fadeOutDuration, _generation);
}

void Sampler::Init(Metronome::TickRate rate) {
    _rate = rate;
    _audioSource = GetComponent<AudioSource>();
    IsReady = true;
    if (AudioSource* source = _audioSource.get()) source->playOnAwake = false;
}

void Sampler::NoteOn(int note, double playTime, float volume, InstrumentObject* newSettings, AudioMixerGroup* group) {
    _settings = newSettings;
    if (!newSettings) {
        Debug::LogWarning("settings was null");
        return;
    }
    AudioClip* clip = newSettings->GetAudioClip(note);
    if (!clip) {
        Debug::LogWarning("failed to find AudioClip");
        return;
    }
    AudioSource* source = _audioSource.get();
    if (!source) return;
    // The early returns above leave the source and the generation untouched, so a missing clip
    // does not interrupt what is sounding.
    IsReady = false;
    _isArmed = true;
    ++_generation;
    // A pending release (_isStopping) is left alone on purpose: it ends this note too.
    source->clip = clip;
    source->volume = volume;
    source->SetTimeSamples(0);
    source->outputAudioMixerGroup = group;
    if (playTime <= 0.0)
        source->Play();
    else
        source->PlayScheduled(playTime);
}

void Sampler::NoteOff(double stopTime) {
    _isStopping = true;
    IsReady = false;
    // Turns the absolute stop time into a wait: 12.5 with the audio clock at 12.0 waits 0.5 s.
    const double delay = stopTime == 0.0 ? 0.0 : stopTime - AudioSettings::dspTime();
    // The callbacks run later and may find the voice destroyed, so each one resolves the reference
    // again.
    Ref<Sampler> self(this);
    Ticker::DelayedAction(float(delay), [self] {
        Sampler* s = self.get();
        if (!s) return;
        AudioSource* source = s->_audioSource.get();
        // Volume and fade length are read when the fade begins, not when NoteOff is called, so
        // they belong to whatever the voice holds then. Without an instrument the fade takes 0.1
        // s.
        const float start = source ? source->volume : 0.0f;
        const InstrumentObject* settings = s->_settings.get();
        const float duration = settings ? settings->stopDuration : 0.1f;
        Ticker::Tween(
            duration,
            [self, start](float v) {
                // From a start volume of 0.8, v = 0.25 gives 0.6; the clamp keeps the volume from
                // going below 0 or above its start.
                if (Sampler* t = self.get())
                    if (AudioSource* src = t->_audioSource.get()) src->volume = start * (1.0f - std::clamp(v, 0.0f, 1.0f));
            },
            [self] {
                Sampler* t = self.get();
                if (!t) return;
                if (AudioSource* src = t->_audioSource.get()) src->Stop();
                // With the instrument cleared, later note-offs no longer match this voice.
                t->_settings = nullptr;
                t->_isStopping = false;
                t->IsReady = true;
                t->_isArmed = false;
            });
    });
}

void Sampler::Stop(float fadeOutDuration) { FadeOut(fadeOutDuration, _generation); }

void Sampler::FadeOut(float duration, uint64_t generation) {
    AudioSource* source = _audioSource.get();
    if (!source) return;
    const float start = source->volume;
    Ref<Sampler> self(this);
    // Each step checks the take: once the voice went to another note the fade leaves it alone.
    auto current = [self, generation]() -> AudioSource* {
        Sampler* s = self.get();
        return (s && s->_generation == generation) ? s->_audioSource.get() : nullptr;
    };
    Ticker::Tween(
        duration,
        [current, start](float v) {
            if (AudioSource* src = current()) src->volume = start * (1.0f - std::clamp(v, 0.0f, 1.0f));
        },
        [current] {
            // Stopping the source is enough to free the voice: Update then finds it armed but
            // silent and marks it ready.
            if (AudioSource* src = current()) src->Stop();
        });
}

void Sampler::PlayLoop(AudioLoopObject* loop, AudioMixerGroup* group) {
    if (!loop || loop->audioClips.empty()) return;
    AudioClip* take = loop->GetRandomAudioClip();
    if (!take) {
        Debug::LogWarning("failed to find audioclip");
        return;
    }
    AudioSource* source = _audioSource.get();
    if (!source) return;
    IsReady = false;
    _isArmed = true;
    // Raised only after the take and the source are known to exist; SamplePlayer::PlayLoop reads
    // an unchanged value as "nothing started".
    ++_generation;
    source->outputAudioMixerGroup = group;
    source->clip = take;
    source->volume = loop->volume;
    source->SetTimeSamples(0);
    const Metronome* clock = Metronome::Instance();
    // Without a clock the time is 0 and the loop starts at once.
    const double at = clock ? clock->GetScheduledPlaytime(Metronome::TickRate::Sub4) : 0.0;
    if (at <= 0.0)
        source->Play();
    else
        source->PlayScheduled(at);
}

float Sampler::GetDurationToEnd() const {
    const AudioSource* source = _audioSource.get();
    if (!source) return 0.0f;
    const AudioClip* clip = source->clip.get();
    if (!clip || !source->isPlaying()) return 0.0f;
    // A 3 s clip at 2.2 s has 0.8 s left; the pool compares these values when it must take over a
    // busy voice.
    return clip->length() - source->time();
}

// Resets the bookkeeping only: the source is not stopped, the generation stays, and a scheduled
// release still runs.
void Sampler::Reset() {
    _settings = nullptr;
    _isStopping = false;
    IsReady = true;
    _isArmed = false;
}

void Sampler::SetMixerGroup(AudioMixerGroup* group) {
    if (AudioSource* source = _audioSource.get()) source->outputAudioMixerGroup = group;
}

void Sampler::Update() {
    if (!_isArmed) return;
    const AudioSource* source = _audioSource.get();
    if (source && source->isPlaying()) return;
    // The stopping flag is left as it is, so a voice whose sample ends during its release stays
    // out of the pool's free choice until that release completes.
    IsReady = true;
    _isArmed = false;
}

}  // namespace Zephyn::AudioSystem
