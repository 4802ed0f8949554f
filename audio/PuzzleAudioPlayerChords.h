#pragma once
// Chords: each step plays one chord of the list, its notes strummed evenly over a fraction of an
// eighth note, optionally releasing the previous chord first.
#include <vector>

#include "audio/PuzzleAudioPlayerBase.h"
#include "audio/RecorderEvent.h"

namespace Zephyn::AudioSystem {

class PuzzleAudioPlayerChords : public PuzzleAudioPlayerBase {
    ZE_OBJECT(PuzzleAudioPlayerChords, "Zephyn.AudioSystem.PuzzleAudioPlayerChords", PuzzleAudioPlayerBase)

public:
    struct Chord {
        // Scale degrees.
        std::vector<int> notes;

        template <class V>
        void Reflect(V& v) {
            v("notes", notes);
        }
    };

    SelectStyles chordSelectStyle = SelectStyles::Sequence;
    std::vector<Chord> chords;
    // The spread of a chord's note starts, as a fraction of an eighth note.
    float strumDuration = 0.0f;
    // 0 to 1: random variation of each note's start, up to one spacing either way.
    float strumHumanize = 0.0f;

    template <class V>
    void Reflect(V& v) {
        PuzzleAudioPlayerBase::Reflect(v);
        v("chordSelectStyle", chordSelectStyle);
        v("chords", chords);
        v("strumDuration", strumDuration);
        v("strumHumanize", strumHumanize);
    }

    // Throws ArgumentOutOfRangeException ("chordSelectStyle") for a style outside the two.
    void PlayNote(int sequenceStep, Engine::AudioMixerGroup* group) override;
    // One start offset in seconds per note of the chord, in the chord's order.
    std::vector<double> CreateStrum(const Chord& chord);

    // The last chord sent; shared by every puzzle playing this asset. An empty event before the
    // first chord.
    const Recorder::Event& CurrentEvent() const { return _currentEvent; }

private:
    Recorder::Event _currentEvent;
};

}  // namespace Zephyn::AudioSystem
