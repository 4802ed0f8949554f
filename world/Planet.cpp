#include "world/Planet.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "foundation/UniqueId.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "ui/TutorialMessageObject.h"
#include "world/OrbitPlanet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyle.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Planet)

std::string Planet::PlanetID() const {
    auto* id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

Zephyn::PlanetStyleObject* Planet::PlanetStyleObject() const {
    const PlanetStyle* style = planetStyle.get();
    return style ? style->currentStyle.get() : nullptr;
}

int Planet::GetPuzzleIndex(PuzzleController* puzzle) const {
    for (size_t i = 0; i < _puzzles.size(); ++i)
        if (puzzle && _puzzles[i].raw() == puzzle) return int(i);
    return 0;
}

void Planet::ActivatePuzzle(PuzzleController* p) {
    if (!p) {
        Engine::Debug::LogWarning("PuzzleController == null");
        return;
    }
    _currentPuzzle = p;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetPuzzleActive(puzzle == p);
}

void Planet::DeActivatePuzzle() {
    _currentPuzzle.Reset();
    for (const auto& ref : _puzzles) {
        PuzzleController* puzzle = ref.get();
        if (!puzzle) continue;
        puzzle->SetPuzzleActive(false);
        if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetBrokenBlocksHidden(false);
    }
}

void Planet::StartMusic() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsPlaying(true);
    _musicStopped = false;
}

void Planet::StopMusic() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsPlaying(false);
    _musicStopped = true;
}

void Planet::SetPlanetOrbit(Zephyn::OrbitPlanet* orbit) { _orbitPlanet = orbit; }

Engine::Transform* Planet::GetPlanetHolderTransform() const {
    const Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    Engine::GameObject* holder = orbit ? orbit->planetHolder.get() : nullptr;
    return holder ? holder->transform() : nullptr;
}

}  // namespace Zephyn
