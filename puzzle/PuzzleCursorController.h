#pragma once
// The playhead of one puzzle: once the puzzle is solved it walks the closed path one point per
// tick of the puzzle's note grid and touches the cells it leaves, so that their emitters sound.
// It starts at a fixed place in the bar, shrinks into teleport entries and grows out of their
// exits, and at a puzzle connection hands play to the connected puzzle's playhead, which may hand
// it back later. Everything runs on the main thread, from the clock's tick events and the
// scheduler's pass.
#include <functional>
#include <optional>
#include <vector>

#include "audio/Metronome.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/VectorInt.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

namespace AudioSystem {
class PuzzleAudioPlayerBase;
}
namespace PuzzleBlocks {
class PuzzleConnection;
}

class PuzzleCursorController : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzleCursorController, "Zephyn.PuzzleCursorController", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;
    using TickRate = AudioSystem::Metronome::TickRate;
    using PathPointRef = std::shared_ptr<PathRecords::PathPoint>;

    // A walk position over a path of _pathLength points.
    struct PathHoleObject {
        int _currentPathIndex = 0;
        int _pathLength = 0;
        // On to the next point, wrapping to 0 after the last; stays 0 on an empty path.
        void IncrementIndex() { _currentPathIndex = _pathLength > 0 ? (_currentPathIndex + 1) % _pathLength : 0; }
    };

    // The visible playhead, placed in the puzzle's local frame.
    Engine::Ref<Engine::GameObject> cursorObject;
    // Authored: shifts the start in the bar for eighth and sixteenth grids.
    int startOffset = 0;
    // Development switches: log (and break at) teleport steps.
    bool debugThis = false;
    bool debugBreak = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("cursorObject", cursorObject);
        v("startOffset", startOffset);
        v("debugThis", debugThis);
        v("debugBreak", debugBreak);
    }

    // Hidden and not playing.
    void Init(Zephyn::PuzzleController* puzzleController) override;
    void SetActive(bool state) override { (void)state; }
    void SetLookAt(bool state) override { (void)state; }
    // Plays only a completed puzzle; a stop, or a start without a loop, leaves every tick event,
    // stops the animations and hides the playhead.
    void SetIsPlaying(bool state);
    void SetIsRendering(bool state);
    // The path without the repeated start point of a closed loop.
    void FetchPathPoints();
    // Begins the wait for the bar position of the note player's grid; nothing without a player.
    void WaitAndStart();
    // Start-wait handlers, one per grid.
    void CountSteps4();
    void CountSteps8();
    void CountSteps16();
    void CountSteps32();
    // Makes Move the handler of the tick event of the note player's grid.
    void UpdateTickRate();
    // One step along the path; the handler of the tick event of _tickRate.
    void Move();
    // Takes play over at a cell of this puzzle's path, from the next tick of this puzzle's grid on.
    // False (and nothing changes) when the cell is not on the path.
    bool StartFromPosition(Engine::Vector2Int position);
    // Whether this playhead can take play over at that cell now: its puzzle is completed, has a
    // note player on one of the five grids, and the cell lies on its path.
    bool CanTakeOver(Engine::Vector2Int position) const;
    // Index of the first point of the copy at that cell; -1 when none.
    int GetPositionIndex(Engine::Vector2Int position) const;
    // The upright rotation for a direction of travel; identity for anything but the four steps.
    static Engine::Quaternion GetRotationForDirection(Engine::Vector2Int direction);
    void Restart();
    // Stops everything; the playhead keeps its visibility.
    void Clear();

    bool IsPlaying() const { return _isPlaying; }
    bool IsPaused() const { return _isPaused; }
    // A start-wait handler is joined.
    bool IsWaiting() const { return _waiting; }
    int CurrentPointIndex() const { return _currentPointIndex; }
    int PrevPointIndex() const { return _prevPointIndex; }
    TickRate CurrentTickRate() const { return _tickRate; }
    const std::vector<PathPointRef>& PathPoints() const { return _pathPoints; }
    Zephyn::PuzzleController* PuzzleController() const;

    void OnDestroy() override;

private:
    Tracker& MoveTween();
    Tracker& TransferTween();
    AudioSystem::PuzzleAudioPlayerBase* NotePlayer() const;
    // The playhead's local pose.
    void Place(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void Show(bool state);
    // Leaves every tick event: Move on all five and any start-wait handler.
    void LeaveTickEvents();
    // Stops both animations without their ends, and forgets a pending hand-over.
    void StopAnimations();
    // The start wait ended on the right tick.
    void BeginPlaying();
    // A tween on _moveTween whose end (update at 1, then done) can be applied at once by the next
    // step, so that a late tween never undoes the step that follows it.
    void StartMoveTween(float duration, std::function<void(float)> update, std::function<void()> done = {});
    void FinishMoveTween();
    // The end of the glide onto a connection point.
    void FinishTransfer();
    float TickLength() const;

    TickRate _tickRate = TickRate::Sub8;
    mutable Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    int _currentPointIndex = 0;
    int _prevPointIndex = 0;
    bool _isPlaying = false;
    bool _isPaused = false;
    std::vector<PathPointRef> _pathPoints;
    bool _teleporting = false;
    bool _waiting = false;
    std::optional<Tracker> _moveTween;
    std::optional<Tracker> _transferTween;

    // Bumped by every step and stop; callbacks of older tweens see a stale value and do nothing.
    int _moveGeneration = 0;
    std::function<void()> _moveFinish;
    // The connection the running glide leads into; null when no hand-over is pending.
    Engine::Ref<PuzzleBlocks::PuzzleConnection> _transferConnection;
    bool _transferPending = false;
};

}  // namespace Zephyn
