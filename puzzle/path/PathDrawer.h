#pragma once
// One piece of a drawn path: the parts shown on one path point's cell (half blocks toward the
// previous and next cell, a dot, a bend for teleports, a bridge into a connected puzzle), switched
// on, placed and turned by the point's flags and directions. Pieces live in the scene-wide pool
// and are lent to the puzzles' drawers. Positions and scales are local to the piece, whose origin
// is the cell's centre at ground level, one unit per cell. A plain component: it has no hooks, so
// lending it out (which shows and hides it) costs no update-list work.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/VectorInt.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Zephyn {

class PathDrawer : public Engine::Component {
    ZE_OBJECT(PathDrawer, "Zephyn.PathDrawer", Engine::Component)

public:
    // Half block toward the previous cell, and toward the next.
    Engine::Ref<Engine::GameObject> blockBack;
    Engine::Ref<Engine::GameObject> blockFront;
    // Dot at the cell centre.
    Engine::Ref<Engine::GameObject> circle;
    // Bend of a teleport entry or exit.
    Engine::Ref<Engine::GameObject> bendPath;
    // Bridge toward a connected puzzle.
    Engine::Ref<Engine::GameObject> connectionPath;
    Engine::Ref<Engine::Renderer> connectionRenderer1;
    Engine::Ref<Engine::Renderer> connectionRenderer2;

    // The last direction given to SetPathStartDirection.
    Engine::Vector2Int initialDirection;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    bool isPuzzleConnectionIn = false;
    bool pathStart = false;
    bool pathEnd = false;
    bool puzzleConnectionIn = false;
    bool puzzleConnectionOut = false;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v("blockBack", blockBack);
        v("blockFront", blockFront);
        v("circle", circle);
        v("bendPath", bendPath);
        v("connectionPath", connectionPath);
        v("connectionRenderer1", connectionRenderer1);
        v("connectionRenderer2", connectionRenderer2);
    }

    // Finds the parts' renderers, then Clear.
    void Init();
    // Every part hidden; every flag cleared but the pool's in-use mark.
    void Clear();
    void SetPathStart();
    void SetPathEnd();
    // direction is the unit grid step from the previous cell into this one.
    void SetPathStartDirection(Engine::Vector2Int direction);
    // direction is the unit grid step from this cell into the next one.
    void SetPathEndDirection(Engine::Vector2Int direction);
    void SetIsPuzzleConnection(Engine::Vector2Int direction);
    void SetPuzzleConnectionIn();
    void SetPuzzleConnectionOut(Engine::Vector2Int direction);
    void SetTeleportIn(Engine::Vector2Int direction);
    void SetTeleportOut(Engine::Vector2Int direction);
    // Every part's renderer gets the material.
    void SetMaterial(Engine::Material* material);
    // The turn about the vertical axis that points a part along direction; identity for anything
    // but the four grid steps.
    static Engine::Quaternion GetRotationForDirection(Engine::Vector2Int direction);
    void SetIsInUse(bool state) { _isInUse = state; }
    // Shows or hides the piece's scene object.
    void SetIsActive(bool state);

    bool IsInUse() const { return _isInUse; }
    bool IsPuzzleConnection() const { return _isPuzzleConnection; }
    // A piece of a connection cell, or of the cell where the path entered through one.
    bool IsConnectionPiece() const { return _isPuzzleConnection || isPuzzleConnectionIn; }

private:
    void SetTeleport(Engine::Vector2Int direction);

    std::array<Engine::Ref<Engine::Renderer>, 6> _renderers;
    bool _isPuzzleConnection = false;
    bool _isInUse = false;
};

}  // namespace Zephyn
