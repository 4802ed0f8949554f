/*
 * Turns a puzzle step into one note-on event: it picks a degree from the list, gives it a play
 * time from the clock plus this player's timing and volume, and hands it to the event funnel.
 */
#include "audio/PuzzleAudioPlayerSequence.h"

#include "audio/EventFunnel.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::PuzzleAudioPlayerSequence)

void PuzzleAudioPlayerSequence::PlayNote(int sequenceStep, Engine::AudioMixerGroup* group) {
    const int count = int(noteSequence.size());
    int note = 0;
    switch (noteSelectStyle) {
        case SelectStyles::Random:
            if (count > 0) note = noteSequence[size_t(Engine::Random::Range(0, count))];
            break;
        case SelectStyles::Sequence:
            // The second modulo keeps negative steps in range: with 4 notes, step 5 gives index 1
            // and step -1 gives -1 + 4 = 3.
            if (count > 0) note = noteSequence[size_t(((sequenceStep % count) + count) % count)];
            break;
        default: throw Engine::ArgumentOutOfRangeException("noteSelectStyle");
    }
    // Checked after the switch, so an invalid style throws even when no instrument is set.
    if (!instrumentObject.get()) {
        Engine::Debug::Log("No instrument selected for puzzle");
        return;
    }
    const Metronome* clock = Metronome::Instance();
    if (!clock) return;
    const double playTime = clock->GetScheduledPlaytime(playbackRate);
    const float drift = GetTiming();
    const float noteVolume = GetVolume();
    const Recorder::Event event(0, note, playTime, drift, 0.0f, 0.0f, noteVolume, Recorder::Event::EventTypes::NoteOn);
    if (EventFunnel* router = EventFunnel::Instance()) router->HandleNoteEvent(event, instrumentObject.get(), false, group);
}

}  // namespace Zephyn::AudioSystem
