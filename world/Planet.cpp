#include "world/Planet.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/UniqueId.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Planet)

std::string Planet::PlanetID() const {
    auto* id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

int Planet::GetPuzzleIndex(PuzzleController* puzzle) const {
    for (size_t i = 0; i < _puzzles.size(); ++i)
        if (puzzle && _puzzles[i].raw() == puzzle) return int(i);
    return 0;
}

}  // namespace Zephyn
