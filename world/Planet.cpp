#include "world/Planet.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Planet)

int Planet::GetPuzzleIndex(PuzzleController* puzzle) const {
    for (size_t i = 0; i < _puzzles.size(); ++i)
        if (puzzle && _puzzles[i].raw() == puzzle) return int(i);
    return 0;
}

}  // namespace Zephyn
