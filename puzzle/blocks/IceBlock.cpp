/*
 * Turns drags and stick input into slides of a block over the puzzle grid. CalculateMove scans the
 * whole slide and moves grid position and occupancy at once; DoMove then plays it leg by leg
 * through teleports, and MoveEnd bounces the block back out of a teleport or pushes a bumpy block
 * in front. The slide callbacks carry the move serial, so StopMoves cuts off a running slide. Init
 * comes first, since it records the start cell to which activation and Reset return. While the
 * block rides a push block, LateUpdate places it and input is refused.
 */
#include "puzzle/blocks/IceBlock.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/BlockSlideViews.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/UIGroupSwitch.h"
#include "world/CameraController.h"
#include "ui/UIHandler.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::IceBlock)

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Heddlow::Utilities::Easing;

namespace {
// The mover, while the slide that serial names is still its own.
template <class T>
T* Live(const Engine::Ref<T>& self, int serial) {
    T* o = self.get();
    return o && o->MoveSerial() == serial ? o : nullptr;
}

// Measured on the screen, between the pointer and the block's projected position.
constexpr float kTapRadius = 100.0f;
constexpr float kCameraDepth = -6.2f;
const Vector3 kRaised(0.0f, 0.0f, 0.0f);
const Vector3 kLowered(0.0f, -1.0f, 0.0f);

// Grid y is local z, one unit above the cells: cell (3, 2) gives (3, 1, 2).
Vector3 OnTop(Vector2Int cell) { return Vector3(float(cell.x), 1.0f, float(cell.y)); }

// Null when the current UI is of another kind, so callers have to test it.
UI::UIGroupSwitch* ControllerLayout() { return dynamic_cast<UI::UIGroupSwitch*>(UI::UIHandler::CurrentUI()); }
}  // namespace

// The points still ahead of a slide; the first two are always the running leg's start and target.
struct IceBlock::Slide {
    // Points come in pairs, one pair for each leg: A, B, C, D means slide from A to B, teleport to
    // C, slide on to D.
    std::vector<BlockSlidePoint> points;
    // (0, 0) marks a release that only brings the block back to the middle of its cell.
    Vector2Int initialMoveDirection;
};

void IceBlock::StopMoves() {
    _moveTick.StopAll();
    // A stopped tick still takes one last step; its callbacks see the new serial and do nothing.
    ++_moveSerial;
    _moving = false;
    _bouncing = false;
    // A slide stopped in the middle of a teleport would otherwise leave the block shrunk.
    transform()->SetLocalScale(Vector3::one);
}

Engine::Transform* IceBlock::ThisTransform() { return transform(); }

// The game camera; a scene without camera controller (tools, tests) falls back to the main camera.
Engine::Camera* IceBlock::GameCamera() const {
    if (Engine::Camera* camera = _camera.get()) return camera;
    if (CameraController* controller = CameraController::Instance())
        if (Engine::Camera* camera = controller->Camera()) return camera;
    return Engine::Camera::main();
}

bool IceBlock::TakesInput() const {
    // Without a puzzle the block takes input; only a completed puzzle refuses it.
    const PuzzleController* puzzle = _puzzleController.get();
    return !puzzle || !puzzle->IsCompleted();
}

void IceBlock::SetGfxLocal(const Vector3& position) {
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->transform()->SetLocalPosition(position);
}

void IceBlock::Init(PuzzleController* puzzleController) {
    // GameCamera prefers the stored camera, so without this reset a second Init would keep the old
    // one.
    _camera.Reset();
    _camera = GameCamera();
    if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Stop();
    _didMove = false;
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(false);
    _isInteractable = true;
    _puzzleController = puzzleController;
    // Rounded as the cells round their own places, so a block placed a hair off still stands on its cell.
    const Vector3 local = transform()->localPosition();
    // A local position of (2.98, 1, 4.01) gives cell (3, 4).
    gridPosition = {Engine::Mathf::RoundToInt(local.x), Engine::Mathf::RoundToInt(local.z)};
    _initialPosition = gridPosition;
    SetGfxLocal(kLowered);
    PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
    GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr;
    // The start position stays recorded even without a cell; activation and Reset look the cell up
    // again and occupy it only if it is found.
    if (!cube) {
        Engine::Debug::LogWarning("ice block start position is not in grid", this);
        return;
    }
    _touchCube = cube;
    cube->SetOccupiedBy(this);
}

void IceBlock::SetIsHoveringOutsidePuzzle(bool state, PushBlock* pushBlock) {
    _parentPushBlock = pushBlock;
    // A riding block refuses taps, drags and the stick. LateUpdate tilts it with the push block's
    // cell, so leaving the ride has to straighten it.
    _isInteractable = !state;
    if (!state) transform()->SetLocalRotation(Engine::Quaternion::identity);
}

// A riding block occupies the push block's cell rather than the one at gridPosition. Callers
// therefore run this before they clear the parent or change gridPosition; afterwards it would free
// the wrong cell.
void IceBlock::LeaveCurrentCell() {
    if (PushBlock* parent = _parentPushBlock.get()) {
        if (GridCube* cube = parent->GridCube()) cube->RemoveOccupier(this);
        return;
    }
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    if (GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr) cube->RemoveOccupier(this);
}

void IceBlock::EndRide() {
    // With the parent gone LateUpdate no longer overwrites the position, so the caller can place
    // the block on its start cell.
    _parentPushBlock.Reset();
    _isInteractable = true;
    transform()->SetLocalRotation(Engine::Quaternion::identity);
}

void IceBlock::SetIsPuzzleActive(bool state) {
    // A repeated call does nothing, so a block already in play is not sent back to its start cell.
    if (state == _isActive) return;
    Engine::Debug::Log(std::string("set active ") + (state ? "True" : "False"), this);
    _isActive = state;
    if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Stop();
    // A slide of the old activity must neither finish its picture nor act at its end.
    StopMoves();
    _tapDown = false;
    // Done in both directions, so the block never holds its old cell and the start cell together.
    // Activation takes the start cell further down, deactivation when the sinking ends.
    LeaveCurrentCell();

    PuzzleController* puzzle = _puzzleController.get();
    PuzzleControllerInputHandler* selection = puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
    const bool completed = puzzle && puzzle->IsCompleted();
    if (state) {
        if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(!completed);
        // A completed puzzle hides the block, so it takes no input there either.
        if (!completed) {
            Heddlow::InputHandler::AttachTapReceiver(this, 100);
            if (selection) selection->RegisterInteractivePuzzleObject(this, -1);
            // The flag keeps the item from being added twice and is set only when there was a
            // layout to take it.
            if (UI::UIGroupSwitch* layout = ControllerLayout(); layout && !_legendAdded) {
                layout->AddLegendItem(legendData);
                _legendAdded = true;
            }
            if (Engine::VisualEffect* sparkle = interactEffect.get()) {
                sparkle->Play();
                sparkle->SendEvent("OnPlay");
            }
        }
        // The start cell ends a ride the last activity left.
        if (_parentPushBlock.get()) EndRide();
        transform()->SetLocalPosition(OnTop(_initialPosition));
        gridPosition = _initialPosition;
        // Back on its start cell at once, not when the rise ends: a path entering the puzzle
        // through a connection slides on in this frame and must meet the block there.
        PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr;
        if (GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr) cube->SetOccupiedBy(this);
    } else {
        if (UI::UIGroupSwitch* layout = ControllerLayout()) {
            layout->RemoveLegendItem(legendData);
            _legendAdded = false;
        }
        Heddlow::InputHandler::RemoveTapReceiver(this);
        if (selection) selection->RemoveInteractivePuzzleObject(this);
        if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Stop();
    }

    // Started again within 0.5 s, the old tween would otherwise finish after the new one.
    ActivateTick().Stop();
    // The tween runs between fixed heights, so a rise begins at y = -1 even if the block had only
    // sunk halfway.
    const Vector3 from = state ? kLowered : kRaised;
    const Vector3 to = state ? kRaised : kLowered;
    Engine::Ref<IceBlock> self(this);
    ActivateTick().Tween(
        0.5f, Easing::SineEaseInOut,
        [self, from, to](float t) {
            if (IceBlock* b = self.get()) b->SetGfxLocal(Vector3::LerpUnclamped(from, to, t));
        },
        [self, state, to] {
            IceBlock* b = self.get();
            if (!b) return;
            // Runs after sinking too: an inactive block waits on its start cell and occupies it,
            // as it does after Init.
            b->gridPosition = b->_initialPosition;
            b->transform()->SetLocalPosition(OnTop(b->_initialPosition));
            PuzzleGrid* grid = b->_puzzleController.get() ? b->_puzzleController->PuzzleGrid() : nullptr;
            if (GridCube* cube = grid ? grid->GetGridBlock(b->gridPosition) : nullptr) cube->SetOccupiedBy(b);
            b->SetGfxLocal(to);
            // Switched off only now, so that the sinking can be seen.
            if (!state)
                if (Engine::GameObject* gfx = b->gfxObject.get()) gfx->SetActive(false);
        });
}

float IceBlock::TapDistance(Vector2 tapPosition, Engine::GameObject* checkObject) const {
    Engine::Camera* camera = GameCamera();
    // Infinity lets TapStart compare without null checks: with no camera the tap is out of range,
    // with no path head the block wins.
    if (!camera || !checkObject) return std::numeric_limits<float>::infinity();
    const Vector3 screen = camera->WorldToScreenPoint(checkObject->transform()->position());
    return Vector2::Distance(tapPosition, Vector2(screen.x, screen.y));
}

Vector3 IceBlock::GetWorldPosition(Vector2 input) const {
    Engine::Camera* camera = GameCamera();
    if (!camera) return Vector3();
    // Start and current pointer go through the same depth, so their world distance depends only on
    // how far the pointer moved while the camera stands still. Without a camera both are zero and
    // a drag has no length.
    return camera->ScreenToWorldPoint(Vector3(input.x, input.y, kCameraDepth));
}

Vector2Int IceBlock::GetPathDirFromDragDir(Vector2 screenSpaceDragDir) const {
    const PuzzleController* puzzle = _puzzleController.get();
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    // Without a path controller the direction is (0, 0), which CalculateMove refuses.
    return path ? path->GetPathDirFromDragDir(screenSpaceDragDir, 45.0f) : Vector2Int(0, 0);
}

void IceBlock::TapStart(Vector2 position) {
    if (!_isInteractable || _isSunken || !TakesInput()) return;
    const float a = TapDistance(position, gameObject());
    const PuzzleController* puzzle = _puzzleController.get();
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    PuzzleLineEnd* head = path ? path->lineEnd.get() : nullptr;
    const float b = head ? TapDistance(position, head->gameObject()) : std::numeric_limits<float>::infinity();
    // The path head takes the tap if it is nearer, and a tie goes to the block. Block 60 and head
    // 40 leaves the tap alone, block 60 and head 80 takes it, block 120 is out of range.
    if (a > kTapRadius || b < a) return;
    // Reached only for a tap the block accepts, so that a refused one does not cut off other
    // input.
    Heddlow::InputHandler::KillAdditionalInput();
    _tapDown = true;
    // Two start points are kept: the screen point gives the drag's direction, the world point its
    // length.
    _dragStartPosition = position;
    const Vector3 world = GetWorldPosition(position);
    _startDragWorldPosition = Vector2(world.x, world.y);
}

void IceBlock::TapUpdate(Vector2 position) {
    // During a slide the pointer is ignored, although _tapDown stays set; MoveEnd then starts a
    // new drag under the same finger.
    if (!_isInteractable || !_tapDown || _moving) return;
    const Vector2Int direction = GetPathDirFromDragDir(position - _dragStartPosition);
    const Vector3 world = GetWorldPosition(position);
    const float d = Vector2::Distance(_startDragWorldPosition, Vector2(world.x, world.y));
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    const GridCube* next = grid ? grid->GetGridBlock(gridPosition + direction) : nullptr;
    // A missing, closed or occupied neighbour only selects the other curve. With direction (0, 0)
    // the neighbour is the block's own cell, and the offset is multiplied by zero.
    const bool bad = !next || !next->isTraverseAble || next->IsOccupied();
    const float offset = (bad ? badDragEfficiencyCurve : dragEfficiencyCurve).Evaluate(d);
    // Only the picture follows the finger; gridPosition stays. In cell (3, 2) with direction (1,
    // 0) and an offset of 0.3 the block stands at (3.3, 1, 2).
    if (d > GetMinDragThreshold())
        transform()->SetLocalPosition(Vector3(float(gridPosition.x) + offset * float(direction.x), 1.0f,
                                              float(gridPosition.y) + offset * float(direction.y)));
    // Started even towards a blocked neighbour, since the scan decides how far the block gets.
    if (d > GetDragMagnitudeTarget()) CalculateMove(direction);
}

void IceBlock::TapEnd(Vector2) {
    if (!_isInteractable || !_tapDown) return;
    _tapDown = false;
    auto slide = std::make_shared<Slide>();
    // Start and target are the same cell, so DoMove glides the block from its dragged place back
    // to the middle. If a slide is already running, DoMove returns and that slide ends by itself.
    slide->points = {{gridPosition, Vector2Int(0, 0)}, {gridPosition, Vector2Int(0, 0)}};
    DoMove(slide);
}

void IceBlock::LeftStick(Vector2 direction) {
    // A stick pushed less than 0.2 counts as at rest.
    if (_moving || direction.magnitude() < 0.2f || !_isInteractable) return;
    CalculateMove(GetPathDirFromDragDir(direction));
}

void IceBlock::SetSelected(bool state) {
    Engine::VisualEffect* sparkle = interactEffect.get();
    if (!sparkle) return;
    if (state)
        sparkle->Stop();
    else if (!_didMove)
        sparkle->Play();
}

void IceBlock::CalculateMove(Vector2Int direction) {
    // Grid position and occupancy follow the scan at once, so a scan during a running slide would
    // part the block from its picture.
    if (_isSunken || direction == Vector2Int(0, 0) || _moving) return;
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    // The block leaves its cell before the scan, so that the scan does not meet the block itself.
    if (GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr) cube->RemoveOccupier(this);
    ComputeLiveBlockSlide(_puzzleController.get(), BlockSlideRule::Ice(), gridPosition, direction, _scan);
    gridPosition = _scan.end;
    _touchCube = grid ? grid->GetGridBlock(gridPosition) : nullptr;
    auto slide = std::make_shared<Slide>();
    // Only the first pointCount entries belong to this scan. They are copied because the legs use
    // up the list, while _scan is filled again by the next move.
    slide->points.assign(_scan.points.begin(), _scan.points.begin() + _scan.pointCount);
    slide->initialMoveDirection = direction;
    DoMove(slide);
    if (GridCube* cube = grid ? grid->GetGridBlock(slide->points.back().position) : nullptr) cube->SetOccupiedBy(this);
}

void IceBlock::DoMove(const std::shared_ptr<Slide>& slide) {
    // Each leg enters here with _moving false, so a callback that continues a slide has to clear
    // it first.
    if (_moving || slide->points.size() < 2) return;
    if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Stop();
    Engine::Debug::Log("MOVE ICE CUBE", this);
    if (AudioSystem::AudioEventTrigger* sound = moveEvent.get()) sound->OnPlay(gameObject());
    _moving = true;
    const Vector3 start = transform()->localPosition();
    const Vector3 target = OnTop(slide->points[1].position);
    if (Engine::Animator* animator = iceBlockAnimator.get()) animator->CrossFade("BumpyBlockMove", 0.1f);

    Engine::Ref<IceBlock> self(this);
    // Callbacks compare this value with the current serial; after StopMoves they no longer match
    // and do nothing.
    const int serial = _moveSerial;
    auto legEnd = [self, serial, slide] {
        IceBlock* b = Live(self, serial);
        if (!b) return;
        auto& points = slide->points;
        // Drops the finished leg. With A, B, C, D the list becomes C, D: the block teleports to C
        // and then slides to D. An empty list ends the slide.
        points.erase(points.begin(), points.begin() + 2);
        if (points.empty()) {
            b->MoveEnd(slide->initialMoveDirection);
            return;
        }
        const Vector3 from = b->transform()->localPosition();
        // The time grows with the points left: two take 0.1 s, four take 0.2 s. The block shrinks
        // to nothing while it sinks one unit.
        b->MoveTick().Tween(
            float(points.size()) * 0.05f,
            [self, serial, from](float t) {
                if (IceBlock* o = Live(self, serial)) {
                    o->transform()->SetLocalScale(Vector3::one * (1.0f - t));
                    o->transform()->SetLocalPosition(from - Vector3::up * t);
                }
            },
            [self, serial, slide] {
                IceBlock* o = Live(self, serial);
                if (!o) return;
                Engine::Debug::Log("did teleport", o);
                const Vector3 at = OnTop(slide->points.front().position);
                // Starts one unit below the exit cell, so the growing block rises out of it as it
                // sank into the entry.
                o->transform()->SetLocalPosition(at - Vector3::up);
                o->MoveTick().Tween(
                    0.1f,
                    [self, serial, at](float t) {
                        if (IceBlock* p = Live(self, serial)) {
                            p->transform()->SetLocalScale(Vector3::one * t);
                            p->transform()->SetLocalPosition(at - Vector3::up * (1.0f - t));
                        }
                    },
                    [self, serial, slide] {
                        if (IceBlock* p = Live(self, serial)) {
                            // Cleared right before DoMove, which would otherwise return; as both
                            // happen in the same callback, no input gets in between.
                            p->_moving = false;
                            p->DoMove(slide);
                        }
                    });
            });
    };

    auto follow = [self, serial, start, target](float t) {
        if (IceBlock* b = Live(self, serial)) b->transform()->SetLocalPosition(Vector3::LerpUnclamped(start, target, t));
    };
    const float dist = Vector3::Distance(start, target);
    // A leg without length waits 0.2 s and then ends like the others. A leg into a teleport takes
    // the shorter of two times: for 4 units at 60 frames a second, 4/60 = 0.067 s against 0.5 s.
    // The last leg takes 0.35 s for whatever distance.
    if ((target - start).sqrMagnitude() < 1e-10f)
        MoveTick().DelayedAction(0.2f, legEnd);
    else if (slide->points.size() > 2)
        MoveTick().Tween(std::min(dist * Engine::Time::deltaTime(), dist * 0.125f), follow, legEnd);
    else
        MoveTick().Tween(0.35f, Easing::SineEaseOut, follow, legEnd);
}

void IceBlock::MoveEnd(Vector2Int moveDirection) {
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr;
    // Set only if the block came to rest on a teleport cell that has a partner.
    GridCube* other = cube && cube->isTeleport && grid ? grid->GetOtherTeleport(cube) : nullptr;
    // One bounce per slide: with both sides of the pair blocked the block would bounce for ever.
    // A release without direction never bounces, since nothing could carry the block back out.
    if (other && !_bouncing && moveDirection != Vector2Int(0, 0)) {
        cube->RemoveOccupier(this);
        Engine::Ref<IceBlock> self(this);
    const int serial = _moveSerial;
        Engine::Ref<GridCube> exit(other);
        MoveTick().Tween(
            0.1f, [self, serial](float t) { if (IceBlock* b = Live(self, serial)) b->transform()->SetLocalScale(Vector3::one * (1.0f - t)); },
            [self, serial, exit, moveDirection] {
                IceBlock* b = Live(self, serial);
                GridCube* to = exit.get();
                if (!b || !to) return;
                // The block appears on the partner cell and then slides against its old direction:
                // entered with (1, 0), it leaves with (-1, 0).
                b->gridPosition = to->gridPosition;
                b->transform()->SetLocalPosition(OnTop(b->gridPosition));
                // Still moving until the scan back, so that a drag cannot start a slide in between.
                b->MoveTick().Tween(
                    0.1f, [self, serial](float t) { if (IceBlock* o = Live(self, serial)) o->transform()->SetLocalScale(Vector3::one * t); },
                    [self, serial, moveDirection] {
                        IceBlock* o = Live(self, serial);
                        if (!o) return;
                        // CalculateMove refuses while _moving is set, and _bouncing has to be set
                        // before it, because the MoveEnd of the new slide reads it.
                        o->_moving = false;
                        o->_bouncing = true;
                        o->CalculateMove(-moveDirection);
                    });
            });
        return;
    }
    // The bounce is used up, so the next slide may bounce again.
    _bouncing = false;

    // Without a direction the cell looked up would be the block's own. A bumpy block in front gets
    // the same direction and slides on by itself.
    if (moveDirection != Vector2Int(0, 0))
        if (GridCube* next = grid ? grid->GetGridBlock(gridPosition + moveDirection) : nullptr)
            if (BumpyBlock* bumpy = next->IsOccupiedByBumpy()) bumpy->Push(moveDirection);

    // A release with (0, 0) matches none of the four directions and plays no bump.
    if (Engine::Animator* animator = iceBlockAnimator.get()) {
        if (moveDirection == Vector2Int(1, 0)) animator->CrossFade("IceBump_UR", 0.1f);
        if (moveDirection == Vector2Int(0, -1)) animator->CrossFade("IceBlock_DR", 0.1f);
        if (moveDirection == Vector2Int(-1, 0)) animator->CrossFade("IceBump_DL", 0.1f);
        if (moveDirection == Vector2Int(0, 1)) animator->CrossFade("IceBump_UL", 0.1f);
    }
    _didMove = true;
    if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Stop();
    _moving = false;

    // With the finger still down the drag starts afresh from the present pointer. Measured from
    // the old start, it would still be past the target and set off another slide at the next
    // TapUpdate.
    if (_tapDown) {
        const Vector3 pointer = XPlatInput::MousePosition();
        const Vector2 screen(pointer.x, pointer.y);
        const Vector3 world = GetWorldPosition(screen);
        _startDragWorldPosition = Vector2(world.x, world.y);
        _dragStartPosition = screen;
    }
}

void IceBlock::SetSunken(bool state, bool animate) {
    // Set before the picture is looked up, so a block without one also refuses taps and moves
    // while sunk. A drag in progress ends.
    _isSunken = state;
    const Vector3 target = state ? kLowered : kRaised;
    if (state) _tapDown = false;
    Engine::GameObject* gfx = gfxObject.get();
    if (!gfx) return;
    AudioSystem::Metronome* metronome = AudioSystem::Metronome::Instance();
    if (!animate || !metronome) {
        gfx->transform()->SetLocalPosition(target);
        return;
    }
    TraversableAnimationTick().Stop();
    // Starts from the present height, so a change of mind halfway goes on from y = -0.5 without a
    // jump.
    const Vector3 from = gfx->transform()->localPosition();
    Engine::Ref<IceBlock> self(this);
    TraversableAnimationTick().Tween(float(metronome->GetLength(AudioSystem::Metronome::TickRate::Sub8)),
                                     Easing::SineEaseInOut, [self, from, target](float t) {
                                         if (IceBlock* b = self.get()) b->SetGfxLocal(Vector3::LerpUnclamped(from, target, t));
                                     });
}

void IceBlock::Reset() {
    Engine::Debug::Log("reset", this);
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(true);
    // Comes before the block is placed, so that no callback of the old slide moves it away again.
    StopMoves();
    if (Engine::VisualEffect* sparkle = interactEffect.get()) sparkle->Play();
    transform()->SetLocalRotation(Engine::Quaternion::identity);
    transform()->SetLocalPosition(OnTop(_initialPosition));
    // Still needs the old gridPosition and the push block, which are both replaced only below.
    LeaveCurrentCell();
    gridPosition = _initialPosition;
    PuzzleGrid* grid = _puzzleController.get() ? _puzzleController->PuzzleGrid() : nullptr;
    if (GridCube* cube = grid ? grid->GetGridBlock(gridPosition) : nullptr) {
        _touchCube = cube;
        cube->SetOccupiedBy(this);
    } else {
        Engine::Debug::LogWarning("ice block start position is on in grid", this);
    }
    _isInteractable = true;
    _parentPushBlock.Reset();
    SetSunken(false, false);
}

void IceBlock::LateUpdate() {
    PushBlock* parent = _parentPushBlock.get();
    if (!parent) return;
    GridCube* cube = parent->GridCube();
    Engine::GameObject* gfx = cube ? cube->gfxObject.get() : nullptr;
    if (!gfx) return;
    transform()->SetRotation(gfx->transform()->rotation());
    // One unit along the cell's own up direction, so the block stays on top when the cell tilts. A
    // push block at (5, 0, 2) with up (0, 1, 0) puts it at (5, 1, 2).
    transform()->SetPosition(parent->transform()->position() + gfx->transform()->up());
}

void IceBlock::OnDestroy() {
    // The input handler was given this object as a receiver, so it has to let go before the object
    // is gone.
    Heddlow::InputHandler::RemoveTapReceiver(this);
    if (_moveTick.made()) StopMoves();
}

}  // namespace Zephyn::PuzzleBlocks
