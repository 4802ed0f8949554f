#pragma once
// The gamepad selection of one puzzle: the ordered list of the puzzle's interactive objects, with
// the path head first while it is registered. It takes controller input while its puzzle is the
// one being played.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::PuzzleBlocks {

class PuzzleControllerInputHandler : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(PuzzleControllerInputHandler, "Zephyn.PuzzleBlocks.PuzzleControllerInputHandler", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Stores the puzzle and starts an empty list.
    void Init(PuzzleController* puzzleController);
    // index -1 appends and answers the new entry's index; any other index puts the object first
    // and answers index.
    int RegisterInteractivePuzzleObject(IInteractivePuzzleObject* object, int index);
    // Moves the object to that index; a selection other than the first entry is taken again.
    void UpdateInteractiveElement(IInteractivePuzzleObject* object, int index);
    // A selected object hands the selection back to the first entry before it goes.
    void RemoveInteractivePuzzleObject(IInteractivePuzzleObject* object);
    // The selection returns to the first entry; attached as a controller receiver (priority 0)
    // exactly while active.
    void SetIsActive(bool state);
    // Inactive and detached (a puzzle restart).
    void Reset();

    bool IsActive() const { return _isActive; }
    int CurrentObjectIndex() const { return _currentObjectIndex; }
    std::vector<IInteractivePuzzleObject*> InteractiveObjects() const;

    // The Pan stick goes to the selected object; with none selected the first entry takes it.
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;
    void OnDestroy() override;

private:
    void SelectInteractiveElement(int index);

    std::vector<Engine::Ref<IInteractivePuzzleObject>> _interactivePuzzleObjects;
    Engine::Ref<IInteractivePuzzleObject> _activePuzzleObject;
    int _currentObjectIndex = -1;
    Engine::Ref<PuzzleController> _puzzleController;
    bool _isActive = false;
};

}  // namespace Zephyn::PuzzleBlocks
