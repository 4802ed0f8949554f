#include "flow/states/StatePuzzleSolving.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "flow/states/StatePuzzleSelect.h"
#include "puzzle/PuzzleController.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"

namespace Zephyn::GameStates {

using Engine::Quaternion;

namespace {
constexpr float kSwitchTurnSeconds = 0.85f;
}  // namespace

Heddlow::Utilities::Ticker::Tracker& StatePuzzleSolving::RotateTracker() {
    if (!_rotateTracker) _rotateTracker.emplace();
    return *_rotateTracker;
}

void StatePuzzleSolving::OnExitState() {}

void StatePuzzleSolving::OnEnterState() {}

void StatePuzzleSolving::OnStateUpdate(float) {}

void StatePuzzleSolving::Retry() {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr) puzzle->Restart();
    if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->SetRetryButtonActive(false, 0.0f);
}

void StatePuzzleSolving::Exit() {
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StatePuzzleSelect>();
}

void StatePuzzleSolving::SwitchPuzzle(PuzzleController* targetPuzzle) {
    _puzzleSwitching = true;
    GameHandler* root = GameHandler::Instance();
    root->SetCurrentPuzzle(targetPuzzle);
    if (Planet* planet = root->CurrentPlanet()) planet->ActivatePuzzle(targetPuzzle);
    if (targetPuzzle) {
        targetPuzzle->SetIsLocked(false);
        targetPuzzle->SetLookAt(true);
    }
    ZoomToPuzzle(kSwitchTurnSeconds);
}

void StatePuzzleSolving::ZoomToPuzzle(float duration) {
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    PuzzleController* puzzle = root->CurrentPuzzle();
    if (!planet || !puzzle) {
        _puzzleSwitching = false;
        return;
    }
    Engine::Transform* turned = planet->transform();
    const Quaternion start = turned->rotation();
    const Engine::Vector3 up = turned->InverseTransformDirection(puzzle->transform()->up());
    const Quaternion target = Quaternion::FromToRotation(up, Engine::Vector3::up) * Quaternion::Euler(puzzle->customRotation);
    const Engine::Vector3 wobble = Engine::Random::onUnitSphere() * 90.0f;
    const float amount = Engine::Random::Range(0.1f, 0.2f);
    const Quaternion random = Quaternion::Slerp(target, Quaternion::Euler(wobble), amount);

    RotateTracker().Stop();
    Engine::Ref<StatePuzzleSolving> self(this);
    Engine::Ref<Planet> planetRef(planet);
    RotateTracker().Tween(
        duration, Heddlow::Utilities::Easing::SineEaseInOut,
        [self, planetRef, start, target, random](float t) {
            StatePuzzleSolving* state = self.get();
            Planet* p = planetRef.get();
            if (!state || !p) return;
            const Quaternion swayed = Quaternion::LerpUnclamped(target, random, state->rotateCurve.Evaluate(t));
            p->transform()->SetRotation(Quaternion::Lerp(start, swayed, t));
        },
        [self, planetRef, target] {
            if (Planet* p = planetRef.get()) p->transform()->SetRotation(target);
            if (StatePuzzleSolving* state = self.get()) state->_puzzleSwitching = false;
        });
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleSolving)
