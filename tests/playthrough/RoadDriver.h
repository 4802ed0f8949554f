#pragma once
// How the playthrough reaches the game: the road (the galaxy walked in unlock order, on simulated
// time) asks a driver for each action a player takes in a view, and the driver does it with its
// own kind of input (touch in either layout, a virtual gamepad, mouse and keyboard). A driver acts
// and returns; the road waits for the state the action leads to and checks it, so a driver never
// asserts where the game went, only that its own input could be made (a missing target fails).
#include <functional>
#include <string>

#include "Solver.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine::Testing {
class TestWorld;
}
namespace Zephyn {
class Planet;
class PuzzleController;
class SunObject;
namespace JamMode {
class JamModeHandler;
}
}  // namespace Zephyn

namespace Playthrough {

// One simulated frame: the game's own 30 frames a second.
inline constexpr float kDt = 1.0f / 30.0f;

// What the road lends a driver: the world and its clock, and where the game camera shows things.
class Road {
public:
    virtual ~Road() = default;
    virtual Engine::Testing::TestWorld& World() = 0;
    // Steps frames of kDt.
    virtual void Step(int frames = 1) = 0;
    // Steps frames of kDt for seconds of simulated time.
    virtual void Wait(float seconds) = 0;
    // Steps until done answers true or seconds have passed; answers done's last answer.
    virtual bool StepUntil(const std::function<bool()>& done, float seconds) = 0;
    // The state machine's current state by type name ("none" without one).
    virtual std::string CurrentState() const = 0;
    // A world position where the game camera draws it, in screen pixels (origin bottom left).
    virtual Engine::Vector2 OnScreen(const Engine::Vector3& world) const = 0;
    virtual Engine::Vector2 ScreenCentre() const = 0;
};

// The view-level actions of a player; each returns once its input has been given.
class RoadDriver {
public:
    virtual ~RoadDriver() = default;
    // For messages: "touch landscape", "touch portrait", "gamepad", "mouse and keyboard".
    virtual std::string Name() const = 0;

    // Before the driver's first view: the screen's layout and the devices it plugs in. End undoes
    // what Begin plugged in, before the next driver begins.
    virtual void Begin(Road& road) = 0;
    virtual void End(Road& road) = 0;

    // The title's start (StateGameTitle -> the intro or the galaxy).
    virtual void StartFromTitle(Road& road) = 0;
    // A waiting screen or sequence moved on: the intro's and outro's pages, a panel that waits for
    // the player, the planet-complete sequence's held instrument, the jam save sequence's record.
    virtual void Continue(Road& road) = 0;
    // Back out of the current view (a puzzle, a planet, a sun system, jam mode, the crate).
    virtual void Leave(Road& road) = 0;

    // The galaxy: the sun looked at and chosen (StateSunSelect -> StateSunInfo), then entered
    // (StateSunInfo -> StatePlanetSelect).
    virtual void PickSun(Road& road, Zephyn::SunObject& sun) = 0;
    virtual void EnterSun(Road& road, Zephyn::SunObject& sun) = 0;
    // A sun system: the planet chosen (StatePlanetSelect -> StatePlanetInfo), then entered
    // (StatePlanetInfo -> StatePuzzleSelect).
    virtual void PickPlanet(Road& road, Zephyn::Planet& planet) = 0;
    virtual void EnterPlanet(Road& road, Zephyn::Planet& planet) = 0;
    // A planet: turned until puzzle faces the camera, looking after each turn where it stands (a
    // failure with the facings on the way when it does not come round), then the puzzle entered
    // (StatePuzzleSelect -> StatePuzzleSolving).
    virtual void TurnTowards(Road& road, Zephyn::Planet& planet, Zephyn::PuzzleController& puzzle) = 0;
    virtual void EnterPuzzle(Road& road, Zephyn::PuzzleController& puzzle) = 0;
    // A puzzle: one of the solver's moves made in the puzzle being played. kindName is the move's
    // block kind ("switch", "push", "blocks", "fragments"; empty for a slide of the path). The
    // road settles the puzzle after it and keeps to the move's timing when it has one.
    virtual void PlayMove(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                          const std::string& kindName) = 0;

    // Jam mode on a completed planet (StateJamMode): a note of the instrument's interface played
    // (pressed, held for a few frames, let go), the recording switched on or off, the loop saved
    // (StateJamMode -> StateJamModeComplete) and the record crate opened (-> StateRecordCrate).
    virtual void PlayNote(Road& road, Zephyn::JamMode::JamModeHandler& jam, int note) = 0;
    virtual void ToggleRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) = 0;
    virtual void SaveRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) = 0;
    virtual void OpenCrate(Road& road) = 0;
};

}  // namespace Playthrough
