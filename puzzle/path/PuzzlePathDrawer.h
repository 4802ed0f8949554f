#pragma once
// Draws the path of one puzzle as a row of pieces, one per path point, borrowed from the
// scene-wide piece pool. A redraw gives every piece back and borrows anew; a point the pool has
// no piece for stays undrawn.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/VectorInt.h"
#include "engine/render/Material.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class PathDrawer;

class PuzzlePathDrawer : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzlePathDrawer, "Zephyn.PuzzlePathDrawer", Engine::Behaviour)

public:
    Engine::Color initialPathColor;
    Engine::Color pathCompleteColor;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("initialPathColor", initialPathColor);
        v("pathCompleteColor", pathCompleteColor);
    }

    void Init(Zephyn::PuzzleController* puzzleController) override;
    void SetActive(bool state) override { (void)state; }
    // Nothing on a completed puzzle; otherwise the pieces show while looked at and unlocked.
    void SetLookAt(bool state) override;
    // Draws the path controller's path of this frame.
    void DrawPath(bool instant);
    // Rebuilds the drawn path from points; instant also draws the bridges into connected puzzles
    // (drawn step by step, a connection animates its own).
    void DrawPath(const PathRecords::PathPointList& points, bool instant);
    // Every piece goes back to the pool.
    void ClearPath();
    void Hide() { ClearPath(); }
    // Redraws a completed puzzle's path once it has been drawn since set-up.
    void Show();
    // A 2 s fade of the stored colour from the completion colour back to the initial one.
    void SetPathComplete();
    void SetPathColor(const Engine::Color& color);

    // The grid positions of the points drawn last, in order.
    const std::vector<Engine::Vector2Int>& PathPoints() const { return _pathPoints; }
    // The pieces drawn, in path order (undrawn points have none).
    std::vector<PathDrawer*> GetPathObjects() const;
    bool PathCreated() const { return _pathCreated; }
    const Engine::Color& CurrentColor() const { return _currentColor; }
    Zephyn::PuzzleController* PuzzleController() const;

private:
    Engine::Material* PathMaterial() const;

    mutable Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    std::vector<Engine::Ref<PathDrawer>> _pathObjects;
    std::vector<Engine::Vector2Int> _pathPoints;
    bool _pathCreated = false;
    Engine::Color _currentColor{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace Zephyn
