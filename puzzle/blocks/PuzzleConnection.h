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

    // The idle look at once (a forgotten solution).
    void Init();
    // Every renderer of the curved piece gets the material.
    void SetMaterial(Engine::Material* material);
};

}  // namespace Zephyn::PuzzleBlocks
