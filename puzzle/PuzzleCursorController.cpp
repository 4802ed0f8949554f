/*
 * Walks a playhead along the path of a solved puzzle, one point per metronome tick, and passes
 * play on at a connection. A start joins one of the CountSteps handlers; at its place in the bar,
 * BeginPlaying swaps it for Move, which touches the cell being left and starts a tween towards the
 * next point. Tweens outlive the tick that started them, so their callbacks compare a captured
 * number with _moveGeneration and go quiet once a later step or stop has raised it. A glide onto a
 * connection ends in FinishTransfer, which pauses this playhead and calls StartFromPosition on the
 * partner's.
 */
#include "puzzle/PuzzleCursorController.h"

#include <algorithm>

#include "audio/PuzzleAudioController.h"
#include "audio/PuzzleAudioPlayerBase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/path/PuzzlePathController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleCursorController)

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Metronome = AudioSystem::Metronome;

// In C++ the remainder takes the sign of the dividend, so the second round lifts a negative one
// into 0 to by - 1. Mod(-9, 8) goes from -1 to 7. The divisor must be positive.
int Mod(int value, int by) { return ((value % by) + by) % by; }

// Accepts just the rates for which UpdateTickRate has an event to join; with another rate Move
// would not be called.
bool IsNoteGrid(Metronome::TickRate rate) {
    using Rate = Metronome::TickRate;
    return rate == Rate::Sub2 || rate == Rate::Sub4 || rate == Rate::Sub8 || rate == Rate::Sub16 || rate == Rate::Sub32;
}

// The unit vector from a to b; zero when they coincide.
Vector3 Toward(const Vector3& a, const Vector3& b) { return (b - a).normalized(); }

// Looking along d with the puzzle's up as up, then pitched about the playhead's own x axis.
Quaternion Pitched(const Vector3& d, float pitchDegrees) {
    // The pitch stands on the right so that it turns in the playhead's own frame. Swapped, it
    // would tip about the puzzle's x axis whichever way the path runs.
    return Quaternion::LookRotation(d, Vector3::up) * Quaternion::AngleAxis(pitchDegrees, Vector3::right);
}

}  // namespace

Zephyn::PuzzleController* PuzzleCursorController::PuzzleController() const {
    // Fetched on first need and again while the ref is empty, so callers do not depend on Init
    // having run. The result may still be null, and callers test it.
    if (!_puzzleController.get()) _puzzleController = GetComponent<Zephyn::PuzzleController>();
    return _puzzleController.get();
}

PuzzleCursorController::Tracker& PuzzleCursorController::MoveTween() {
    // Created on demand because StopAnimations, and through it Clear, can run before Init.
    if (!_moveTween) _moveTween.emplace();
    return *_moveTween;
}

PuzzleCursorController::Tracker& PuzzleCursorController::TransferTween() {
    if (!_transferTween) _transferTween.emplace();
    return *_transferTween;
}

AudioSystem::PuzzleAudioPlayerBase* PuzzleCursorController::NotePlayer() const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    // A missing puzzle, audio controller or player gives null, which callers take as being unable
    // to play.
    const AudioSystem::PuzzleAudioController* audio = puzzle ? puzzle->PuzzleAudioController() : nullptr;
    return audio ? audio->audioPlayer.get() : nullptr;
}

float PuzzleCursorController::TickLength() const {
    const Metronome* clock = Metronome::Instance();
    // Without a clock the length is 0, so a tween started then has no duration.
    return clock ? float(clock->GetLength(_tickRate)) : 0.0f;
}

void PuzzleCursorController::Place(const Vector3& position, const Quaternion& rotation) {
    Engine::GameObject* shown = cursorObject.get();
    if (!shown) return;
    // Scale is left alone here; callers that may find the playhead shrunk by a teleport reset it
    // themselves.
    shown->transform()->SetLocalPosition(position);
    shown->transform()->SetLocalRotation(rotation);
}

void PuzzleCursorController::Show(bool state) {
    if (Engine::GameObject* shown = cursorObject.get()) shown->SetActive(state);
}

// ---- set-up, start and stop -------------------------------------------------------------------

void PuzzleCursorController::Init(Zephyn::PuzzleController* puzzleController) {
    // Replaces a tracker from an earlier Init instead of reusing it.
    _moveTween.emplace();
    _puzzleController = puzzleController;
    Show(false);
    _isPlaying = false;
}

void PuzzleCursorController::FetchPathPoints() {
    // Emptied before the null tests, so a puzzle without a path leaves no stale points behind and
    // Move stops at the empty list.
    _pathPoints.clear();
    Zephyn::PuzzleController* puzzle = PuzzleController();
    Zephyn::PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    if (!path) return;
    // Null points are dropped here, which lets the code that reads the copy dereference each
    // entry. For a closed loop A B C D A the copy ends as A B C D, and the modulo in Move leads
    // from index 3 back to 0 without spending two ticks on A.
    for (const auto& point : path->GetPathPoints())
        if (point) _pathPoints.push_back(point);
    // A closed loop repeats its start as its last point; a path that leaves through a connection
    // keeps that point to glide onto.
    if (!_pathPoints.empty() && !_pathPoints.back()->isPuzzleConnection) _pathPoints.pop_back();
}

void PuzzleCursorController::SetIsPlaying(bool state) {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    // A repeated request is ignored, so a second start does not restart the wait. The completion
    // test applies to stops as well; Clear stops without it.
    if (!puzzle || !puzzle->IsCompleted() || state == _isPlaying) return;
    // Turns true while the bar position is still awaited; IsWaiting tells waiting from stepping.
    _isPlaying = state;
    FetchPathPoints();
    const Zephyn::PuzzlePathController* path = puzzle->PuzzlePathController();
    if (state && !_pathPoints.empty() && path && path->hasLoopPoint) {
        // At rest on the first point: a stop inside a teleport may have left it shrunk or tipped.
        Place(_pathPoints.front()->GetPositionV2(), Quaternion::identity);
        if (Engine::GameObject* shown = cursorObject.get()) shown->transform()->SetLocalScale(Vector3::one);
        // Left set, this flag would make the first ordinary step begin half a unit too far along.
        _teleporting = false;
        Show(true);
        WaitAndStart();
        return;
    }
    LeaveTickEvents();
    // A hand-over glide left running would start the partner after the music stopped.
    StopAnimations();
    Show(false);
}

void PuzzleCursorController::SetIsRendering(bool state) { Show(state); }

void PuzzleCursorController::LeaveTickEvents() {
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    // Taken off all five events, not just the one for _tickRate: WaitAndStart has already
    // overwritten that field with the player's current rate when it calls this, so the old event
    // can no longer be told from it.
    for (Engine::Event<>* tick : {&clock->OnTick2, &clock->OnTick4, &clock->OnTick8, &clock->OnTick16, &clock->OnTick32})
        tick->Remove(this, &PuzzleCursorController::Move);
    clock->OnTick4.Remove(this, &PuzzleCursorController::CountSteps4);
    clock->OnTick8.Remove(this, &PuzzleCursorController::CountSteps8);
    clock->OnTick16.Remove(this, &PuzzleCursorController::CountSteps16);
    clock->OnTick32.Remove(this, &PuzzleCursorController::CountSteps32);
    _waiting = false;
}

void PuzzleCursorController::StopAnimations() {
    // Raising the number silences the callbacks of a running tween at once, even if the tween
    // itself stops later. Dropping _moveFinish keeps the next step from applying an end that
    // belongs to the stopped movement, and clearing _transferPending turns a late FinishTransfer
    // into a no-op.
    ++_moveGeneration;
    _moveFinish = nullptr;
    _transferPending = false;
    _transferConnection = nullptr;
    if (_transferTween) _transferTween->Stop();
    MoveTween().Stop();
}

void PuzzleCursorController::Clear() {
    // Works whether or not the puzzle is completed, unlike a stop through SetIsPlaying.
    StopAnimations();
    _isPlaying = false;
    _currentPointIndex = 0;
    _prevPointIndex = 0;
    LeaveTickEvents();
}

void PuzzleCursorController::Restart() {
    // Only rewinds: tick handlers, tweens and _isPlaying stay as they are. A playhead that is
    // joined and playing goes on from the first point at its next tick, even if it had been paused
    // by a hand-over.
    FetchPathPoints();
    _isPaused = false;
    _currentPointIndex = 0;
    _prevPointIndex = 0;
}

// The clock's events are joined with a plain pointer to this object, so they must be left before
// it goes. Tweens need no such step, as their callbacks go through a Ref.
void PuzzleCursorController::OnDestroy() { LeaveTickEvents(); }

// ---- the start wait ---------------------------------------------------------------------------

void PuzzleCursorController::WaitAndStart() {
    const AudioSystem::PuzzleAudioPlayerBase* player = NotePlayer();
    Metronome* clock = Metronome::Instance();
    if (!player || !clock) return;
    // Read before the switch, since the rate decides which event to wait on and the player's rate
    // may differ from that of the last run.
    _tickRate = player->playbackRate;
    // A rerun of the wait must not leave a second handler behind.
    LeaveTickEvents();
    _waiting = true;
    switch (_tickRate) {
        case TickRate::Sub4: clock->OnTick4.Add(this, &PuzzleCursorController::CountSteps4); break;
        case TickRate::Sub8: clock->OnTick8.Add(this, &PuzzleCursorController::CountSteps8); break;
        case TickRate::Sub16: clock->OnTick16.Add(this, &PuzzleCursorController::CountSteps16); break;
        case TickRate::Sub32: clock->OnTick32.Add(this, &PuzzleCursorController::CountSteps32); break;
        // The half-note grid has no start place in the bar: such a loop starts only by a hand-over.
        default: break;
    }
}

void PuzzleCursorController::CountSteps4() {
    const Metronome* clock = Metronome::Instance();
    // This grid uses a fixed place; startOffset has no effect here. As in the other handlers, a
    // match only ends the wait, and the first step follows one tick later.
    if (clock && clock->sub4 == 2) BeginPlaying();
}

void PuzzleCursorController::CountSteps8() {
    const Metronome* clock = Metronome::Instance();
    // With startOffset 0 the wait ends at 7, so the first step falls on 0. An offset of 3 gives
    // Mod(10, 8) = 2, and -1 gives 6.
    if (clock && clock->sub8 == Mod(startOffset + 7, 8)) BeginPlaying();
}

void PuzzleCursorController::CountSteps16() {
    const Metronome* clock = Metronome::Instance();
    // Offset 0 ends the wait at 14; offset 5 gives Mod(19, 16) = 3.
    if (clock && clock->Sub16 == Mod(startOffset + 14, 16)) BeginPlaying();
}

void PuzzleCursorController::CountSteps32() {
    const Metronome* clock = Metronome::Instance();
    // Fixed like the quarter grid, without startOffset.
    if (clock && clock->Sub32 == 30) BeginPlaying();
}

void PuzzleCursorController::BeginPlaying() {
    // Copied again because WaitAndStart can be called on its own, without the copy that
    // SetIsPlaying makes.
    FetchPathPoints();
    _isPaused = false;
    // With both indices at 0 the first Move treats point 0 as the cell being left, so that cell is
    // touched first while the playhead travels to point 1.
    _currentPointIndex = 0;
    _prevPointIndex = 0;
    // Leaves the wait handler; Move, joined during this tick's event, first runs at the next tick.
    LeaveTickEvents();
    UpdateTickRate();
    _isPlaying = true;
    Show(true);
}

void PuzzleCursorController::UpdateTickRate() {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    const AudioSystem::PuzzleAudioController* audio = puzzle ? puzzle->PuzzleAudioController() : nullptr;
    const AudioSystem::PuzzleAudioPlayerBase* player = audio ? audio->audioPlayer.get() : nullptr;
    // Returns before any event is left, so a Move joined earlier stays where it was and _tickRate
    // keeps its value.
    if (!player) {
        Engine::Debug::LogWarning("no AudioPlayer in: " + (audio ? audio->gameObject()->name() : std::string("null")), this);
        return;
    }
    _tickRate = player->playbackRate;
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    // StartFromPosition can call this on a playhead that is still joined from before its own
    // hand-over. Joined twice, Move would advance two points per tick. All five events are cleared
    // because _tickRate already holds the new rate.
    for (Engine::Event<>* tick : {&clock->OnTick2, &clock->OnTick4, &clock->OnTick8, &clock->OnTick16, &clock->OnTick32})
        tick->Remove(this, &PuzzleCursorController::Move);
    switch (_tickRate) {
        case TickRate::Sub2: clock->OnTick2.Add(this, &PuzzleCursorController::Move); break;
        case TickRate::Sub4: clock->OnTick4.Add(this, &PuzzleCursorController::Move); break;
        case TickRate::Sub8: clock->OnTick8.Add(this, &PuzzleCursorController::Move); break;
        case TickRate::Sub16: clock->OnTick16.Add(this, &PuzzleCursorController::Move); break;
        case TickRate::Sub32: clock->OnTick32.Add(this, &PuzzleCursorController::Move); break;
        default: Engine::Debug::LogWarning("no playback rate set for: " + player->name(), this); break;
    }
}

// ---- stepping ---------------------------------------------------------------------------------

void PuzzleCursorController::StartMoveTween(float duration, std::function<void(float)> update,
                                            std::function<void()> done) {
    // Suppose this yields 7. The next step's FinishMoveTween makes it 8, so callbacks that
    // captured 7 no longer match and cannot move the playhead.
    const int generation = ++_moveGeneration;
    // Keeps the end of the movement callable without the scheduler, for a next tick that arrives
    // before the tween is done.
    _moveFinish = [update, done] {
        update(1.0f);
        if (done) done();
    };
    // The tween can outlast this object, so it holds a Ref and tests it on each call.
    Engine::Ref<PuzzleCursorController> self(this);
    MoveTween().Tween(
        duration,
        [self, generation, update](float t) {
            if (PuzzleCursorController* me = self.get(); me && me->_moveGeneration == generation) update(t);
        },
        [self, generation, done] {
            PuzzleCursorController* me = self.get();
            if (!me || me->_moveGeneration != generation) return;
            // The tween reached its end by itself; cleared so that the next step does not apply
            // the same end again.
            me->_moveFinish = nullptr;
            if (done) done();
        });
}

void PuzzleCursorController::FinishMoveTween() {
    // The scheduler takes a stop request only at the tween's next step, after this step has set
    // the playhead up; so the end is applied here and the late tween is made stale.
    if (auto finish = std::move(_moveFinish)) {
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        _moveFinish = nullptr;
        finish();
        MoveTween().Stop();
    }
    // Raised even when there was no end to apply, because the glide onto a connection also checks
    // this number in its position updates.
    ++_moveGeneration;
}

void PuzzleCursorController::Move() {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    // A playhead that has handed over stays joined to its tick event, and _isPaused is what keeps
    // it still until play comes back.
    if (!puzzle || !puzzle->IsCompleted() || !_isPlaying || _isPaused) return;
    // A glide onto a connection that the scheduler has not finished yet ends now, so this tick
    // belongs to the partner rather than stepping past the connection.
    if (_transferPending) {
        FinishTransfer();
        // Paused means the partner took over. Otherwise the step goes on along this puzzle's own
        // loop, starting from the connection point.
        if (_isPaused) return;
    }
    FinishMoveTween();
    // Must follow FinishMoveTween, since the end applied there may be the hiding that closes a
    // teleport entry.
    Show(true);
    if (_pathPoints.empty()) return;
    const int count = int(_pathPoints.size());
    // The copy may have been renewed with fewer points since the last step: an index of 5 on 4
    // points becomes 3.
    _prevPointIndex = std::clamp(_prevPointIndex, 0, count - 1);
    _currentPointIndex = (_currentPointIndex + 1) % count;

    const PathRecords::PathPoint& left = *_pathPoints[size_t(_prevPointIndex)];
    const PathRecords::PathPoint& entered = *_pathPoints[size_t(_currentPointIndex)];
    Vector3 start = left.GetPositionV2();
    Vector3 end = entered.GetPositionV2();

    const Zephyn::PuzzleGrid* grid = puzzle->PuzzleGrid();
    GridCube* cell = grid ? grid->GetGridBlock(left.GetPosition()) : nullptr;
    if (!cell) {
        Engine::Debug::Log("cant find block at " + left.GetPosition().ToString(), this);
        return;
    }
    // The touch carries the direction of leaving as a unit vector: from (2, 3) to (2, 5) the step
    // is (0, 2) and the touch (0, 1). Two points on one cell give a zero vector instead of
    // normalizing a zero length.
    const Engine::Vector2Int step = entered.GetPosition() - left.GetPosition();
    const Engine::Vector2 touch = step == Engine::Vector2Int(0, 0) ? Engine::Vector2()
                                                                   : Engine::Vector2(float(step.x), float(step.y)).normalized();
    cell->CursorTouch(touch);

    Vector3 d = Toward(start, end);
    const float length = TickLength();
    Engine::GameObject* shown = cursorObject.get();
    Engine::Transform* pose = shown ? shown->transform() : nullptr;
    const Zephyn::PuzzlePathController* path = puzzle->PuzzlePathController();
    Engine::Ref<PuzzleCursorController> self(this);

    // A smaller index means the walk has wrapped, as from 3 to 0 on four points. If the path is
    // not complete there is no way to glide back along, so the playhead jumps. This test comes
    // first and so outranks the kind of point entered.
    if (_currentPointIndex < _prevPointIndex && !(path && path->IsComplete())) {
        if (pose) pose->SetLocalPosition(end);
    } else if (entered.isTeleportIn) {
        if (debugThis) Engine::Debug::Log("teleport in", this);
        if (pose) pose->SetLocalPosition(start);
        // Takes 0.9 of the tick so that the shrinking and the hiding normally finish before the
        // next step.
        StartMoveTween(
            0.9f * length,
            [self, start, d](float t) {
                PuzzleCursorController* me = self.get();
                Engine::GameObject* o = me ? me->cursorObject.get() : nullptr;
                if (!o) return;
                // The advance is over after a sixth of the tween: at t = 0.1 it is 0.35 * 0.6 =
                // 0.21, and from t = 1/6 it holds at 0.35 while shrinking and tipping go on. At t
                // = 0.5 width and depth are halved and the pitch is 45 degrees.
                o->transform()->SetLocalPosition(start + d * (0.35f * std::min(1.0f, 6.0f * t)));
                o->transform()->SetLocalScale(Vector3(1.0f - t, 1.0f, 1.0f - t));
                o->transform()->SetLocalRotation(Pitched(d, 90.0f * t));
            },
            [self] {
                if (PuzzleCursorController* me = self.get()) me->Show(false);
            });
    } else if (entered.isTeleportOut) {
        if (debugThis) Engine::Debug::Log("teleport out", this);
        // The line from entry to exit says nothing about the way out, so the direction is taken
        // from the exit to the point after it, wrapping if the exit is the last point.
        start = entered.GetPositionV2();
        end = _pathPoints[size_t((_currentPointIndex + 1) % count)]->GetPositionV2();
        d = Toward(start, end);
        Place(start + d * 0.5f, Pitched(d, -90.0f));
        // Starts at no width, so nothing shows at the exit before the tween widens it. At t = 0.25
        // the width is 0.25 and the pitch -67.5 degrees.
        if (pose) pose->SetLocalScale(Vector3(0.0f, 1.0f, 0.0f));
        Show(true);
        _teleporting = true;
        StartMoveTween(length, [self, d](float t) {
            PuzzleCursorController* me = self.get();
            Engine::GameObject* o = me ? me->cursorObject.get() : nullptr;
            if (!o) return;
            o->transform()->SetLocalScale(Vector3(t, 1.0f, t));
            o->transform()->SetLocalRotation(Pitched(d, -90.0f + 90.0f * t));
        });
    } else if (entered.isPuzzleConnection) {
        GridCube* target = grid->GetGridBlock(entered.GetPosition());
        _transferConnection = target ? target->PuzzleConnection() : nullptr;
        // Kept apart from the connection ref, which may be null when no cell or connection is
        // found; the glide must still be finished in that case.
        _transferPending = true;
        TransferTween().Stop();
        // Borrows the number set by FinishMoveTween without raising it. The next step or stop
        // therefore silences the position updates, while the end of the glide is guarded by
        // _transferPending.
        const int generation = _moveGeneration;
        TransferTween().Tween(
            length,
            [self, start, end, generation](float t) {
                PuzzleCursorController* me = self.get();
                Engine::GameObject* o = me ? me->cursorObject.get() : nullptr;
                if (o && me->_moveGeneration == generation) o->transform()->SetLocalPosition(start + (end - start) * t);
            },
            [self] {
                if (PuzzleCursorController* me = self.get()) me->FinishTransfer();
            });
    } else {
        // After an exit the playhead already stands half a unit towards this point. With the exit
        // at 4 and the next point at 5 it glides from 4.5 to 5 instead of jumping back to 4.
        if (_teleporting) {
            start = start + d * 0.5f;
            _teleporting = false;
        }
        // Undoes a pitch left by a teleport or by the tipped start of a hand-over.
        if (pose) pose->SetLocalRotation(Quaternion::identity);
        Show(true);
        StartMoveTween(length, [self, start, end](float t) {
            PuzzleCursorController* me = self.get();
            if (Engine::GameObject* o = me ? me->cursorObject.get() : nullptr)
                o->transform()->SetLocalPosition(start + (end - start) * t);
        });
    }
    // Set on the connection branch too, which is how FinishTransfer finds the point the playhead
    // was gliding onto.
    _prevPointIndex = _currentPointIndex;
}

// ---- hand-over --------------------------------------------------------------------------------

void PuzzleCursorController::FinishTransfer() {
    // Reached from the end of the glide or from the next Move, whichever is first; the later call
    // returns here, so play is handed over only once.
    if (!_transferPending) return;
    _transferPending = false;
    if (_transferTween) _transferTween->Stop();
    // Puts the playhead on the connection point even if the glide was cut short. The clamp covers
    // a path copy that was renewed in the meantime.
    if (Engine::GameObject* o = cursorObject.get(); o && !_pathPoints.empty())
        o->transform()->SetLocalPosition(_pathPoints[size_t(std::clamp(_prevPointIndex, 0, int(_pathPoints.size()) - 1))]
                                             ->GetPositionV2());
    PuzzleBlocks::PuzzleConnection* connection = _transferConnection.get();
    _transferConnection = nullptr;
    PuzzleBlocks::PuzzleConnection* partner = connection ? connection->connectedPuzzleConnection.get() : nullptr;
    Zephyn::PuzzleController* other = connection ? connection->ConnectedPuzzleController() : nullptr;
    PuzzleCursorController* next = other ? other->PuzzleCursorController() : nullptr;
    // A partner that cannot play (not solved, no note player, or the cell not on its path) would
    // leave both playheads silent: this one goes on along its own loop instead.
    if (!partner || !next || next == this || !next->CanTakeOver(partner->GridPosition())) return;
    // Only pauses: Move stays joined and _isPlaying stays true, and a partner can give play back
    // through StartFromPosition.
    _isPaused = true;
    SetIsRendering(false);
    next->StartFromPosition(partner->GridPosition());
}

bool PuzzleCursorController::CanTakeOver(Engine::Vector2Int position) const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    const AudioSystem::PuzzleAudioPlayerBase* player = NotePlayer();
    if (!puzzle || !puzzle->IsCompleted() || !player || !IsNoteGrid(player->playbackRate)) return false;
    // Reads the path itself and not _pathPoints, so asking the question leaves this playhead's
    // copy and indices unchanged.
    Zephyn::PuzzlePathController* path = puzzle->PuzzlePathController();
    if (!path) return false;
    const auto& points = path->GetPathPoints();
    // The cell must lie on the copy FetchPathPoints will make: the closing point does not count.
    size_t usable = points.size();
    if (usable > 0 && points.back() && !points.back()->isPuzzleConnection) --usable;
    for (size_t i = 0; i < usable; ++i)
        if (points[i] && points[i]->GetPosition() == position) return true;
    return false;
}

int PuzzleCursorController::GetPositionIndex(Engine::Vector2Int position) const {
    // On a path that visits a cell more than once, the earliest visit is taken.
    for (size_t i = 0; i < _pathPoints.size(); ++i)
        if (_pathPoints[i]->GetPosition() == position) return int(i);
    return -1;
}

Quaternion PuzzleCursorController::GetRotationForDirection(Engine::Vector2Int direction) {
    // Only exact unit steps match; a longer one such as (0, 2) falls through to identity.
    if (direction == Engine::Vector2Int(0, 1)) return Quaternion::Euler(0.0f, -180.0f, 0.0f);
    if (direction == Engine::Vector2Int(0, -1)) return Quaternion::Euler(0.0f, 0.0f, 0.0f);
    if (direction == Engine::Vector2Int(-1, 0)) return Quaternion::Euler(0.0f, 90.0f, 0.0f);
    if (direction == Engine::Vector2Int(1, 0)) return Quaternion::Euler(0.0f, -90.0f, 0.0f);
    return Quaternion::identity;
}

bool PuzzleCursorController::StartFromPosition(Engine::Vector2Int position) {
    // Renewed first, since the index must refer to the copy that Move will use. On a miss the
    // pose, the tweens and the playing flags are untouched.
    FetchPathPoints();
    const int index = GetPositionIndex(position);
    if (index < 0) return false;
    // Old tweens are silenced before the new pose is set, or their updates could overwrite it.
    StopAnimations();
    Show(true);
    _isPlaying = true;
    _isPaused = false;
    _teleporting = false;
    // Both indices sit on the takeover cell, so the next Move touches it and enters the one after:
    // index 2 leads to 3.
    _currentPointIndex = _prevPointIndex = index;
    const PathRecords::PathPoint& point = *_pathPoints[size_t(index)];
    // Must come before TickLength below, which measures a tick of the rate set here.
    UpdateTickRate();
    const Quaternion r = GetRotationForDirection(point.GetDirection());
    const Quaternion tipped = r * Quaternion::AngleAxis(90.0f, Vector3::right);
    Place(point.GetPositionV2(), tipped);
    if (Engine::GameObject* o = cursorObject.get()) o->transform()->SetLocalScale(Vector3::one);
    // Play is already joined at this point, so a missing scheduler costs only the raising
    // animation and the result is still true.
    if (!Heddlow::Utilities::Ticker::Instance()) return true;
    Engine::Ref<Engine::GameObject> shown = cursorObject;
    // Raises the playhead from lying to upright within one tick. The callback holds the shown
    // object and both rotations by value, so it does not need this controller to be alive.
    Heddlow::Utilities::Ticker::Tween(TickLength(), [shown, tipped, r](float t) {
        if (Engine::GameObject* o = shown.get()) o->transform()->SetLocalRotation(Quaternion::Lerp(tipped, r, t));
    });
    return true;
}

}  // namespace Zephyn
