#pragma once
// A percussion hit: every step plays note 0 of the instrument.
#include "audio/PuzzleAudioPlayerBase.h"

namespace Zephyn::AudioSystem {

class PuzzleAudioPlayerPercussion : public PuzzleAudioPlayerBase {
    ZE_OBJECT(PuzzleAudioPlayerPercussion, "Zephyn.AudioSystem.PuzzleAudioPlayerPercussion", PuzzleAudioPlayerBase)

public:
    template <class V>
    void Reflect(V& v) {
        PuzzleAudioPlayerBase::Reflect(v);
    }

    // Without an instrument nothing plays, silently.
    void PlayNote(int sequenceStep, Engine::AudioMixerGroup* group) override;
};

}  // namespace Zephyn::AudioSystem
