#pragma once
// An obstacle on a cell that any short tap raises or lowers while its puzzle is being played; all
// obstacles of a puzzle flip together, once per frame however many of them hear the tap, and none
// while one of them stands on the drawn path. The raised state is the obstacle's hold on its
// cell's blocked flag, so it outlasts a puzzle restart.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
}

namespace Zephyn::PuzzleBlocks {

class ToggleObstacle : public Engine::Behaviour, public IPuzzleBlockFeature, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(ToggleObstacle, "Zephyn.PuzzleBlocks.ToggleObstacle", Engine::Behaviour)

public:
    // Screen pixels a tap may move and still toggle.
    static constexpr float TapSlop = 1.0f;
    // Seconds the model takes to rise to (0, 1, 0) or sink to (0, 0, 0).
    static constexpr float RaiseSeconds = 0.5f;

    // Authored: the model, copied beneath the obstacle when it starts.
    Engine::Ref<Engine::GameObject> obstacleModel;
    // Authored: the obstacle starts raised.
    bool startUp = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("obstacleModel", obstacleModel);
        v("startUp", startUp);
    }

    // Tap input follows changes of state only, so a second activation attaches nothing more.
    void SetIsPuzzleActive(bool state) override;
    // Keeps the puzzle and collects its obstacles (this one included).
    void Init(PuzzleController* puzzleController) override;

    void TapStart(Engine::Vector2 position) override { _tapStartPosition = position; }
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2) override {}

    // Flips the hold on the grid's cell at the obstacle's position; nothing without one.
    void Toggle();
    // Untracked, so a tween still running goes on beside the new one.
    void AnimateObstacle(bool up);
    // The obstacle's cell is among the points of the drawn path.
    bool IsBlocked() const;

    Engine::GameObject* ObstacleObject() const { return _obstacleObject.get(); }
    const std::vector<Engine::Ref<ToggleObstacle>>& Obstacles() const { return _toggleObstacles; }
    // Frame number of the last toggle of any obstacle; -1 before the first.
    static int DidHitThisFrame() { return _didHitThisFrame; }

    void Start() override;
    void OnDestroy() override;

private:
    GridCube* Cell();
    // The start-up flip needs both the puzzle (Init) and the model (Start), which come in either
    // order; whichever comes second flips.
    void StartUpFlip();

    Engine::Ref<GridCube> _gridCube;
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Vector2 _tapStartPosition;
    std::vector<Engine::Ref<ToggleObstacle>> _toggleObstacles;
    static int _didHitThisFrame;
    Engine::Ref<Engine::GameObject> _obstacleObject;
    bool _didInit = false;
    bool _didStart = false;
    bool _didStartUpFlip = false;
    bool _attached = false;
};

}  // namespace Zephyn::PuzzleBlocks
