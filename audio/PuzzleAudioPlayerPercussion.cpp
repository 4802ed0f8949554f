/*
 * Plays each step as note 0 of the instrument, with the inherited drift and random volume, and
 * sends it through the event funnel.
 */
#include "audio/PuzzleAudioPlayerPercussion.h"

#include "audio/EventFunnel.h"
#include "engine/content/TypeRegistry.h"

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::PuzzleAudioPlayerPercussion)

void PuzzleAudioPlayerPercussion::PlayNote(int, Engine::AudioMixerGroup* group) {
    // Leaving here or at the clock check comes before the random draws, so a silent step does not
    // shift a seeded run.
    if (!instrumentObject.get()) return;
    const Metronome* clock = Metronome::Instance();
    if (!clock) return;
    const double playTime = clock->GetScheduledPlaytime(playbackRate);
    const float drift = GetTiming();
    const float noteVolume = GetVolume();
    const Recorder::Event event(0, 0, playTime, drift, 0.0f, 0.0f, noteVolume, Recorder::Event::EventTypes::NoteOn);
    if (EventFunnel* router = EventFunnel::Instance()) router->HandleNoteEvent(event, instrumentObject.get(), false, group);
}

}  // namespace Zephyn::AudioSystem
