/*
 * Advances the puzzle's step and hands it to the note player, with the mixer group chosen by the
 * puzzle's index on its planet.
 */
#include "audio/PuzzleAudioController.h"

#include "audio/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::PuzzleAudioController)

void PuzzleAudioController::PlayNote(bool) {
    ++sequenceStep;
    PuzzleAudioPlayerBase* player = audioPlayer.get();
    if (!player) {
        Engine::Debug::LogWarning("no AudioPlayer in: " + ToString(), gameObject());
        return;
    }
    Engine::AudioMixerGroup* group = nullptr;
    PuzzleController* puzzle = _puzzleController.get();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    if (const AudioManager* manager = AudioManager::Instance()) {
        const int index = planet ? planet->GetPuzzleIndex(puzzle) : 0;
        // Without a planet the index is 0 and the first group is used. An index outside the list,
        // such as -1, leaves the group null and the note is still sent.
        if (index >= 0 && size_t(index) < manager->planetMixerGroups.size()) group = manager->planetMixerGroups[size_t(index)].get();
    }
    player->PlayNote(sequenceStep, group);
}

}  // namespace Zephyn::AudioSystem
