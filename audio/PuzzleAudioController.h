#pragma once
// The puzzle's audio controller: it counts the puzzle's sequence steps and asks the puzzle's note
// player for the note of each, on the mixer channel of the puzzle's place on its planet. The step
// only grows, so a puzzle's sequence goes on where it stopped whenever it sounds again.
#include "audio/PuzzleAudioPlayerBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "puzzle/IPlanetPuzzleScript.h"

namespace Zephyn::AudioSystem {

class PuzzleAudioController : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzleAudioController, "Zephyn.AudioSystem.PuzzleAudioController", Engine::Behaviour)

public:
    // Starts at 0 and rises by one before every note, so the first note is step 1.
    int sequenceStep = 0;
    // Authored: the puzzle's note player; can be null.
    Engine::Ref<PuzzleAudioPlayerBase> audioPlayer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sequenceStep", sequenceStep);
        v("audioPlayer", audioPlayer);
    }

    void Init(PuzzleController* puzzleController) override { _puzzleController = puzzleController; }
    void SetActive(bool state) override { (void)state; }
    void SetLookAt(bool state) override { (void)state; }
    // Plays the puzzle's next step; the step advances also without a note player (warned).
    void PlayNote(bool isCurrentPuzzle);

    PuzzleController* Puzzle() const { return _puzzleController.get(); }

private:
    Engine::Ref<PuzzleController> _puzzleController;
};

}  // namespace Zephyn::AudioSystem
