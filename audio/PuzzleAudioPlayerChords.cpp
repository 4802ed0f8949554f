/*
 * Picks a chord for the step, optionally sends a note-off first, then sends all the chord's notes
 * as one event with a start offset for each. The last event is kept between calls because the
 * note-off reuses it.
 */
#include "audio/PuzzleAudioPlayerChords.h"

#include "audio/EventFunnel.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::PuzzleAudioPlayerChords)

std::vector<double> PuzzleAudioPlayerChords::CreateStrum(const Chord& chord) {
    const size_t n = chord.notes.size();
    std::vector<double> offsets;
    if (n == 0) return offsets;
    const Metronome* clock = Metronome::Instance();
    const double spread = (clock ? clock->GetLength(Metronome::TickRate::Sub8) : 0.0) * double(strumDuration);
    const float spacing = float(spread / double(n));
    const float humanize = Engine::Mathf::Clamp01(strumHumanize);
    offsets.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float fraction = float(i) / float(n);
        // Drawn even when strumHumanize is 0, so the setting does not change how many random
        // numbers a chord uses.
        const float r = Engine::Random::Range(-spacing, spacing);
        // At tempo 120 with strumDuration 0.5 the spread is 0.125 s, and four notes start at 0,
        // 0.03125, 0.0625 and 0.09375 s before variation. The last one stays a spacing short of
        // the full spread.
        offsets.push_back(spread * double(fraction) + double(r * humanize));
    }
    return offsets;
}

void PuzzleAudioPlayerChords::PlayNote(int sequenceStep, Engine::AudioMixerGroup* group) {
    if (chords.empty()) return;
    const int count = int(chords.size());
    int index = 0;
    switch (chordSelectStyle) {
        case SelectStyles::Random: index = Engine::Random::Range(0, count); break;
        // The second modulo brings negative steps into range: with 4 chords, step 5 gives 1 and
        // step -1 gives 3.
        case SelectStyles::Sequence: index = ((sequenceStep % count) + count) % count; break;
        default: throw Engine::ArgumentOutOfRangeException("chordSelectStyle");
    }
    const Chord& chord = chords[size_t(index)];
    EventFunnel* router = EventFunnel::Instance();
    if (chokeNotes) {
        // Releases every sounding voice of the instrument, this chord's and any other.
        _currentEvent.state = Recorder::Event::EventTypes::NoteOff;
        if (router) router->HandleNoteEvent(_currentEvent, instrumentObject.get(), true, nullptr);
    }
    const Metronome* clock = Metronome::Instance();
    if (!clock) return;
    const double playTime = clock->GetScheduledPlaytime(playbackRate);
    // Drift, strum and volume are drawn in separate statements because C++ does not fix the order
    // in which call arguments are evaluated.
    const float drift = GetTiming();
    std::vector<double> strum = CreateStrum(chord);
    const float noteVolume = GetVolume();
    _currentEvent = Recorder::Event(0, chord.notes, playTime, drift, std::move(strum), 0.0f, 0.0f, noteVolume,
                                    Recorder::Event::EventTypes::NoteOn);
    if (router) router->HandleNoteEvent(_currentEvent, instrumentObject.get(), false, group);
}

}  // namespace Zephyn::AudioSystem
