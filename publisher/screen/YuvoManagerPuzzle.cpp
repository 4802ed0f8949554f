// What the screen additions read of the current puzzle: the object names of its planet and of
// itself.
#include "publisher/screen/YuvoManager.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

std::optional<YuvoManager::PuzzleNames> YuvoManager::CurrentPuzzleNames() {
    Zephyn::PuzzleController* puzzle = CurrentPuzzle.get();
    if (!puzzle) return std::nullopt;
    PuzzleNames names;
    names.puzzle = puzzle->gameObject()->name();
    if (Zephyn::Planet* planet = puzzle->Planet()) names.planet = planet->gameObject()->name();
    return names;
}
