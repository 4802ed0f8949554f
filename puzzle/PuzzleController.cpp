/*
 * Coordinates one puzzle: it caches the sibling components, forwards set-up, activation, locking
 * and look-at to them, and holds the state flags. Linkup has to come before Init, because Init
 * skips any part it has no reference to. Completion is read from the progress store, while scores
 * compare the path controller's count with the grid's. Clearing spreads through the connected
 * puzzles; _clearPending holds it back until the whole set-up group is ready, and _progressCleared
 * keeps it from going round in circles until the next activation.
 */
#include "puzzle/PuzzleController.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "audio/PuzzleAudioController.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/OnPuzzleRestartButton.h"
#include "ui/TutorialMessageObject.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleController)

using Heddlow::Utilities::Ticker;

Zephyn::Planet* PuzzleController::Planet() const {
    // Only a planet that was found is kept; a failed search is repeated on the next call. The
    // cache is mutable so that const callers such as SolutionID can fill it.
    if (!_planet.get()) {
        Engine::Transform* parent = transform()->parent();
        if (Zephyn::Planet* found = parent ? parent->GetComponent<Zephyn::Planet>() : nullptr) _planet = found;
    }
    return _planet.get();
}

std::string PuzzleController::SolutionID() const {
    const Zephyn::Planet* planet = Planet();
    // This is the key into the progress store, so renaming the puzzle object makes it look up a
    // different entry. Without a planet the id starts with the dash.
    return (planet ? planet->PlanetID() : std::string()) + "-" + gameObject()->name();
}

Ticker::Tracker& PuzzleController::AssembleTracker() {
    if (!_assembleTracker) _assembleTracker.emplace();
    return *_assembleTracker;
}

void PuzzleController::Linkup() {
    _puzzlePathController = GetComponent<Zephyn::PuzzlePathController>();
    _puzzleCursorController = GetComponent<Zephyn::PuzzleCursorController>();
    _puzzleAudioController = GetComponent<AudioSystem::PuzzleAudioController>();
    _puzzlePathDrawer = GetComponent<Zephyn::PuzzlePathDrawer>();
    _puzzleGrid = GetComponent<Zephyn::PuzzleGrid>();
    _puzzleControllerInputHandler = GetComponent<PuzzleBlocks::PuzzleControllerInputHandler>();
}

// ---- set-up -----------------------------------------------------------------------------------

void PuzzleController::Init(Zephyn::Planet* planet) {
    _planet = planet;
    // Before the grid: the cells of a completed puzzle are set up knowing it, so they never lock.
    CheckIsComplete();
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->Init(this);
    if (auto* input = _puzzleControllerInputHandler.get()) input->Init(this);
    if (Zephyn::PuzzlePathDrawer* drawer = _puzzlePathDrawer.get()) drawer->Init(this);
    if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get()) cursor->Init(this);
    if (AudioSystem::PuzzleAudioController* audio = _puzzleAudioController.get()) audio->Init(this);
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) {
        path->Init(this);
        path->SetLookAt(false);
    }
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetActive(false);
    // _isLocked starts out false, so the first set-up passes the lock on to grid and path
    // controller. A puzzle that is already locked ignores the call.
    SetIsLocked(true);
    if (UI::OnPuzzleRestartButton* button = puzzleRestartButton.get()) button->Init(this);
    // Raised before the pending clears run: this puzzle belongs to its own group, and the
    // readiness test there would fail without it.
    _isInit = true;
    RunPendingClears();
}

void PuzzleController::CheckIsComplete() {
    ProgressHandler* store = ProgressHandler::Instance();
    if (!store) return;
    // An id the store does not hold yet gets a new empty entry there, which the store saves.
    if (ProgressHandler::Solution solution = store->LoadPuzzleSolutionSave(SolutionID()))
        SetPuzzleIsComplete(solution->isComplete);
}

// ---- breaking and assembling ------------------------------------------------------------------

void PuzzleController::SetIsBroken(bool state, float assembleDelay, bool instant) {
    // A puzzle starts out broken, so breaking it before it was ever assembled does nothing.
    if (state == _isBroken) return;
    // The flag takes the target state at once, although the grid may follow only after the delay.
    // IsBroken therefore tells where the puzzle is heading.
    _isBroken = state;
    // Whatever is still pending is dropped, also before an instant change: a delayed break or
    // assemble running later would undo it.
    AssembleTracker().Stop();
    if (instant) {
        if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetPuzzleIsBroken(state, true);
        return;
    }
    Engine::Ref<PuzzleController> self(this);
    // With an assembleDelay of 1 the action runs 1.25 to 1.5 s after the call. It holds a Ref
    // because the puzzle can be destroyed during the wait.
    AssembleTracker().DelayedAction(Engine::Random::Range(0.25f, 0.5f) + assembleDelay, [self, state] {
        PuzzleController* puzzle = self.get();
        if (!puzzle) return;
        if (Zephyn::PuzzleGrid* grid = puzzle->_puzzleGrid.get()) grid->SetPuzzleIsBroken(state, false);
        // Only a delayed assemble plays the sound; breaking stops here and an instant change
        // returned earlier.
        if (state) return;
        const Zephyn::Planet* planet = puzzle->Planet();
        if (AudioSystem::AudioEventTrigger* sound = planet ? planet->assembleLongTrigger.get() : nullptr)
            sound->OnPlay(puzzle->gameObject());
    });
}

// ---- play, input, look-at ---------------------------------------------------------------------

void PuzzleController::SetIsPlaying(bool state) {
    // Refreshes the completion flag first, which can also switch the playhead object on or off,
    // before the playhead learns of the new play state.
    CheckIsComplete();
    if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get()) cursor->SetIsPlaying(state);
}

void PuzzleController::SetInputActive(bool state) {
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetInputActive(state);
}

void PuzzleController::SetLookAt(bool state) {
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetLookAt(state);
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->SetLookAt(state);
    if (Zephyn::PuzzlePathDrawer* drawer = _puzzlePathDrawer.get()) drawer->SetLookAt(state);
}

// ---- scores -----------------------------------------------------------------------------------

PuzzleCompletionStates PuzzleController::GetPuzzleCompletionState() {
    Zephyn::PuzzlePathController* path = _puzzlePathController.get();
    const Zephyn::PuzzleGrid* grid = _puzzleGrid.get();
    const int activated = path ? path->GetEmittersActivated() : 0;
    const int emitters = grid ? grid->GetEmitterCount() : 0;
    // With 4 emitters in the grid, 3 activated give Silver and 4 give Gold. A puzzle without
    // emitters compares 0 with 0 and scores Gold.
    return activated < emitters ? PuzzleCompletionStates::Silver : PuzzleCompletionStates::Gold;
}

PuzzleCompletionStates PuzzleController::GetPuzzleAndConnectedPuzzlesCompletionState() {
    size_t gold = GetPuzzleCompletionState() == PuzzleCompletionStates::Gold ? 1 : 0;
    for (const auto& ref : connectedPuzzleControllers)
        if (PuzzleController* other = ref.get(); other && other->GetPuzzleCompletionState() == PuzzleCompletionStates::Gold)
            ++gold;
    // An entry whose puzzle is gone still counts in the size but can't add to gold, so it forces
    // Silver. With two connections all three puzzles must be Gold. The connections of connected
    // puzzles are not followed.
    return gold == connectedPuzzleControllers.size() + 1 ? PuzzleCompletionStates::Gold : PuzzleCompletionStates::Silver;
}

// ---- activation and locking -------------------------------------------------------------------

void PuzzleController::SetPuzzleActive(bool state) {
    // Lowers the guard, so that ClearProgress works once more for this activation.
    if (state) _progressCleared = false;
    if (UI::OnPuzzleRestartButton* button = puzzleRestartButton.get()) button->SetActiveState(state);
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetActive(state);
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->SetActive(state);
    if (auto* input = _puzzleControllerInputHandler.get()) input->SetIsActive(state);
    if (state) {
        if (_isCompleted)
            if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get())
                if (Engine::GameObject* shown = cursor->cursorObject.get()) shown->SetActive(true);
        // Activation makes the connected puzzles looked at too. Deactivation makes no matching
        // call, so their look-at state stays as it is.
        for (const auto& ref : connectedPuzzleControllers)
            if (PuzzleController* other = ref.get()) other->SetLookAt(true);
    }
    // Set last: a part that asks IsActive during the calls above still gets the previous state.
    _isActive = state;
}

void PuzzleController::SetIsLocked(bool state) {
    if (state == _isLocked) return;
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetIsLocked(state);
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->SetIsLocked(state);
    // Unlocking also turns the grid's input on; locking has no matching call here.
    if (!state)
        if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->SetInputActive(true);
    _isLocked = state;
}

void PuzzleController::SetPuzzleIsComplete(bool state) {
    // Stored before the loop point test, so a puzzle without a playhead of its own still records
    // its completion.
    _isCompleted = state;
    const Zephyn::PuzzlePathController* path = _puzzlePathController.get();
    // A puzzle entered only through a connection has no playhead of its own to show.
    if (!path || !path->hasLoopPoint) return;
    if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get())
        if (Engine::GameObject* shown = cursor->cursorObject.get()) shown->SetActive(state);
}

// ---- clearing and restarting ------------------------------------------------------------------

std::vector<PuzzleController*> PuzzleController::SetUpGroup() {
    std::vector<PuzzleController*> group;
    auto add = [&group](PuzzleController* p) {
        // Drops nulls and duplicates, as a connected puzzle is often one of the planet's too.
        // Since this puzzle is added as well, the group is never empty, even without a planet.
        if (p && std::find(group.begin(), group.end(), p) == group.end()) group.push_back(p);
    };
    if (const Zephyn::Planet* planet = Planet())
        for (const auto& ref : planet->Puzzles()) add(ref.get());
    add(this);
    for (const auto& ref : connectedPuzzleControllers) add(ref.get());
    return group;
}

void PuzzleController::RunPendingClears() {
    const std::vector<PuzzleController*> group = SetUpGroup();
    // Each puzzle calls this at the end of its set-up, so the clears held back in a group run when
    // its last member is ready.
    if (!std::all_of(group.begin(), group.end(), [](const PuzzleController* p) { return p->_isInit; })) return;
    for (PuzzleController* p : group) {
        if (!p->_clearPending) continue;
        // Lowered before the call, because ClearProgress tests that puzzle's own group and may
        // raise the flag again. Lowering it afterwards would lose that request.
        p->_clearPending = false;
        p->ClearProgress();
    }
}

void PuzzleController::ClearProgress() {
    if (_progressCleared) return;
    const std::vector<PuzzleController*> group = SetUpGroup();
    if (!std::all_of(group.begin(), group.end(), [](const PuzzleController* p) { return p->_isInit; })) {
        // Returns with _progressCleared still down; otherwise the later run would stop at the
        // guard and clear nothing.
        _clearPending = true;
        return;
    }
    // Raised before the connected puzzles are reached. When A and B list each other, A clears B, B
    // calls A back, and A returns at the guard instead of recursing forever.
    _progressCleared = true;
    SetPuzzleIsComplete(false);
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->ClearSolution();
    if (Zephyn::PuzzlePathDrawer* drawer = _puzzlePathDrawer.get()) drawer->DrawPath(true);
    if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get()) cursor->SetIsPlaying(false);
    // Sets the path controller up again after its solution has been cleared; the grid is not
    // touched here.
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->Init(this);
    for (const auto& ref : connectedPuzzleControllers) {
        PuzzleController* other = ref.get();
        if (!other) continue;
        Engine::Debug::Log("clear progress from connected puzzle");
        // Each connected puzzle passes the clear on to its own connections, so it travels along
        // whole chains, unlike the combined score.
        other->ClearProgress();
    }
}

void PuzzleController::Restart() {
    if (AudioSystem::AudioEventTrigger* sound = audioPuzzleRestart.get()) sound->OnPlay(gameObject());
    if (auto* input = _puzzleControllerInputHandler.get()) input->Reset();
    // Returns early when this activation has already cleared its progress. The path and grid
    // resets below are separate calls and run regardless.
    ClearProgress();
    if (Zephyn::PuzzlePathController* path = _puzzlePathController.get()) path->Restart();
    if (Zephyn::PuzzleCursorController* cursor = _puzzleCursorController.get())
        if (Engine::GameObject* shown = cursor->cursorObject.get()) shown->SetActive(false);
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->Reset();
    // Comes after the resets and lowers the clear guard, so the next restart can clear this puzzle
    // again.
    SetPuzzleActive(true);

    const Zephyn::PuzzlePathController* path = _puzzlePathController.get();
    // A missing path controller counts as having no loop point, so the search below still runs.
    if (path && path->hasLoopPoint) return;
    // A puzzle entered only through a connection hands play to its loop puzzle: the last one listed.
    PuzzleController* loopPuzzle = nullptr;
    for (const auto& ref : connectedPuzzleControllers)
        if (PuzzleController* other = ref.get())
            if (const Zephyn::PuzzlePathController* otherPath = other->_puzzlePathController.get();
                otherPath && otherPath->hasLoopPoint)
                loopPuzzle = other;
    if (!loopPuzzle) return;
    // The cast gives null in any other game state, and then the restart ends without switching
    // puzzles.
    auto* solving = dynamic_cast<GameStates::StatePuzzleSolving*>(GameHandler::Instance()->GetCurrentState());
    if (solving) solving->SwitchPuzzle(loopPuzzle);
}

void PuzzleController::RecenterFragments() {
    if (Zephyn::PuzzleGrid* grid = _puzzleGrid.get()) grid->RecenterFragments();
}

Engine::Vector3 PuzzleController::GetWorldPositionCenter() const {
    const Zephyn::PuzzleGrid* grid = _puzzleGrid.get();
    return grid ? grid->GetGridWorldCenter() : transform()->position();
}

void PuzzleController::AddPuzzleConnection(PuzzleController* otherPuzzleController) {
    if (!otherPuzzleController) return;
    for (const auto& ref : connectedPuzzleControllers)
        if (ref.raw() == otherPuzzleController) return;
    // The link goes one way: the other puzzle's list is unchanged, so a mutual connection needs a
    // call on each side.
    connectedPuzzleControllers.emplace_back(otherPuzzleController);
}

}  // namespace Zephyn
