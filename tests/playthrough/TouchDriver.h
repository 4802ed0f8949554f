#pragma once
// The road played with a finger: taps where the camera or the UI shows the target, drags for the
// planet's turn, the path's slides and the ice blocks, in the landscape or the portrait layout.
#include "RoadDriver.h"

namespace Playthrough {

class TouchDriver : public RoadDriver {
public:
    explicit TouchDriver(bool portrait) : _portrait(portrait) {}

    std::string Name() const override { return _portrait ? "touch portrait" : "touch landscape"; }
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

    // A finger down and up at a screen point, a frame apart.
    static void Tap(Road& road, Engine::Vector2 at);
    // A finger dragged by pixels over frames, lifted where it ends.
    static void Drag(Road& road, Engine::Vector2 from, Engine::Vector2 by, int frames = 8);

private:
    bool _portrait;
};

}  // namespace Playthrough
