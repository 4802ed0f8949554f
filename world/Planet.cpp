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
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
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
    if (Zephyn::OrbitPlanet* ring = _orbitPlanet.get()) ring->Init(this);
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

void Planet::SetPlanetOrbit(Zephyn::OrbitPlanet* orbit) { _orbitPlanet = orbit; }

Engine::Transform* Planet::GetPlanetHolderTransform() const {
    const Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    Engine::GameObject* holder = orbit ? orbit->planetHolder.get() : nullptr;
    return holder ? holder->transform() : nullptr;
}

Engine::Vector2 Planet::GetScreenPosition() const {
    CameraController* controller = CameraController::Instance();
    const Engine::Camera* camera = controller ? controller->Camera() : nullptr;
    if (!camera) return {};
    const Engine::Vector3 screen = camera->WorldToScreenPoint(transform()->position());
    return {screen.x, screen.y};
}

Heddlow::Utilities::Ticker::Tracker& Planet::ZoomTracker() {
    if (!_zoomAnimationTracker) _zoomAnimationTracker.emplace();
    return *_zoomAnimationTracker;
}

Heddlow::Utilities::Ticker::Tracker& Planet::DelayedTracker() {
    if (!_delayedAnimationTracker) _delayedAnimationTracker.emplace();
    return *_delayedAnimationTracker;
}

void Planet::HidePlanet() {
    if (Zephyn::OrbitPlanet* ring = _orbitPlanet.get()) ring->Hide();
}

void Planet::SetIsRendering(bool state) {
    if (Zephyn::OrbitPlanet* ring = _orbitPlanet.get()) ring->gameObject()->SetActive(state);
}

void Planet::MoveHolder(float duration, Heddlow::Utilities::Ticker::EasingFunction easing, Engine::Vector3 to,
                        Engine::Vector3 toScale, std::function<void()> onDone) {
    Engine::Transform* holder = GetPlanetHolderTransform();
    const Engine::Vector3 from = holder ? holder->localPosition() : Engine::Vector3();
    const Engine::Vector3 fromScale = transform()->localScale();
    Engine::Ref<Planet> self(this);
    ZoomTracker().Stop();
    ZoomTracker().Tween(
        duration, std::move(easing),
        [self, from, to, fromScale, toScale](float t) {
            Planet* planet = self.get();
            if (!planet) return;
            if (Engine::Transform* h = planet->GetPlanetHolderTransform())
                h->SetLocalPosition(Engine::Vector3::LerpUnclamped(from, to, t));
            planet->transform()->SetLocalScale(Engine::Vector3::LerpUnclamped(fromScale, toScale, t));
        },
        std::move(onDone));
}

void Planet::UnExplode() {
    SetPlanetActive(false);
    _isExploding = true;
    Engine::Ref<Planet> self(this);
    MoveHolder(0.5f, Heddlow::Utilities::Easing::SineEaseIn, Engine::Vector3(), transform()->localScale(), [self] {
        Planet* planet = self.get();
        if (!planet) return;
        planet->HidePlanet();
        planet->_isExploding = false;
    });
}

void Planet::RevealFromSunSelect() {
    _isHidden = false;
    gameObject()->SetActive(true);
    if (Engine::Transform* holder = GetPlanetHolderTransform()) holder->SetLocalPosition(Engine::Vector3());
    transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    _isSelectable = false;
    _isExploding = true;
    _isFocused = false;
    _isAnimating = true;
    Engine::Ref<Planet> self(this);
    DelayedTracker().Stop();
    DelayedTracker().DelayedAction(Engine::Random::Range(0.6f, 1.2f), [self] {
        Planet* planet = self.get();
        if (!planet) return;
        planet->MoveHolder(1.0f, Heddlow::Utilities::Easing::SineEaseOut, planet->GetIdlePosition(),
                           planet->GetCurrentScale(), [self] {
                               if (Planet* p = self.get()) p->OnPlanetRevealed();
                           });
    });
}

void Planet::RevealFromZoomedPlanet() {
    _isHidden = false;
    _isFocused = false;
    _isAnimating = true;
    Engine::Ref<Planet> self(this);
    MoveHolder(1.0f, Heddlow::Utilities::Easing::SineEaseInOut, GetIdlePosition(), GetCurrentScale(), [self] {
        if (Planet* p = self.get()) p->OnPlanetRevealed();
    });
}

void Planet::OnPlanetRevealed() {
    _isExploding = false;
    _isFocused = false;
    _isSelectable = true;
    _isAnimating = false;
}

void Planet::SetIsAssembled(bool state, float) {
    if (state == _isAssembled) return;
    _isAssembled = state;
}

}  // namespace Zephyn
