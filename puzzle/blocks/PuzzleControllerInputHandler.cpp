#include "puzzle/blocks/PuzzleControllerInputHandler.h"

#include <algorithm>
#include <cstddef>

#include "engine/content/TypeRegistry.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/PuzzleController.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleControllerInputHandler)

void PuzzleControllerInputHandler::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _interactivePuzzleObjects.clear();
}

std::vector<IInteractivePuzzleObject*> PuzzleControllerInputHandler::InteractiveObjects() const {
    std::vector<IInteractivePuzzleObject*> out;
    for (const auto& ref : _interactivePuzzleObjects)
        if (IInteractivePuzzleObject* o = ref.get()) out.push_back(o);
    return out;
}

int PuzzleControllerInputHandler::RegisterInteractivePuzzleObject(IInteractivePuzzleObject* object, int index) {
    if (index == -1) {
        _interactivePuzzleObjects.emplace_back(object);
        return int(_interactivePuzzleObjects.size()) - 1;
    }
    _interactivePuzzleObjects.insert(_interactivePuzzleObjects.begin(), Engine::Ref<IInteractivePuzzleObject>(object));
    return index;
}

void PuzzleControllerInputHandler::RemoveInteractivePuzzleObject(IInteractivePuzzleObject* object) {
    if (_activePuzzleObject.raw() == object) SelectInteractiveElement(0);
    if (object) object->SetSelected(false);
    for (auto it = _interactivePuzzleObjects.begin(); it != _interactivePuzzleObjects.end(); ++it)
        if (it->raw() == object) {
            _interactivePuzzleObjects.erase(it);
            return;
        }
}

void PuzzleControllerInputHandler::UpdateInteractiveElement(IInteractivePuzzleObject* object, int index) {
    for (auto it = _interactivePuzzleObjects.begin(); it != _interactivePuzzleObjects.end(); ++it)
        if (it->raw() == object) {
            _interactivePuzzleObjects.erase(it);
            break;
        }
    const size_t at = index < 0 ? 0 : std::min(size_t(index), _interactivePuzzleObjects.size());
    _interactivePuzzleObjects.insert(_interactivePuzzleObjects.begin() + std::ptrdiff_t(at),
                                     Engine::Ref<IInteractivePuzzleObject>(object));
    if (_currentObjectIndex != 0) SelectInteractiveElement(_currentObjectIndex);
}

void PuzzleControllerInputHandler::SelectInteractiveElement(int index) {
    _currentObjectIndex = index;
    _activePuzzleObject = (index >= 0 && size_t(index) < _interactivePuzzleObjects.size())
                              ? _interactivePuzzleObjects[size_t(index)]
                              : Engine::Ref<IInteractivePuzzleObject>();
}

void PuzzleControllerInputHandler::SetIsActive(bool state) {
    SelectInteractiveElement(0);
    if (state && !_isActive)
        Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    else if (!state && _isActive)
        Heddlow::InputHandler::RemoveControllerReceiver(this);
    _isActive = state;
}

void PuzzleControllerInputHandler::Reset() {
    _isActive = false;
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void PuzzleControllerInputHandler::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (_interactivePuzzleObjects.empty()) return;
    if (!_activePuzzleObject.get()) _activePuzzleObject = _interactivePuzzleObjects.front();
    if (button != XPlatButton::Pan) return;
    if (IInteractivePuzzleObject* selected = _activePuzzleObject.get()) selected->LeftStick(direction);
}

// The selection buttons join with the highlight.
void PuzzleControllerInputHandler::OnControllerButton(XPlatButton, bool) {}

void PuzzleControllerInputHandler::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::PuzzleBlocks
