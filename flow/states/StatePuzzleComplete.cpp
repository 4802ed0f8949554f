/*
 * Closes a solved puzzle: entry records progress and settles whether gold was reached and whether
 * the planet has just been completed, and the update acts on both answers by time. With gold,
 * after 3.5 s a planet just completed goes to its own state; otherwise the camera returns to
 * orbit, the planet turns, and after 5.5 s the state leaves, normally for the puzzle selection.
 */
#include "flow/states/StatePuzzleComplete.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/CameraController.h"
#include "world/Planet.h"

namespace Zephyn::GameStates {

using Engine::Quaternion;

namespace {

int CountPuzzles(const Planet* planet, bool gold) {
    int count = 0;
    for (const auto& p : planet->Puzzles())
        if (PuzzleController* puzzle = p.get())
            if (gold ? puzzle->GetPuzzleCompletionState() == PuzzleCompletionStates::Gold : puzzle->IsCompleted()) ++count;
    return count;
}

// The planet's own completed flag must still be unset, so replaying a puzzle on a finished planet
// gives false even with six puzzles completed.
bool PlanetJustCompleted(const Planet* planet) { return CountPuzzles(planet, false) == 6 && !planet->PlanetIsCompleted(); }

}  // namespace

void StatePuzzleComplete::OnEnterState() {
    GameHandler* root = GameHandler::Instance();
    PuzzleController* puzzle = root->CurrentPuzzle();
    Planet* planet = root->CurrentPlanet();
    if (puzzle) puzzle->SetPuzzleActive(false);
    if (planet) planet->Bump();
    _didZoom = false;
    _gotGold = puzzle && puzzle->GetPuzzleAndConnectedPuzzlesCompletionState() == PuzzleCompletionStates::Gold;
    ProgressHandler* progress = ProgressHandler::Instance();
    if (progress) progress->RegisterFirstPuzzleComplete();
    _justCompletedPlanet = planet && PlanetJustCompleted(planet);
    if (progress && planet && CountPuzzles(planet, true) == 6) progress->RegisterPlanetCompletedFully(planet->PlanetID());
    Engine::Haptics::SoftImpact();
}

void StatePuzzleComplete::OnStateUpdate(float stateTime) {
    // Without gold the update does nothing, so this state stays until something else changes it.
    if (!_gotGold) return;
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    if (stateTime > 3.5f && !_didZoom) {
        PuzzleController* puzzle = root->CurrentPuzzle();
        const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
        if (PuzzleController* connected = path ? path->ConnectedPuzzleController() : nullptr)
            connected->SetPuzzleActive(false);
        if (_justCompletedPlanet) {
            root->ChangeState<StatePlanetComplete>();
            return;
        }
        if (CameraController* camera = CameraController::Instance())
            camera->ChangeCameraMode(CameraController::CameraMode::Orbit);
        if (planet && puzzle) {
            Engine::Transform* turned = planet->transform();
            const Quaternion start = turned->rotation();
            // The puzzle's up direction is taken in the planet's local space, so with a
            // customRotation of zero the target rotation brings it to world up.
            const Engine::Vector3 up = turned->InverseTransformDirection(puzzle->transform()->up());
            const Quaternion target =
                Quaternion::FromToRotation(up, Engine::Vector3::up) * Quaternion::Euler(puzzle->customRotation);
            const Quaternion random =
                Quaternion::Lerp(target, target * Quaternion::Euler(30.0f, 30.0f, 0.0f), Engine::Random::Range(0.1f, 0.8f));
            // The tween outlives this call, so it holds refs and tests them on each step in case
            // the state or the planet is gone.
            Engine::Ref<StatePuzzleComplete> self(this);
            Engine::Ref<Planet> planetRef(planet);
            Heddlow::Utilities::Ticker::Tween(
                1.5f, Heddlow::Utilities::Easing::QuadEaseInOut, [self, planetRef, start, target, random](float t) {
                    StatePuzzleComplete* state = self.get();
                    Planet* p = planetRef.get();
                    if (!state || !p) return;
                    // A curve value of 0 gives the target and 1 the random tilt; unclamped, the
                    // curve may overshoot both. The outer blend starts at the planet's old
                    // rotation, so the turn begins without a jump.
                    const Quaternion swayed = Quaternion::LerpUnclamped(target, random, state->rotateCurve.Evaluate(t));
                    p->transform()->SetRotation(Quaternion::Lerp(start, swayed, t));
                });
        }
        // Makes this a single step per entry. The 1.5 s tween ends at about 5.0 s, before the exit
        // at 5.5 s.
        _didZoom = true;
        root->SetCurrentPuzzle(nullptr);
        if (planet) planet->UnlockPuzzles();
    }
    if (stateTime > 5.5f) {
        if (planet && PlanetJustCompleted(planet))
            root->ChangeState<StatePlanetComplete>();
        else
            root->ChangeState<StatePuzzleSelect>();
    }
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePuzzleComplete)
