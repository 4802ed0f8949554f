#pragma once
// The invisible double-tap area over a puzzle: while its puzzle is the active one, two taps on it
// within half a second restart the puzzle.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/BoxCollider.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::UI {

class OnPuzzleRestartButton : public Engine::Behaviour, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(OnPuzzleRestartButton, "Zephyn.UI.OnPuzzleRestartButton", Engine::Behaviour)

public:
    // Authored: the box covering the puzzle, which the screen hit test measures.
    Engine::Ref<Engine::BoxCollider> thisCollider;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("thisCollider", thisCollider);
    }

    // Called by the puzzle's set-up.
    void Init(PuzzleController* puzzleController);
    // Attached as a tap receiver (priority 0) exactly while state is true.
    void SetActiveState(bool state);
    bool IsActive() const { return _isActive; }
    PuzzleController* Puzzle() const { return _puzzleController.get(); }

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;

    void OnDestroy() override;

private:
    Engine::Vector2 _tapStart;
    Engine::Ref<PuzzleController> _puzzleController;
    // Game time of the last counted tap; far in the past until the first, so that a lone tap in
    // the first half second of a run is not taken for the second of a pair.
    float _lastTapTime = -1.0e9f;
    bool _isActive = false;
};

}  // namespace Zephyn::UI
