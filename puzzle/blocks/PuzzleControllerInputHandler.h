#pragma once
// The gamepad selection of one puzzle: the ordered list of the puzzle's interactive objects, with
// the path head first while it is registered. While its puzzle is the one being played it takes
// controller input: the stick steers the selected object, and holding Interactive1 or Interactive2
// hands the stick to the second or third entry until the button is released.
//
// The selected entry's index is always derived from the selected object after a change, so the
// two never drift apart when entries come and go.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::PuzzleBlocks {

class JoyPadSelectedObjectHilight;

class PuzzleControllerInputHandler : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(PuzzleControllerInputHandler, "Zephyn.PuzzleBlocks.PuzzleControllerInputHandler", Engine::Behaviour)

public:
    // Authored; can be null.
    Engine::Ref<JoyPadSelectedObjectHilight> selectedObjectHilight;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("selectedObjectHilight", selectedObjectHilight);
    }

    // Stores the puzzle and starts an empty list.
    void Init(PuzzleController* puzzleController);
    // index -1 appends and answers the new entry's index; any other index puts the object first
    // (the path's place) and answers index.
    int RegisterInteractivePuzzleObject(IInteractivePuzzleObject* object, int index);
    // The object takes the entry at index (appended past the end); a selection other than the
    // first entry is taken again from the entry now at its index.
    void UpdateInteractiveElement(IInteractivePuzzleObject* object, int index);
    // A selected object hands the selection back to the path before it goes; with no path left the
    // selection is dropped instead of passing to another object.
    void RemoveInteractivePuzzleObject(IInteractivePuzzleObject* object);
    // Nothing when the list is empty or index is the selected one; index is clamped to the last.
    void SelectInteractiveElement(int index);
    // Nothing while inactive.
    void SelectInteractiveObject(IInteractivePuzzleObject* object, bool isPath);
    // The selection returns to the path under the old state; attached as a controller receiver
    // (priority 0) exactly while active.
    void SetIsActive(bool state);
    // A puzzle restart: the selection returns to the path, then the handler is inactive and detached.
    void Reset();

    bool IsActive() const { return _isActive; }
    // -1 with nothing selected.
    int CurrentObjectIndex() const { return _currentObjectIndex; }
    IInteractivePuzzleObject* ActivePuzzleObject() const { return _activePuzzleObject.get(); }
    std::vector<IInteractivePuzzleObject*> InteractiveObjects() const;

    // The Pan stick goes to the selected object; with none selected the first entry takes it.
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;
    void OnDestroy() override;

private:
    int IndexOf(const IInteractivePuzzleObject* object) const;
    void DeriveIndex();
    void Attach(bool state);

    std::vector<Engine::Ref<IInteractivePuzzleObject>> _interactivePuzzleObjects;
    Engine::Ref<IInteractivePuzzleObject> _activePuzzleObject;
    int _currentObjectIndex = -1;
    Engine::Ref<PuzzleController> _puzzleController;
    // The object registered in the path's place.
    Engine::Ref<IInteractivePuzzleObject> _pathObject;
    bool _isActive = false;
    bool _attached = false;
};

}  // namespace Zephyn::PuzzleBlocks
