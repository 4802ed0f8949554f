/*
 * Frames the gamepad's current selection by moving its own transform and opening or closing the
 * corner effects. SetSelectedObject only records where a flight starts, its bend and its target;
 * Update then plays it frame by frame from _selectTimer. Both set the corners through SetBoxScale,
 * which reads the size from the object selected at that moment. _didSelect carries over to the
 * next selection and decides whether a return to the path is shown.
 */
#include "puzzle/blocks/JoyPadSelectedObjectHilight.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"
#include "puzzle/path/PuzzleLineEnd.h"
#include "puzzle/path/PuzzlePathController.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::JoyPadSelectedObjectHilight)

using Engine::Vector3;

namespace {
const char* const kBoxOffset = "BoxOfset";
}

bool JoyPadSelectedObjectHilight::Shown() const {
    const Engine::GameObject* gfx = gfxObject.get();
    return gfx && gfx->activeSelf();
}

// Parks the hidden highlight on the path head, so the first flight sets out from there.
void JoyPadSelectedObjectHilight::Start() {
    _puzzleController = GetComponentInParent<PuzzleController>(true);
    if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(false);
    const PuzzleController* puzzle = _puzzleController.get();
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    if (const PuzzleLineEnd* head = path ? path->lineEnd.get() : nullptr) transform()->SetPosition(head->transform()->position());
}

void JoyPadSelectedObjectHilight::SetSelectedObject(IInteractivePuzzleObject* object, bool isPath) {
    Engine::GameObject* gfx = gfxObject.get();
    if (!object) {
        // Nothing left to frame (the selection was dropped).
        if (gfx) gfx->SetActive(false);
        _selectedObject = nullptr;
        _didSelect = false;
        return;
    }
    if (gfx) gfx->SetActive(true);
    _initialPosition = transform()->position();
    // Back to the path after a boxless selection there is nothing to fly back from.
    if (isPath && !_didSelect && gfx) gfx->SetActive(false);
    _selectedObject = object;
    SetBoxScale(0.0f);
    _selectTimer = 0.0f;
    _selectionIsPath = isPath;
    _bendPositionStart = _initialPosition;
    // A roll of 6 or more bends the flight towards +x, a lower one towards -x.
    const int bend = Engine::Random::Range(0, 10);
    _bendPositionTarget = bend >= 6 ? _bendPositionStart + Vector3(BendOffset, 0.0f, 0.0f)
                                    : _bendPositionStart - Vector3(BendOffset, 0.0f, 0.0f);
    // A boxless object leaves this false, so a return to the path right after it hides the
    // highlight at once.
    _didSelect = isPath || object->GetSelectionBoxSize() != 0.0f;
}

void JoyPadSelectedObjectHilight::SetBoxScale(float value) {
    IInteractivePuzzleObject* selected = _selectedObject.get();
    const float size = selected ? selected->GetSelectionBoxSize() : 0.0f;
    const float offset = Engine::Mathf::Clamp01(value) * size;
    for (const auto& ref : cornerRenderers)
        if (Engine::VisualEffect* corner = ref.get()) corner->SetFloat(kBoxOffset, offset);
}

void JoyPadSelectedObjectHilight::Update() {
    IInteractivePuzzleObject* selected = _selectedObject.get();
    if (!selected || !Shown()) return;
    if (!_selectionIsPath && selected->GetSelectionBoxSize() == 0.0f) return;
    _selectTimer += Engine::Time::deltaTime();
    const float u = gotoSelectionDuration > 0.0f ? _selectTimer / gotoSelectionDuration : 1.0f;
    const float c = Engine::Mathf::Clamp01(u);
    // The control point drifts sideways while k pulls the result from it to the goal. With start
    // and goal both at x = 0, a bend of 4 and c = k = 0.5, the point is at 2 and the highlight at
    // 1.
    _currentBendPosition = _bendPositionStart + (_bendPositionTarget - _bendPositionStart) * c;
    const float k = Engine::Mathf::Clamp01(selectMoveCurve.Evaluate(u));
    // Read every frame, so the highlight follows a moving object.
    const Engine::Transform* target = selected->ThisTransform();
    const Vector3 goal = target ? target->position() : _currentBendPosition;
    transform()->SetPosition(_currentBendPosition + (goal - _currentBendPosition) * k);
    if (!_selectionIsPath) {
        SetBoxScale(c);
        return;
    }
    SetBoxScale(1.0f - c);
    // Tests u because c stops at 1.
    if (u > 1.0f)
        if (Engine::GameObject* gfx = gfxObject.get()) gfx->SetActive(false);
}

}  // namespace Zephyn::PuzzleBlocks
