#pragma once
// The road played with a mouse and a keyboard, as on a desktop: the left button clicks the title's
// start, the suns, planets and puzzles where the camera shows them, and the touch layout's
// buttons; held and moved, it turns a planet and drags the path head or a block; Escape leaves a
// view (and saves a jam); the jam instrument's notes are played on the keys its buttons are
// labelled with. Run it on the desktop profile, where the mouse is the pointer; on a handheld
// profile the engine makes the mouse one finger, and the same clicks and drags still play.
// The game reads no mouse wheel, so the driver never turns it.
#include "DriverSupport.h"
#include "RoadDriver.h"
#include "engine/input/KeyCode.h"

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Playthrough {

class MouseKeyboardDriver : public RoadDriver {
public:
    std::string Name() const override { return "mouse and keyboard"; }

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
    // The pointer moved to at, the left button pressed, held for frames and released there.
    void Click(Road& road, Engine::Vector2 at, int frames = 1);
    // The left button pressed at from, moved by over frames and released where it ends.
    void Drag(Road& road, Engine::Vector2 from, Engine::Vector2 by, int frames = 8);
    void Key(Road& road, Engine::KeyCode key, int frames = 2);
    // A button of the UI clicked where the game's hit test finds it; a failure when nothing hits.
    void ClickUi(Road& road, Zephyn::UI::ZephynUIButton* button, const char* what);
    // The left button pressed at from and moved by step each frame until moving() answers true
    // (at most frames); held until settled() answers true, then released. False when moving()
    // never answered true.
    bool DragUntil(Road& road, Engine::Vector2 from, Engine::Vector2 step, const std::function<bool()>& moving,
                   const std::function<bool()>& settled, int frames = 12);
};

}  // namespace Playthrough
