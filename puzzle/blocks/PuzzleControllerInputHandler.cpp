/*
 * Keeps an ordered list of selectable objects and passes controller input to the selected one. The
 * selected object is the source of truth and DeriveIndex recomputes its index, so a change to the
 * list or the selection has to be followed by that call. SelectInteractiveElement picks by
 * position and hands over to SelectInteractiveObject, which tells the old object, the new one and
 * the highlight. That last step does nothing while inactive, so the methods that switch activity
 * depend on when _isActive changes.
 */
#include "puzzle/blocks/PuzzleControllerInputHandler.h"

#include <algorithm>
#include <cstddef>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/JoyPadSelectedObjectHilight.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleControllerInputHandler)

void PuzzleControllerInputHandler::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _interactivePuzzleObjects.clear();
    _pathObject = nullptr;
    // The list is empty now, so this also drops an earlier selection.
    DeriveIndex();
}

std::vector<IInteractivePuzzleObject*> PuzzleControllerInputHandler::InteractiveObjects() const {
    std::vector<IInteractivePuzzleObject*> out;
    // Null references are left out, so a position in the result can be lower than the object's
    // index in the list.
    for (const auto& ref : _interactivePuzzleObjects)
        if (IInteractivePuzzleObject* o = ref.get()) out.push_back(o);
    return out;
}

int PuzzleControllerInputHandler::IndexOf(const IInteractivePuzzleObject* object) const {
    if (!object) return -1;
    for (size_t i = 0; i < _interactivePuzzleObjects.size(); ++i)
        if (_interactivePuzzleObjects[i].raw() == object) return int(i);
    return -1;
}

void PuzzleControllerInputHandler::DeriveIndex() {
    const int at = IndexOf(_activePuzzleObject.get());
    // A selected object that has left the list is forgotten here without a SetSelected call.
    if (at < 0) _activePuzzleObject = nullptr;
    _currentObjectIndex = at;
}

int PuzzleControllerInputHandler::RegisterInteractivePuzzleObject(IInteractivePuzzleObject* object, int index) {
    if (!object) return index;
    if (index == -1) {
        _interactivePuzzleObjects.emplace_back(object);
        DeriveIndex();
        return int(_interactivePuzzleObjects.size()) - 1;
    }
    // Existing entries move up by one; a selected entry at 1 is found at 2 by the DeriveIndex
    // below.
    _interactivePuzzleObjects.insert(_interactivePuzzleObjects.begin(), Engine::Ref<IInteractivePuzzleObject>(object));
    _pathObject = object;
    DeriveIndex();
    return index;
}

void PuzzleControllerInputHandler::RemoveInteractivePuzzleObject(IInteractivePuzzleObject* object) {
    if (!object) return;
    if (_activePuzzleObject.raw() == object) {
        IInteractivePuzzleObject* path = _pathObject.get();
        if (path && path != object && IndexOf(path) == 0) {
            SelectInteractiveElement(0);
        } else {
            // Entry 0 is not the path: selecting it would hand the selection (and its sound) to
            // another object that is leaving too.
            _activePuzzleObject = nullptr;
            if (JoyPadSelectedObjectHilight* hilight = selectedObjectHilight.get()) hilight->SetSelectedObject(nullptr, true);
        }
    }
    object->SetSelected(false);
    const int at = IndexOf(object);
    if (at >= 0) _interactivePuzzleObjects.erase(_interactivePuzzleObjects.begin() + at);
    if (_pathObject.raw() == object) _pathObject = nullptr;
    // Still set if the handler is inactive, since the hand-over above then changes nothing.
    if (_activePuzzleObject.raw() == object) _activePuzzleObject = nullptr;
    DeriveIndex();
}

void PuzzleControllerInputHandler::UpdateInteractiveElement(IInteractivePuzzleObject* object, int index) {
    if (!object || index < 0) return;
    const int was = IndexOf(object);
    // Erasing first keeps the object from being listed twice. Moving A to 2 in [path, A, B] leaves
    // [path, B], and A is then appended at 2.
    if (was >= 0 && was != index) _interactivePuzzleObjects.erase(_interactivePuzzleObjects.begin() + was);
    // The index from before the list changed: with A selected in [path, A, B], putting C at 1
    // hands the selection to C.
    const int selected = _currentObjectIndex;
    if (size_t(index) < _interactivePuzzleObjects.size())
        _interactivePuzzleObjects[size_t(index)] = object;
    else
        _interactivePuzzleObjects.emplace_back(object);
    // The entry at the selected index may now hold another object (a push block replaced by the
    // one it became): that one takes the selection.
    if (selected > 0 && size_t(selected) < _interactivePuzzleObjects.size())
        SelectInteractiveObject(_interactivePuzzleObjects[size_t(selected)].get(), false);
    DeriveIndex();
}

void PuzzleControllerInputHandler::SelectInteractiveElement(int index) {
    if (_interactivePuzzleObjects.empty() || index == _currentObjectIndex) return;
    // The list is not empty here, so the upper bound is at least 0, as std::clamp requires.
    index = std::clamp(index, 0, int(_interactivePuzzleObjects.size()) - 1);
    _currentObjectIndex = index;
    SelectInteractiveObject(_interactivePuzzleObjects[size_t(index)].get(), index == 0);
    DeriveIndex();
}

void PuzzleControllerInputHandler::SelectInteractiveObject(IInteractivePuzzleObject* object, bool isPath) {
    if (!_isActive) {
        // Puts back the index that SelectInteractiveElement set ahead of this call.
        DeriveIndex();
        return;
    }
    IInteractivePuzzleObject* previous = _activePuzzleObject.get();
    _activePuzzleObject = object;
    DeriveIndex();
    // The new selection is already stored when the objects are told. The old one goes first, so
    // selecting the same object again leaves it selected.
    if (previous) previous->SetSelected(false);
    if (object) object->SetSelected(true);
    if (JoyPadSelectedObjectHilight* hilight = selectedObjectHilight.get()) hilight->SetSelectedObject(object, isPath);
}

void PuzzleControllerInputHandler::Attach(bool state) {
    // Repeated calls with the same state are harmless to the receiver list: one attach is matched
    // by one removal.
    if (state == _attached) return;
    _attached = state;
    if (state)
        Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    else
        Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void PuzzleControllerInputHandler::SetIsActive(bool state) {
    // When switching on, the handler is still inactive and this selects nothing; the first input
    // then falls back to the first entry.
    SelectInteractiveElement(0);
    if (state != _isActive) Attach(state);
    _isActive = state;
}

void PuzzleControllerInputHandler::Reset() {
    // While still active, so that the selection really returns and the stick steers the path.
    SelectInteractiveElement(0);
    _isActive = false;
    Attach(false);
}

void PuzzleControllerInputHandler::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (_interactivePuzzleObjects.empty()) return;
    // The fallback sets the field directly, so neither SetSelected nor the highlight is called. It
    // comes before the Pan test, so other analog input triggers it too.
    if (!_activePuzzleObject.get()) {
        _activePuzzleObject = _interactivePuzzleObjects.front();
        DeriveIndex();
    }
    if (button != XPlatButton::Pan) return;
    if (IInteractivePuzzleObject* selected = _activePuzzleObject.get()) selected->LeftStick(direction);
}

void PuzzleControllerInputHandler::OnControllerButton(XPlatButton button, bool state) {
    // With a single entry there is nothing to switch to.
    if (_interactivePuzzleObjects.size() < 2) return;
    if (!_activePuzzleObject.get()) {
        _activePuzzleObject = _interactivePuzzleObjects.front();
        DeriveIndex();
    }
    if (state) Engine::Debug::Log("controller input " + XPlatInputManager::Instance()->ButtonName(button));
    switch (button) {
        case XPlatButton::Interactive1: SelectInteractiveElement(state ? 1 : 0); break;
        // With only two entries a press asks for 2 and is clamped to 1. Releasing either button
        // returns to entry 0, even if the other is still held.
        case XPlatButton::Interactive2: SelectInteractiveElement(state ? 2 : 0); break;
        default: break;
    }
}

void PuzzleControllerInputHandler::OnDestroy() { Attach(false); }

}  // namespace Zephyn::PuzzleBlocks
