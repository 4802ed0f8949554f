#pragma once
// A note sequence: each step plays one scale degree of the list, in order or at random.
#include <vector>

#include "audio/PuzzleAudioPlayerBase.h"

namespace Zephyn::AudioSystem {

class PuzzleAudioPlayerSequence : public PuzzleAudioPlayerBase {
    ZE_OBJECT(PuzzleAudioPlayerSequence, "Zephyn.AudioSystem.PuzzleAudioPlayerSequence", PuzzleAudioPlayerBase)

public:
    SelectStyles noteSelectStyle = SelectStyles::Sequence;
    // Scale degrees.
    std::vector<int> noteSequence;

    template <class V>
    void Reflect(V& v) {
        PuzzleAudioPlayerBase::Reflect(v);
        v("noteSelectStyle", noteSelectStyle);
        v("noteSequence", noteSequence);
    }

    // An empty sequence plays degree 0. Throws ArgumentOutOfRangeException ("noteSelectStyle") for
    // a style outside the two.
    void PlayNote(int sequenceStep, Engine::AudioMixerGroup* group) override;
};

}  // namespace Zephyn::AudioSystem
