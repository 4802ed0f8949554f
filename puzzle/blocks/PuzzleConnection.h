#pragma once
// A puzzle connection on a cell: the curved path piece through which a path leaves one puzzle and
// continues in the partner connection's puzzle.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/VectorInt.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Zephyn {
class GridCube;
class PuzzleController;
}

namespace Zephyn::PuzzleBlocks {

class PuzzleConnection : public Engine::Behaviour {
    ZE_OBJECT(PuzzleConnection, "Zephyn.PuzzleBlocks.PuzzleConnection", Engine::Behaviour)

public:
    // Authored: the partner connection in the other puzzle.
    Engine::Ref<PuzzleConnection> connectedPuzzleConnection;
    // The renderers of the curved path piece.
    std::vector<Engine::Ref<Engine::Renderer>> fakePathRenderers;
    // Authored; (0, 0) means derived.
    Engine::Vector2Int pathExitDirection;
    Engine::Ref<Engine::Animator> pathAnimator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("connectedPuzzleConnection", connectedPuzzleConnection);
        v("fakePathRenderers", fakePathRenderers);
        v("pathExitDirection", pathExitDirection);
        v("pathAnimator", pathAnimator);
    }

    // The puzzle of the partner's cell; null without a partner or cell.
    PuzzleController* ConnectedPuzzleController() const;
    // The connection's cell: the cell on its own object or its nearest parent; looked up when
    // unset. Can be null.
    Zephyn::GridCube* GridCube() const;
    // The grid position of the connection's cell; (0, 0) without one.
    Engine::Vector2Int GridPosition() const;
    // The direction a path arriving through this connection moves on into this connection's
    // grid: the authored one, else derived once from the object's reversed forward axis in its
    // parent's frame (each part rounded to the nearest integer) and kept.
    Engine::Vector2Int GetConnectionDirection();
    // (x, 0, y) of GetConnectionDirection.
    Engine::Vector3 DirectionToWorld();
    // The world position plus half the up vector; where editor lines meet.
    Engine::Vector3 ConnectionPosition() const;
    // The cell's set-up asks this once: a pair whose partners name each other and whose exits
    // are both a single grid step works; anything else is logged and the cell stays plain.
    bool CheckPairing();

    // The idle look at once (a forgotten solution).
    void Init();
    // The path has entered the connection cell.
    void DrawConnection();
    // A slide back through the connection.
    void UndoConnection();
    // Every renderer of the curved piece gets the material.
    void SetMaterial(Engine::Material* material);

    void Start() override;

private:
    mutable Engine::Ref<Zephyn::GridCube> _gridCube;
};

// A marker on the objects that hold a planet's connection pieces; it carries nothing.
class PuzzleConnector : public Engine::Behaviour {
    ZE_OBJECT(PuzzleConnector, "Zephyn.PuzzleBlocks.PuzzleConnector", Engine::Behaviour)
};

}  // namespace Zephyn::PuzzleBlocks
