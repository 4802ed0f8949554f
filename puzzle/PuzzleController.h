#pragma once
// One puzzle of a planet. It links the puzzle's parts on its own object (grid, path controller,
// playhead, path drawer, audio controller, gamepad selection), holds the puzzle's flags (active,
// locked, completed, broken), answers its score, and offers the puzzle-wide operations the planet,
// the game states and the screens call. Every part reaches its siblings, its planet and its grid
// through it.
//
// Puzzles joined by connections are cleared, looked at and scored together. Clearing reaches the
// connected puzzles, so a clear asked for while the planet is still being set up waits until every
// puzzle of the planet is: a puzzle not yet set up has no solution record to clear, and its own
// set-up would otherwise find the guard already raised.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "foundation/progress/PuzzleCompletionStates.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class Planet;
class PuzzleGrid;
class PuzzlePathController;
class PuzzlePathDrawer;
class PuzzleCursorController;
class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
class PuzzleAudioController;
}  // namespace AudioSystem
namespace PuzzleBlocks {
class PuzzleControllerInputHandler;
}
namespace UI {
class OnPuzzleRestartButton;
}

class PuzzleController : public Engine::Behaviour {
    ZE_OBJECT(PuzzleController, "Zephyn.PuzzleController", Engine::Behaviour)

public:
    // Authored name by which the planet and the progress screens find the puzzle; the puzzle
    // itself does not read it.
    std::string puzzleID;
    // Authored: the puzzles joined to this one.
    std::vector<Engine::Ref<PuzzleController>> connectedPuzzleControllers;
    // Authored: a stored solution of an intro puzzle is not restored.
    bool isIntroPuzzle = false;
    // Authored Euler angles in degrees: the turn the puzzle states add when facing the puzzle.
    Engine::Vector3 customRotation;
    Engine::Ref<UI::OnPuzzleRestartButton> puzzleRestartButton;
    // Authored; can be null.
    Engine::Ref<TutorialMessageObject> tutorialMessageObject;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioPuzzleRestart;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("puzzleID", puzzleID);
        v("connectedPuzzleControllers", connectedPuzzleControllers);
        v("isIntroPuzzle", isIntroPuzzle);
        v("customRotation", customRotation);
        v("puzzleRestartButton", puzzleRestartButton);
        v("tutorialMessageObject", tutorialMessageObject);
        v("audioPuzzleRestart", audioPuzzleRestart);
    }

    // The siblings; each is null when the puzzle's object lacks it.
    Zephyn::PuzzleGrid* PuzzleGrid() const { return _puzzleGrid.get(); }
    Zephyn::PuzzlePathController* PuzzlePathController() const { return _puzzlePathController.get(); }
    Zephyn::PuzzleCursorController* PuzzleCursorController() const { return _puzzleCursorController.get(); }
    PuzzleBlocks::PuzzleControllerInputHandler* PuzzleControllerInputHandler() const {
        return _puzzleControllerInputHandler.get();
    }
    Zephyn::PuzzlePathDrawer* PuzzlePathDrawer() const { return _puzzlePathDrawer.get(); }
    AudioSystem::PuzzleAudioController* PuzzleAudioController() const { return _puzzleAudioController.get(); }
    // The owning planet; until set-up gives one, the planet on the parent object (kept once found).
    // Can be null.
    Zephyn::Planet* Planet() const;
    bool IsActive() const { return _isActive; }
    bool IsCompleted() const { return _isCompleted; }
    bool IsLocked() const { return _isLocked; }
    bool IsBroken() const { return _isBroken; }
    bool IsInit() const { return _isInit; }
    // The solution id: the planet's id, "-", the puzzle object's name.
    std::string SolutionID() const;

    // Finds the six siblings on the puzzle's own object.
    void Linkup();
    // Set-up; Linkup comes first.
    void Init(Zephyn::Planet* planet);
    // Re-reads the completion flag from the progress store.
    void CheckIsComplete();
    // Breaks into fragments (true) or assembles, after 0.25 to 0.5 s plus assembleDelay, or at once
    // when instant; a later call replaces a pending one. The same state as now does nothing.
    void SetIsBroken(bool state, float assembleDelay, bool instant);
    void SetIsPlaying(bool state);
    void SetInputActive(bool state);
    void SetLookAt(bool state);
    // Silver while fewer emitter cells lie on the path than the grid has, else Gold; never None.
    PuzzleCompletionStates GetPuzzleCompletionState();
    // Gold only when this puzzle and every connected puzzle score Gold.
    PuzzleCompletionStates GetPuzzleAndConnectedPuzzlesCompletionState();
    // Activation for play: restart button, grid, path controller, gamepad selection.
    void SetPuzzleActive(bool state);
    void SetIsLocked(bool state);
    void SetPuzzleIsComplete(bool state);
    // Forgets the solution of this puzzle and its connected puzzles, once per activation.
    void ClearProgress();
    void Restart();
    void RecenterFragments();
    Engine::Vector3 GetWorldPositionCenter() const;
    void AddPuzzleConnection(PuzzleController* otherPuzzleController);
    void SetPuzzleConnection(PuzzleController* otherPuzzleController) { (void)otherPuzzleController; }
    void FindConnectedNeighbourPuzzles() {}
    void GetListOfAllConnectedPuzzles() {}

    Heddlow::Utilities::Ticker::Tracker& AssembleTracker();

private:
    // The puzzles whose set-up a clear waits for: the planet's and the connected ones.
    std::vector<PuzzleController*> SetUpGroup();
    void RunPendingClears();

    Engine::Ref<Zephyn::PuzzlePathController> _puzzlePathController;
    Engine::Ref<Zephyn::PuzzleCursorController> _puzzleCursorController;
    Engine::Ref<AudioSystem::PuzzleAudioController> _puzzleAudioController;
    Engine::Ref<Zephyn::PuzzlePathDrawer> _puzzlePathDrawer;
    Engine::Ref<Zephyn::PuzzleGrid> _puzzleGrid;
    Engine::Ref<PuzzleBlocks::PuzzleControllerInputHandler> _puzzleControllerInputHandler;
    mutable Engine::Ref<Zephyn::Planet> _planet;
    bool _isActive = false;
    bool _isLocked = false;
    bool _isCompleted = false;
    bool _progressCleared = false;
    bool _isBroken = true;
    bool _isInit = false;
    bool _clearPending = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _assembleTracker;
};

}  // namespace Zephyn
