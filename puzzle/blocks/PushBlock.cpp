/*
 * Lets the player push a row of the grid from outside its edge. Init or Reverse fixes the row and
 * direction, and Update keeps the enabled block hovering at its rest position until a tap or the
 * stick calls Push. Push either nudges forward and springs back, or slides the block up to the
 * grid, shifts the row through PuzzleGrid and gives up the cube's push role. _pushing keeps hover
 * and push from moving the block at the same time and must be cleared before another push can
 * start. Animation callbacks hold a Ref and check it, since the block may be gone when they run.
 */
#include "puzzle/blocks/PushBlock.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushGripBox.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"
#include "world/VisualsManager.h"
#include "world/CameraController.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/TutorialHandler.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PushBlock)

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
// Null when the cube, its puzzle or the input handler is absent; callers then skip the
// registration.
PuzzleControllerInputHandler* Selection(const Zephyn::GridCube* cube) {
    PuzzleController* puzzle = cube ? cube->PuzzleController() : nullptr;
    return puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
}

// The game camera; a scene without camera controller (tools, tests) falls back to the main camera.
Engine::Camera* GameCamera() {
    if (CameraController* controller = CameraController::Instance())
        if (Engine::Camera* camera = controller->Camera()) return camera;
    return Engine::Camera::main();
}

// Null when the current UI is of another kind, in which case the callers leave the legend alone.
UI::UIGroupSwitch* ControllerLayout() { return dynamic_cast<UI::UIGroupSwitch*>(UI::UIHandler::CurrentUI()); }
}  // namespace

// Looks the cube up again whenever the cached reference is empty, so it also works before Init.
Zephyn::GridCube* PushBlock::GridCube() const {
    if (!_gridCube.get()) _gridCube = GetComponent<Zephyn::GridCube>();
    return _gridCube.get();
}

PushBlock::Tracker& PushBlock::AnimateInTick() {
    if (!_animateInTick) _animateInTick.emplace();
    return *_animateInTick;
}

Engine::Transform* PushBlock::ThisTransform() { return transform(); }

PushBlock::Tracker& PushBlock::PushTick() {
    if (!_pushTick) _pushTick.emplace("PushBlock push");
    return *_pushTick;
}

// The number of stops is fixed before the loop, so it does not grow with ticks queued meanwhile. A
// blocked push clears _pushing at once, so its nudge is not touched here.
void PushBlock::FinishPush() {
    if (!_pushing || !_pushTick) return;
    for (int i = _pushTick->queuedTicks(); i > 0; --i) _pushTick->Stop(true);
}

void PushBlock::Init(Zephyn::GridCube* gridCube, PuzzleGrid* puzzleGrid, int) {
    if (gridCube)
        if (PushGripBox* grip = gridCube->pushGripBox.get()) grip->Show();
    _gridCube = gridCube;
    _puzzleGrid = puzzleGrid;
    // Shifts the phase of the bobbing in Update, so that neighbouring blocks need not move in
    // step.
    _timeOffset = float(Engine::Random::Range(0, 10));
    if (!gridCube || !puzzleGrid) return;
    // A later test overrides an earlier one, so a cube outside a corner takes the x rule.
    const Engine::Vector2Int p = gridCube->gridPosition;
    const Engine::Vector2Int lo = puzzleGrid->sizeMin();
    const Engine::Vector2Int hi = puzzleGrid->sizeMax();
    // With bounds (0, 0) to (4, 4), a cube at (2, -1) gets direction (0, 1) and row 2, while one
    // at (-1, -1) ends with direction (1, 0) and row -1. A cube within the bounds keeps its
    // previous row and direction.
    if (p.y < lo.y) _pushDirection = {0, 1}, _row = p.x;
    if (p.y > hi.y) _pushDirection = {0, -1}, _row = p.x;
    if (p.x < lo.x) _pushDirection = {1, 0}, _row = p.y;
    if (p.x > hi.x) _pushDirection = {-1, 0}, _row = p.y;
}

// Takes row and direction from the caller instead of deriving them from the cube's position; the
// cube reference and the bobbing phase stay as they were.
void PushBlock::Reverse(int thisRow, Engine::Vector2Int direction, PuzzleGrid* puzzleGrid) {
    _puzzleGrid = puzzleGrid;
    _row = thisRow;
    _pushDirection = direction;
}

// A running push is dealt with first, while the block still has its old enabled state. Disabling
// goes through Remove on each call, whereas the enabling steps run only on a change from disabled
// to enabled.
void PushBlock::SetEnabled(bool state) {
    FinishPush();
    const bool wasEnabled = _isEnabled;
    _isEnabled = state;
    if (!state) {
        Remove();
        return;
    }
    // A repeated activation would add a second star effect that nothing stops.
    if (wasEnabled) return;
    _pushing = false;
    Heddlow::InputHandler::AttachTapReceiver(this, 10);
    if (Engine::VisualEffect* source = VisualsManager::Instance()->interactionParticleTemplate.get()) {
        Engine::VisualEffect* stars = Engine::Instantiate(source, transform());
        stars->transform()->SetLocalPosition(Engine::Vector3());
        stars->transform()->SetLocalScale(Engine::Vector3(1.2f, 1.2f, 1.2f));
        _interactStars = stars;
    }
    SetNeedsAttention(!isSelected);
}

// Once Push has set _didTryToPush, asking for attention stops the stars instead of playing them.
// Without stars, as after Remove, this does nothing.
void PushBlock::SetNeedsAttention(bool state) {
    Engine::VisualEffect* stars = _interactStars.get();
    if (!stars) return;
    if (state && !_didTryToPush)
        stars->Play();
    else
        stars->Stop();
}

// Waits 0.5 to 1.5 s at scale zero, then grows for 1.175 s. _isAnimating holds Update back from
// forcing the scale to one meanwhile.
void PushBlock::AnimateIn() {
    _isAnimating = true;
    transform()->SetLocalScale(Engine::Vector3());
    AnimateInTick().Stop();
    Engine::Ref<PushBlock> self(this);
    AnimateInTick().DelayedAction(Engine::Random::Range(0.5f, 1.5f), [self] {
        PushBlock* block = self.get();
        if (!block) return;
        block->AnimateInTick().Tween(
            1.175f, Easing::ElasticEaseOut,
            [self](float t) {
                if (PushBlock* b = self.get()) b->transform()->SetLocalScale(Engine::Vector3(t, t, t));
            },
            [self] {
                PushBlock* b = self.get();
                if (!b) return;
                // The elastic easing swings past 1 on its way, so the exact scale is set at the
                // end.
                b->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
                b->_isAnimatedIn = true;
                b->_isAnimating = false;
            });
        // Runs on the shared Ticker and not on the block's tracker, so stopping AnimateInTick does
        // not cancel the look-at.
        Ticker::DelayedAction(0.25f, [self] {
            if (PushBlock* b = self.get())
                if (Zephyn::GridCube* cube = b->GridCube()) cube->SetLookAt(true);
        });
    });
}

// The shrink starts from full scale whatever the current one is: t = 0.25 gives 0.75. The scale
// returns to one only as the object is deactivated, so a later activation does not find it at
// zero.
void PushBlock::AnimateOut() {
    _isAnimating = true;
    AnimateInTick().Stop();
    Engine::Ref<PushBlock> self(this);
    AnimateInTick().Tween(
        0.75f, Easing::ExpoEaseInOut,
        [self](float t) {
            const float s = 1.0f - t;
            if (PushBlock* b = self.get()) b->transform()->SetLocalScale(Engine::Vector3(s, s, s));
        },
        [self] {
            PushBlock* b = self.get();
            if (!b) return;
            b->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
            b->gameObject()->SetActive(false);
            b->_isAnimatedIn = false;
            b->_isAnimating = false;
        });
}

void PushBlock::Remove() {
    Heddlow::InputHandler::RemoveTapReceiver(this);
    // An effect on the block's own object is destroyed as a component only, since destroying its
    // object would take the block with it. Effects on children go with their whole object,
    // inactive ones included.
    for (Engine::VisualEffect* effect : gameObject()->GetComponentsInChildren<Engine::VisualEffect>(true))
        Destroy(effect->gameObject() == gameObject() ? static_cast<Engine::Object*>(effect) : effect->gameObject());
    _interactStars.Reset();
}

// The index handed out here also addresses the legend item and is passed on to the grid by Push.
// Without an input handler _index keeps its old value.
void PushBlock::RegisterInteractionIndex() {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube()))
        _index = selection->RegisterInteractivePuzzleObject(this, -1);
    if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->AddControllerPushLegendItem(_index);
}

// The legend item is found by _index, so the index must still be the one the item was added under.
void PushBlock::UnRegisterInteractionIndex() {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube())) selection->RemoveInteractivePuzzleObject(this);
    if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->RemoveControllerPushLegendItem(_index);
}

void PushBlock::UpdateInteractionIndex(int index) {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube())) selection->UpdateInteractiveElement(this, index);
    _index = index;
}

void PushBlock::SetSelected(bool state) {
    if (state)
        if (Zephyn::GridCube* cube = GridCube())
            if (AudioSystem::AudioEventTrigger* sound = cube->audioSelectCube.get()) sound->OnPlay(gameObject());
    isSelected = state;
    SetNeedsAttention(!state);
}

// Compares in screen pixels, so the reach stays the same at any camera distance; exactly 100 still
// counts. A tap beyond that returns before KillAdditionalInput and stays available to other
// receivers.
void PushBlock::TapStart(Engine::Vector2 position) {
    if (!_isEnabled) return;
    Engine::Camera* camera = GameCamera();
    if (!camera) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(transform()->position());
    if (Engine::Vector2::Distance(position, Engine::Vector2(screen.x, screen.y)) > 100.0f) return;
    Heddlow::InputHandler::KillAdditionalInput();
    Push();
}

void PushBlock::TapEnd(Engine::Vector2) {}
void PushBlock::TapUpdate(Engine::Vector2) {}

// The dot product accepts any stick direction less than 90 degrees off the push direction: for (1,
// 0), a stick at (0.3, -0.9) pushes and one at (0, 1) does not. Push ignores repeated calls while
// a slide is running.
void PushBlock::LeftStick(Engine::Vector2 direction) {
    if (_isEnabled && direction.x * float(_pushDirection.x) + direction.y * float(_pushDirection.y) > 0.0f) Push();
}

// Two units outside the bound the block pushes away from, with grid y laid on local z. One
// component of the direction is zero, so the sum gives its sign: for bounds 0 to 4 and row 3,
// direction (1, 0) rests at (-2, 0, 3) and (-1, 0) at (6, 0, 3).
Engine::Vector3 PushBlock::GetRestPosition() const {
    const Engine::Vector2Int lo = _puzzleGrid.get() ? _puzzleGrid->sizeMin() : Engine::Vector2Int();
    const Engine::Vector2Int hi = _puzzleGrid.get() ? _puzzleGrid->sizeMax() : Engine::Vector2Int();
    const Engine::Vector2Int d = _pushDirection;
    const bool towardLow = d.x + d.y <= 0;
    if (std::abs(d.y) < std::abs(d.x)) return {float(towardLow ? hi.x + 2 : lo.x - 2), 0.0f, float(_row)};
    return {float(_row), 0.0f, float(towardLow ? hi.y + 2 : lo.y - 2)};
}

void PushBlock::Update() {
    if (!_isAnimating && _isAnimatedIn) transform()->SetLocalScale(Engine::Vector3::one);
    if (!_isEnabled || _pushing) return;
    // Closes a share of the remaining distance per frame, about 8 % at 60 frames per second. The
    // clamp stops a frame longer than 0.2 s from overshooting.
    const float t = Engine::Mathf::Clamp01(5.0f * Engine::Time::deltaTime());
    const Engine::Vector3 here = transform()->localPosition();
    const Engine::Vector3 rest = GetRestPosition();
    const float time = Engine::Time::time();
    // Adding 1 to the sine keeps the height between 0 and 0.3, so the block does not dip below the
    // cell layer.
    transform()->SetLocalPosition(Engine::Vector3(here.x + (rest.x - here.x) * t, (std::sin(3.0f * time + _timeOffset) + 1.0f) * 0.15f,
                                                  here.z + (rest.z - here.z) * t));
    if (Zephyn::GridCube* cube = GridCube())
        if (Engine::GameObject* gfx = cube->gfxObject.get())
            gfx->transform()->SetLocalRotation(Engine::Quaternion::AngleAxis(
                std::sin(time) * 45.0f, Engine::Vector3(float(_pushDirection.x), 0.0f, float(_pushDirection.y))));
}

// True if anything in the row, cube or not, stands on the path head's cell.
bool PushBlock::PushingPlayHead(const std::vector<GridObjectBase*>& rowBlocks) const {
    const Zephyn::GridCube* cube = GridCube();
    const PuzzleController* puzzle = cube ? cube->PuzzleController() : nullptr;
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    if (!path) return false;
    const Engine::Vector2Int head = path->CurrentGridPosition();
    for (const GridObjectBase* o : rowBlocks)
        if (o && o->gridPosition == head) return true;
    return false;
}

// Only a teleport cube with a path point on its cell blocks the row; ordinary cubes under the path
// do not. Without a path nothing blocks.
bool PushBlock::PushingBlocked(const std::vector<GridObjectBase*>& rowBlocks) const {
    const Zephyn::GridCube* own = GridCube();
    const PuzzleController* puzzle = own ? own->PuzzleController() : nullptr;
    PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    for (GridObjectBase* o : rowBlocks) {
        auto* cube = dynamic_cast<Zephyn::GridCube*>(o);
        if (!cube) continue;
        Engine::Debug::Log("pushing " + cube->gameObject()->name(), cube);
        if (!cube->isTeleport || !path) continue;
        for (const auto& point : path->GetPathPoints())
            if (point && point->GetPosition() == cube->gridPosition) return true;
    }
    return false;
}

void PushBlock::Push() {
    if (!_isEnabled || _pushing) return;
    Zephyn::GridCube* cube = GridCube();
    PuzzleGrid* grid = _puzzleGrid.get();
    if (!cube || !grid) return;
    if (PushGripBox* grip = cube->pushGripBox.get()) grip->Hide();
    _didTryToPush = true;
    Engine::Haptics::SoftImpact();
    // Set before the start position is read, so Update no longer moves the block under the tween.
    _pushing = true;
    AnimateInTick().Stop(true);

    const std::vector<GridObjectBase*> rowBlocks = grid->GetBlockRow(_row, _pushDirection);
    const Engine::Vector3 start = transform()->localPosition();
    const Engine::Vector2Int entry = grid->GetGotoPosition(_row, _pushDirection);
    // One cell short of the entry position: entry (0, 3) with direction (1, 0) gives (-1, 0, 3),
    // one unit on from a rest position at x = -2. The nudge of a blocked push turns back halfway
    // there, at about x = -1.5.
    const Engine::Vector3 goTo(float(entry.x - _pushDirection.x), 0.0f, float(entry.y - _pushDirection.y));
    const Engine::Vector3 halfway = Engine::Vector3::Lerp(start, goTo, 0.5f);
    Engine::GameObject* gfx = cube->gfxObject.get();
    const Engine::Quaternion tilt = gfx ? gfx->transform()->localRotation() : Engine::Quaternion::identity;
    Engine::Ref<PushBlock> self(this);

    // The blocked case returns without calling PushRow, so the grid keeps its state and only the
    // block moves. The way back is started from the first tween's completion, so the two do not
    // fight over the position.
    if (PushingPlayHead(rowBlocks) || PushingBlocked(rowBlocks)) {
        PushTick().Tween(
            0.125f, Easing::ExpoEaseOut,
            [self, start, halfway](float t) {
                if (PushBlock* b = self.get()) b->transform()->SetLocalPosition(Engine::Vector3::LerpUnclamped(start, halfway, t));
            },
            [self, start, halfway] {
                if (PushBlock* b = self.get())
                    b->PushTick().Tween(0.25f, Easing::BounceEaseOut, [self, start, halfway](float t) {
                        if (PushBlock* o = self.get())
                            o->transform()->SetLocalPosition(Engine::Vector3::LerpUnclamped(halfway, start, t));
                    });
            });
        _pushing = false;
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            if (TutorialMessageObject* message = cube->TutorialPushBlockedMessage.get())
                tutorial->DisplayTutorialMessage(message, 0, {});
        return;
    }

    if (AudioSystem::AudioEventTrigger* sound = pushBlockTrigger.get()) sound->OnPlay(gameObject());
    Engine::Ref<Engine::GameObject> body(gfx);
    // Levels the swing that Update left on the visible cube, so that it enters the row upright.
    PushTick().Tween(0.25f, Easing::SineEaseIn, [body, tilt](float t) {
        if (Engine::GameObject* g = body.get())
            g->transform()->SetLocalRotation(Engine::Quaternion::Lerp(tilt, Engine::Quaternion::identity, t));
    });
    PushTick().Tween(
        0.25f, Easing::SineEaseOut,
        [self, start, goTo](float t) {
            if (PushBlock* b = self.get()) b->transform()->SetLocalPosition(Engine::Vector3::LerpUnclamped(start, goTo, t));
        },
        [self] {
            PushBlock* b = self.get();
            if (!b) return;
            // Cleared before the row changes, so a SetEnabled called from the steps below finds no
            // push left to finish.
            b->_pushing = false;
            PuzzleGrid* g = b->_puzzleGrid.get();
            Zephyn::GridCube* own = b->GridCube();
            if (!g || !own) return;
            // Copied first, so both calls below use the same index even if moving the row updates
            // _index.
            const int index = b->_index;
            // The row moves while this cube is still the push block; only then does the cube give
            // up that role.
            g->PushRow(b->_row, b->_pushDirection, index, false);
            own->SetPushAble(false, index);
            // A push finished after its puzzle was left hands over to a push block that must rest
            // as the puzzle's other push blocks do.
            const PuzzleController* puzzle = own->PuzzleController();
            if (puzzle && !puzzle->IsActive())
                for (const auto& ref : g->AllBlocks())
                    if (Zephyn::GridCube* other = ref.get(); other && other->isPushAble)
                        if (PushBlock* next = other->PushBlock(); next && next->IsEnabled()) {
                            // Blocks already disabled are passed over, so their shrink is not
                            // started again. Disabling drops the tap receiver and the stars at
                            // once, while the shrink still takes 0.75 s.
                            next->SetEnabled(false);
                            next->AnimateOut();
                        }
        });
}

// A block can be destroyed while still enabled, and the input handler must not keep a receiver
// that is gone.
void PushBlock::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::PuzzleBlocks
