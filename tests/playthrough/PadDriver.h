#pragma once
// The road played with a gamepad only, as a player with a controller plays it: the pad plugged in
// switches the game to its controller layout; the left stick moves the selection cursor between
// suns and planets, turns a planet and pushes the path head; the south button confirms, east goes
// back, north opens the record crate in the galaxy views, west switches jam recording; the
// shoulder buttons hand the stick to a puzzle's switch or blocks, and the d-pad plays the jam
// instrument's direction buttons. Everything goes through the headless back end as a plugged-in
// pad, so the game reads it as it reads a real one.
#include "DriverSupport.h"
#include "RoadDriver.h"
#include "engine/input/Gamepad.h"

namespace Playthrough {

class PadDriver : public RoadDriver {
public:
    std::string Name() const override { return "gamepad"; }

    void Begin(Road& road) override;
    void End(Road& road) override;

    void StartFromTitle(Road& road) override;
    void Continue(Road& road) override;
    void Leave(Road& road) override;

    void PickSun(Road& road, Zephyn::SunObject& sun) override;
    void EnterSun(Road& road, Zephyn::SunObject& sun) override;
    void PickPlanet(Road& road, Zephyn::Planet& planet) override;
    void EnterPlanet(Road& road, Zephyn::Planet& planet) override;
    void TurnTowards(Road& road, Zephyn::Planet& planet, Zephyn::PuzzleController& puzzle) override;
    void EnterPuzzle(Road& road, Zephyn::PuzzleController& puzzle) override;
    void PlayMove(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                  const std::string& kindName) override;

    void PlayNote(Road& road, Zephyn::JamMode::JamModeHandler& jam, int note) override;
    void ToggleRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) override;
    void SaveRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) override;
    void OpenCrate(Road& road) override;

private:
    // Switches the game to controller mode when a view before would not (a failure when it stays out).
    void InControllerMode(Road& road);
    // A button pressed, held for frames, and let go.
    void Press(Road& road, Engine::GamepadButton button, int frames = 2);
    // The left stick held at stick for frames, then let back to the centre.
    void Push(Road& road, Engine::Vector2 stick, int frames);
    // The cursor of a galaxy view moved by stick pushes until selected() is target.
    template <class T, class Selected, class ScreenOf>
    bool MoveCursor(Road& road, T* target, Selected selected, ScreenOf screenOf);
    // The path head pushed one slide in the puzzle being played.
    void Slide(Road& road, Zephyn::PuzzleController& puzzle, Engine::Vector2Int direction);
    // A puzzle's switch or block: the shoulder button that selects it held while act runs.
    void WithSelected(Road& road, Zephyn::PuzzleController& puzzle, Zephyn::PuzzleBlocks::IInteractivePuzzleObject* target,
                      const std::function<void()>& act);
};

}  // namespace Playthrough
