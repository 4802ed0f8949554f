#pragma once
// A cell that flips between open and closed each time a switch of its puzzle fires. Until its
// puzzle is first played it shows the opposite of its authored state; every activation brings it
// back to the authored state.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
}

namespace Zephyn::PuzzleBlocks {

class ToggleBlockAnimation;

class ToggleBlock : public Engine::Behaviour, public IPuzzleBlockFeature, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(ToggleBlock, "Zephyn.PuzzleBlocks.ToggleBlock", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // true: back to the authored state, animated; the tap attachment follows changes of state only.
    void SetIsPuzzleActive(bool state) override;
    // Reads the authored state and shows its opposite.
    void Init(PuzzleController* puzzleController) override;
    // One flip of the cell, skipped while another feature stands on it under the path.
    void Toggle();

    bool InitialState() const { return _initialState; }

    // The block takes part in tap routing but acts on no tap.
    void TapStart(Engine::Vector2) override {}
    void TapEnd(Engine::Vector2) override {}
    void TapUpdate(Engine::Vector2) override {}
    void OnDestroy() override;

private:
    GridCube* Cell();

    Engine::Ref<GridCube> _gridCube;
    Engine::Ref<PuzzleController> _puzzleController;
    bool _initialState = true;
    Engine::Ref<ToggleBlockAnimation> _toggleBlockAnimation;
    bool _attached = false;
};

}  // namespace Zephyn::PuzzleBlocks
