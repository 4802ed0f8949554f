/*
 * Plays note events and loops on a fixed set of voices. Start fills the pool; until then it is
 * empty and requests end in a warning. For a note-on, HandleEvent takes one voice per note and
 * passes it the computed play time, while a note-off searches the pool by instrument. When no
 * voice is free, one in use is taken over.
 */
#include "audio/SamplePlayer.h"

#include "audio/AudioLoopObject.h"
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::SamplePlayer)

namespace {
Ref<SamplePlayer> gInstance;
}  // namespace

void SamplerPool::Create(Component* owner, Sampler* voiceTemplate, int count) {
    // The clock's lengths are needed by the voices' loops, and the players may start before it.
    if (Metronome* clock = Metronome::Instance(); clock && !clock->IsInit()) clock->Init();
    _allSamplers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Sampler* voice = nullptr;
        if (voiceTemplate) {
            voice = Instantiate(voiceTemplate, owner->transform());
        } else {
            // The source is added before the Sampler's Init runs, because Init looks it up on the
            // same object.
            GameObject* go = GameObject::Create("Sampler", owner->transform());
            go->AddComponent<AudioSource>()->playOnAwake = false;
            voice = go->AddComponent<Sampler>();
        }
        if (!voice) continue;
        _allSamplers.emplace_back(voice);
        voice->Init(Metronome::TickRate::Sub32);
    }
}

Sampler* SamplerPool::GetSampler() const {
    // Both flags matter: a voice whose sample ended during its release is already ready again, but
    // the pending release would still cut a new note.
    for (const Ref<Sampler>& r : _allSamplers)
        if (Sampler* s = r.get(); s && s->IsReady && !s->IsStopping()) return s;
    Debug::Log("#AudioSystem#didn't find a free sampler - returning the one with the oldest source");
    Sampler* best = nullptr;
    float bestLeft = 0.0f;
    for (const Ref<Sampler>& r : _allSamplers) {
        Sampler* s = r.get();
        if (!s) continue;
        // A voice that is not playing counts as 0 and so wins over sounding ones; between 0.4 s
        // and 1.5 s left, the 0.4 s voice is taken. Ties keep the earlier voice.
        const float left = s->GetDurationToEnd();
        if (!best || left < bestLeft) {
            best = s;
            bestLeft = left;
        }
    }
    return best;
}

double SamplerPool::PlayTime(const Recorder::Event& e, size_t i) {
    // NoteOn takes 0 as "at once". Otherwise a play time of 10.0, drift 0.02 and strum 0.05 give
    // 10.07.
    if (e.step == -1) return 0.0;
    const double strum = i < e.chordStrum.size() ? e.chordStrum[i] : 0.0;
    return e.ScheduledPlaytime + e.drift + strum;
}

SamplePlayer* SamplePlayer::Instance() { return gInstance.get(); }

void SamplePlayer::Awake() {
    gInstance = this;
    Ref<SamplePlayer> self(this);
    Metronome::SetDebugNoteSink([self](const Recorder::Event& e, InstrumentObject* instrument) {
        if (SamplePlayer* p = self.get()) p->HandleEvent(e, instrument, nullptr);
    });
}

void SamplePlayer::Start() {
    // A second run would append another PoolSize voices.
    if (_isInit) return;
    _pool.Create(this, samplerTemplate.get(), PoolSize);
    _isInit = true;
}

void SamplePlayer::OnDestroy() {
    // A player that a later Awake has replaced must leave the newer one's instance and note sink
    // in place.
    if (gInstance.raw() == this) {
        gInstance = nullptr;
        Metronome::SetDebugNoteSink({});
    }
}

void SamplePlayer::HandleEvent(const Recorder::Event& e, InstrumentObject* instrument, AudioMixerGroup* group) {
    switch (e.state) {
        case Recorder::Event::EventTypes::NoteOff: {
            if (!instrument) return;
            // Drift and strum are not added to a stop time; 0 means now.
            const double stopTime = e.step == -1 ? 0.0 : e.ScheduledPlaytime;
            // The event's notes are not consulted: each voice holding this instrument is released.
            // Those already stopping are skipped so that their release is not started twice.
            for (const Ref<Sampler>& r : _pool.samplers())
                if (Sampler* s = r.get(); s && !s->IsStopping() && s->Settings() == instrument) s->NoteOff(stopTime);
            return;
        }
        case Recorder::Event::EventTypes::NoteOn:
            for (size_t i = 0; i < e.notes.size(); ++i) {
                // A voice that has started is no longer ready, so the next note of a chord gets
                // another one while free voices last.
                Sampler* voice = _pool.GetSampler();
                if (!voice) {
                    Debug::LogWarning("no available samplers ");
                    return;
                }
                voice->NoteOn(e.notes[i], SamplerPool::PlayTime(e, i), e.volume, instrument, group);
            }
            return;
        default:
            return;
    }
}

Sampler::Handle SamplePlayer::PlayLoop(AudioLoopObject* loop, AudioMixerGroup* group) {
    Sampler* voice = _pool.GetSampler();
    if (!voice) {
        Debug::LogWarning("no available samplers");
        return {};
    }
    // On a full pool the voice was just taken from another note: unless the loop really started on
    // it, a handle would let its owner fade that note out.
    const uint64_t before = voice->generation();
    voice->PlayLoop(loop, group);
    if (voice->generation() == before) return {};
    return voice->CurrentHandle();
}

}  // namespace Zephyn::AudioSystem
