#include "world/Planet.h"

#include "audio/AudioEventTrigger.h"
#include "audio/Conductor.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "ui/TutorialMessageObject.h"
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

bool Planet::PlanetIsCompleted() const {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->GetIsPlanetCompleted(PlanetID());
}

bool Planet::PlanetIsFullyCompleted() const {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->GetIsPlanetFullyCompleted(PlanetID());
}

bool Planet::GetAccessRequirementsMet() const {
    ProgressHandler* progress = ProgressHandler::Instance();
    for (const RequiredPlanetData& required : requiredPlanetsToUnlock) {
        const PlanetDataObject* data = required.planetDataObject.get();
        // A rule naming no planet cannot be met.
        if (!data || !progress || !progress->GetIsPlanetCompleted(data->planetID)) return false;
    }
    return true;
}

int Planet::GetFullyCompletedPuzzlesCount() const {
    int count = 0;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get(); puzzle && puzzle->GetPuzzleCompletionState() == PuzzleCompletionStates::Gold)
            ++count;
    return count;
}

Engine::Vector3 Planet::GetCurrentScale() const {
    const float s = PlanetIsCompleted() || UnLocked() ? 0.75f : 0.35f;
    return {s, s, s};
}

void Planet::Init(SunSystem*) {
    _currentAngle = Engine::Random::Range(0, 360);
    // Each pass over all puzzles before the next: a puzzle's set-up reads its linked neighbours.
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->Linkup();
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->Init(this);
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->CheckIsComplete();
    CalculatePlanetCenter();
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsBroken(false, 0.0f, true);
    transform()->SetLocalScale(GetCurrentScale());
    SetIsBroken(!PlanetIsCompleted(), false);
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetBrokenState(PuzzleGrid::BrokenStates::FullyBroken);
    transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    _isAssembled = false;
}

void Planet::CalculatePlanetCenter() {
    Engine::Transform* self = transform();
    std::vector<Engine::Transform*> all = GetComponentsInChildren<Engine::Transform>(true);
    if (all.empty()) return;
    Engine::Vector3 sum;
    for (Engine::Transform* t : all) sum = sum + t->position();
    const Engine::Vector3 centre = sum / float(all.size());
    std::vector<Engine::Transform*> children;
    for (int i = 0; i < self->childCount(); ++i) children.push_back(self->GetChild(i));
    for (Engine::Transform* child : children) child->SetParent(nullptr, true);
    self->SetPosition(centre);
    for (Engine::Transform* child : children) child->SetParent(self, true);
}

void Planet::SetPlanetActive(bool state) {
    _isPlanetActive = state;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) {
            puzzle->SetIsPlaying(state);
            puzzle->SetInputActive(state);
        }
    if (state) {
        _initialPlanetScore = GetFullyCompletedPuzzlesCount();
        _planetScoreUpdated = false;
        gameObject()->SetActive(true);
        if (AudioSystem::Conductor* conductor = AudioSystem::Conductor::Instance()) conductor->LoadNewPlanet(this);
        if (AudioSystem::Metronome* metronome = AudioSystem::Metronome::Instance()) metronome->SetTempo(planetBPM);
    } else {
        for (const auto& ref : _puzzles)
            if (PuzzleController* puzzle = ref.get()) puzzle->SetLookAt(false);
        _planetScoreUpdated = _initialPlanetScore < GetFullyCompletedPuzzlesCount();
    }
}

void Planet::SetIsBroken(bool state, bool instant) {
    if (PlanetIsCompleted() || disablePlanetBroken) return;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsBroken(state, 0.0f, instant);
}

void Planet::SetOrbitDistance(float distance) {
    if (_orbitDistance <= -1.0f) _initialOrbitDistance = distance;
    _orbitDistance = distance;
}

void Planet::SetOrbitSpeed(float speed) {
    if (_currentOrbitSpeed <= -1.0f) _initialOrbitSpeed = speed;
    _currentOrbitSpeed = speed;
}

}  // namespace Zephyn
