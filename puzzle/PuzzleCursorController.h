#pragma once
// The playhead of one puzzle: once the puzzle is solved it walks the closed path one point per
// tick of the puzzle's note grid and touches the cells it leaves, so that their emitters sound.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class PuzzleCursorController : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzleCursorController, "Zephyn.PuzzleCursorController", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // The visible playhead, placed in the puzzle's local frame.
    Engine::Ref<Engine::GameObject> cursorObject;
    // Authored: shifts the start in the bar for eighth and sixteenth grids.
    int startOffset = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("cursorObject", cursorObject);
        v("startOffset", startOffset);
    }

    // Hidden and not playing.
    void Init(Zephyn::PuzzleController* puzzleController) override;
    void SetActive(bool state) override { (void)state; }
    void SetLookAt(bool state) override { (void)state; }
    // Plays only a completed puzzle; a stop, or a start without a loop, hides the playhead.
    void SetIsPlaying(bool state);
    void SetIsRendering(bool state);
    // The path without the repeated start point of a closed loop.
    void FetchPathPoints();
    // Stops everything; the playhead keeps its visibility.
    void Clear();

    bool IsPlaying() const { return _isPlaying; }
    const std::vector<std::shared_ptr<PathRecords::PathPoint>>& PathPoints() const { return _pathPoints; }
    Zephyn::PuzzleController* PuzzleController() const;

private:
    Tracker& MoveTween();

    mutable Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    int _currentPointIndex = 0;
    int _prevPointIndex = 0;
    bool _isPlaying = false;
    bool _isPaused = false;
    std::vector<std::shared_ptr<PathRecords::PathPoint>> _pathPoints;
    std::optional<Tracker> _moveTween;
    std::optional<Tracker> _transferTween;
};

}  // namespace Zephyn
