/*
 * Plays percussion kits from a shared pool of voices, where a note number selects a pad and the
 * pad supplies the instrument. A note-on takes one voice for each note of the event, and a
 * note-off finds the voices to release by their instrument. The pool is created in Start, so
 * events need Start to have run.
 */
#include "audio/MultiSamplePlayer.h"

#include "audio/InstrumentObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "jam/JamModeObjectKinds.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::MultiSamplePlayer)

namespace {
Ref<MultiSamplePlayer> gInstance;
}  // namespace

MultiSamplePlayer* MultiSamplePlayer::Instance() { return gInstance.get(); }

void MultiSamplePlayer::Awake() { gInstance = this; }

void MultiSamplePlayer::Start() {
    // A repeated Start must not create the pool a second time.
    if (_isInit) return;
    _pool.Create(this, samplerTemplate.get(), PoolSize);
    _isInit = true;
}

void MultiSamplePlayer::OnDestroy() {
    if (gInstance.raw() == this) gInstance = nullptr;
}

void MultiSamplePlayer::HandleEvent(const Recorder::Event& e, JamMode::JamModeObjectPercussion* kit, AudioMixerGroup* group) {
    if (!kit) return;
    const auto& instruments = JamMode::PadInstruments(*kit);
    const int pads = int(instruments.size());
    switch (e.state) {
        case Recorder::Event::EventTypes::NoteOn:
            for (size_t i = 0; i < e.notes.size(); ++i) {
                Sampler* voice = _pool.GetSampler();
                // Running out of voices drops the rest of the event, whereas a pad number outside
                // the kit, checked below, skips only its own note.
                if (!voice) {
                    Debug::LogWarning("no available samplers ");
                    return;
                }
                const double playTime = SamplerPool::PlayTime(e, i);
                const int pad = e.notes[i];
                if (pad < 0 || pad >= pads) {
                    Debug::Log("note out of range");
                    continue;
                }
                voice->NoteOn(0, playTime, e.volume, instruments[size_t(pad)].get(), group);
            }
            return;
        case Recorder::Event::EventTypes::NoteOff: {
            // A pad's note-off releases that pad's sounding voices with its instrument's fade; the
            // other pads ring on.
            const double stopTime = e.step == -1 ? 0.0 : e.ScheduledPlaytime;
            for (int pad : e.notes) {
                if (pad < 0 || pad >= pads) continue;
                const InstrumentObject* instrument = instruments[size_t(pad)].get();
                if (!instrument) continue;
                // Voices are matched by instrument and not by pad, so two pads that share an
                // instrument are released together. Voices already stopping are passed over and
                // get no second note-off.
                for (const Ref<Sampler>& r : _pool.samplers())
                    if (Sampler* s = r.get(); s && !s->IsStopping() && s->Settings() == instrument) s->NoteOff(stopTime);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace Zephyn::AudioSystem
