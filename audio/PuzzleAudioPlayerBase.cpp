/*
 * Builds a single note-on for the metronome's scheduled time and sends it through the event
 * funnel. The volume and timing draws here also serve the chord and percussion players; the base's
 * own note uses only the volume draw.
 */
#include "audio/PuzzleAudioPlayerBase.h"

#include "audio/EventFunnel.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::PuzzleAudioPlayerBase)

float PuzzleAudioPlayerBase::GetVolume() { return volume + Engine::Random::Range(volumeRandom.x, volumeRandom.y); }

float PuzzleAudioPlayerBase::GetTiming() {
    if (quantizeAmount >= 1.0f) return 0.0f;
    const Metronome* clock = Metronome::Instance();
    const float length = clock ? float(clock->GetLength(playbackRate)) : 0.0f;
    const float r = Engine::Random::Range(-length / 2.0f, length / 2.0f);
    const bool swung = swingAmount > 0.0f && clock && clock->Sub16 % 4 == 0;
    const float swing = swung ? length / 2.0f * swingAmount : 0.0f;
    const float q = Engine::Mathf::Clamp01(quantizeAmount);
    // Quantize shrinks the random part towards 0 and leaves the swing whole. At tempo 120 a Sub8
    // tick lasts 0.25 s, so quantize 0.5 limits the drift to 0.0625 s either way.
    return swing + (r + (0.0f - r) * q);
}

void PuzzleAudioPlayerBase::PlayNote(int, Engine::AudioMixerGroup* group) {
    const Metronome* clock = Metronome::Instance();
    if (!clock) return;
    const double playTime = clock->GetScheduledPlaytime(playbackRate);
    const float noteVolume = GetVolume();
    const Recorder::Event event(0, playTime, 0.0, noteVolume, Recorder::Event::EventTypes::NoteOn);
    if (EventFunnel* router = EventFunnel::Instance()) router->HandleNoteEvent(event, instrumentObject.get(), false, group);
}

}  // namespace Zephyn::AudioSystem
