#pragma once
// A puzzle's note player: which instrument plays, on which note grid of the musical clock, and
// which notes follow each other. Each step of a puzzle's sequence asks the player for the note of
// that step, built for the next tick of the grid with optional swing and humanisation and sent
// through the note router. The base plays note 0; the kinds play chords, a percussion hit or a
// note sequence.
//
// The order of the random draws is part of the behaviour (seeded runs repeat exactly): chord,
// drift, strum, volume.
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/SettingsObjectBase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Zephyn::AudioSystem {

class PuzzleAudioPlayerBase : public SettingsObjectBase {
    ZE_OBJECT(PuzzleAudioPlayerBase, "Zephyn.AudioSystem.PuzzleAudioPlayerBase", SettingsObjectBase)

public:
    // How a step picks its entry: the step wrapped around the list, or a random entry.
    enum class SelectStyles { Sequence = 0, Random = 1 };

    Engine::Ref<InstrumentObject> instrumentObject;
    float volume = 1.0f;
    // A random amount in [x, y] added to every note's volume.
    Engine::Vector2 volumeRandom;
    // The note grid; the playhead steps at it too.
    Metronome::TickRate playbackRate = Metronome::TickRate::Sub8;
    // 1 plays exactly on the grid; below 1 the timing drifts at random and swing applies.
    float quantizeAmount = 1.0f;
    // Swing as a fraction of half a tick.
    float swingAmount = 0.0f;
    // Chords release the previous chord before the next.
    bool chokeNotes = false;

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("instrumentObject", instrumentObject);
        v("volume", volume);
        v("volumeRandom", volumeRandom);
        v("playbackRate", playbackRate);
        v("quantizeAmount", quantizeAmount);
        v("swingAmount", swingAmount);
        v("chokeNotes", chokeNotes);
    }

    // Sends the note of sequenceStep for the next tick of the grid on group (can be null). The
    // base sends note 0 and ignores the step. Nothing without a musical clock.
    virtual void PlayNote(int sequenceStep, Engine::AudioMixerGroup* group);
    // volume plus a random amount in [volumeRandom.x, volumeRandom.y].
    virtual float GetVolume();
    // Seconds added to the next note's start: 0 at quantize 1 or above, else up to half a tick
    // either way, plus swing on every fourth sixteenth.
    float GetTiming();
};

}  // namespace Zephyn::AudioSystem
