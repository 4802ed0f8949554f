// What the screen additions read of the current puzzle: the object names of its planet and of
// itself.
#include "publisher/screen/YuvoManager.h"

std::optional<YuvoManager::PuzzleNames> YuvoManager::CurrentPuzzleNames() {
    // Waits for the puzzle object (PuzzleController with its Planet); until then no puzzle is current.
    return std::nullopt;
}
