#pragma once
// The scene-wide pool of path pieces that every puzzle's drawer borrows from. The pieces are
// placed in the scene beneath the pool; the pool never makes or destroys one, so drawing a path
// only moves pieces between the pool and the drawers. A request when every piece is lent out is
// answered with none (and logged): the point it was for stays undrawn.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Zephyn {
class PathDrawer;
}

class PuzzleDrawerPathPool : public Engine::Behaviour {
    ZE_OBJECT(PuzzleDrawerPathPool, "PuzzleDrawerPathPool", Engine::Behaviour)

public:
    // Authored: every piece of the pool.
    std::vector<Engine::Ref<Zephyn::PathDrawer>> pathDrawers;
    // The index of the next piece to hand out.
    int nextAvailableDrawer = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pathDrawers", pathDrawers);
    }

    // The pool registered last; null when there is none.
    static PuzzleDrawerPathPool* Instance();

    // A free piece, shown, marked in use and placed under parent with its local placement kept;
    // null (logged) when every piece is lent out.
    Zephyn::PathDrawer* GetPathDrawer(Engine::Transform* parent);
    // The piece returns beneath the pool, hidden, its parts hidden and its marks cleared, and free.
    // Null does nothing.
    void ReleasePathDrawer(Zephyn::PathDrawer* pathDrawer);
    // Pieces not lent out.
    int AvailableCount() const;

    // Registers the pool and sets up every piece.
    void Awake() override;
    void OnDestroy() override;

private:
    // From index on to the end, then from the start; -1 when every piece is lent out.
    int FindFree(int from) const;
};
