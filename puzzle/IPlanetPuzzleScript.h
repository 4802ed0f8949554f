#pragma once
// The contract of a puzzle's parts (grid, path controller, path drawer, playhead, audio
// controller). The puzzle object calls each part through its own type, in its own orders; the
// contract only names what every part offers.

namespace Zephyn {

class PuzzleController;

class IPlanetPuzzleScript {
public:
    virtual ~IPlanetPuzzleScript() = default;
    virtual void Init(PuzzleController* puzzleController) = 0;
    // The puzzle becomes the one being played, or stops being it.
    virtual void SetActive(bool state) = 0;
    // The camera starts or stops looking at the puzzle.
    virtual void SetLookAt(bool state) = 0;
};

}  // namespace Zephyn
