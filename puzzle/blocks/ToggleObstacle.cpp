/*
 * Raises and lowers the obstacles of a puzzle together on a tap. Init collects the group, and a
 * tap flips every member unless the drawn path crosses one of their cells. Each flip toggles the
 * obstacle's blocked hold on its grid cell, and the result decides where its model moves. A frame
 * number shared by all instances keeps one tap from flipping the group more than once.
 */
#include "puzzle/blocks/ToggleObstacle.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/path/PuzzlePathDrawer.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::ToggleObstacle)

int ToggleObstacle::_didHitThisFrame = -1;

GridCube* ToggleObstacle::Cell() {
    if (!_gridCube.get()) _gridCube = GetComponent<GridCube>();
    return _gridCube.get();
}

void ToggleObstacle::Start() {
    Cell();
    // The model is copied beneath this object; without a copy, flips change the hold but animate
    // nothing.
    if (Engine::GameObject* model = obstacleModel.get())
        if (Engine::GameObject* copy = Engine::Instantiate(model, transform())) _obstacleObject = copy;
    _didStart = true;
    if (startUp)
        StartUpFlip();
    else
        AnimateObstacle(false);
}

void ToggleObstacle::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _toggleObstacles.clear();
    if (puzzleController)
        for (ToggleObstacle* o : puzzleController->GetComponentsInChildren<ToggleObstacle>(true))
            _toggleObstacles.emplace_back(o);
    _didInit = true;
    if (startUp) StartUpFlip();
}

void ToggleObstacle::StartUpFlip() {
    // The flip needs the grid from Init and the model from Start, which may come in either order;
    // the later call performs it, once.
    if (!_didInit || !_didStart || _didStartUpFlip) return;
    _didStartUpFlip = true;
    Toggle();
}

void ToggleObstacle::SetIsPuzzleActive(bool state) {
    if (state == _attached) return;
    _attached = state;
    if (state)
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
    else
        Heddlow::InputHandler::RemoveTapReceiver(this);
}

void ToggleObstacle::TapEnd(Engine::Vector2 position) {
    // A longer movement counts as a drag. Nothing compares the tap with the obstacle's place, so a
    // tap elsewhere flips the group too.
    if (Engine::Vector2::Distance(position, _tapStartPosition) > TapSlop) return;
    const int frame = Engine::Time::frameCount();
    // Each attached obstacle can receive the same tap; without this check, two of them would flip
    // the group twice and cancel out.
    if (_didHitThisFrame == frame) return;
    // The whole group is checked before the first flip, so its members never end up half switched.
    for (const auto& ref : _toggleObstacles)
        if (const ToggleObstacle* o = ref.get(); o && o->IsBlocked()) return;
    for (const auto& ref : _toggleObstacles)
        if (ToggleObstacle* o = ref.get()) o->Toggle();
    _didHitThisFrame = frame;
}

bool ToggleObstacle::IsBlocked() const {
    const GridCube* cell = _gridCube.get();
    const PuzzleController* puzzle = _puzzleController.get();
    const PuzzlePathDrawer* drawer = puzzle ? puzzle->PuzzlePathDrawer() : nullptr;
    // Reads the cached cell without looking it up; until Start or Toggle has found it, the
    // obstacle reports itself unblocked.
    if (!cell || !drawer) return false;
    for (const Engine::Vector2Int& point : drawer->PathPoints())
        if (point == cell->gridPosition) return true;
    return false;
}

void ToggleObstacle::Toggle() {
    const GridCube* own = Cell();
    const PuzzleController* puzzle = _puzzleController.get();
    PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr;
    // The hold goes on the block the grid has at this position, not directly on the obstacle's own
    // component.
    GridCube* cell = own && grid ? grid->GetGridBlock(own->gridPosition) : nullptr;
    if (!cell) return;
    AnimateObstacle(cell->ToggleBlockedHold(this));
}

void ToggleObstacle::AnimateObstacle(bool up) {
    Engine::GameObject* model = _obstacleObject.get();
    if (!model) return;
    const Engine::Vector3 from = model->transform()->localPosition();
    const Engine::Vector3 to = up ? Engine::Vector3(0.0f, 1.0f, 0.0f) : Engine::Vector3(0.0f, 0.0f, 0.0f);
    // The tween is not stopped when the obstacle is destroyed, so it must check that the model
    // still exists.
    Engine::Ref<Engine::GameObject> target(model);
    Heddlow::Utilities::Ticker::Tween(RaiseSeconds, Heddlow::Utilities::Easing::CircEaseInOut, [target, from, to](float t) {
        if (Engine::GameObject* m = target.get()) m->transform()->SetLocalPosition(Engine::Vector3::Lerp(from, to, t));
    });
}

void ToggleObstacle::OnDestroy() {
    if (_attached) Heddlow::InputHandler::RemoveTapReceiver(this);
    _attached = false;
}

}  // namespace Zephyn::PuzzleBlocks
