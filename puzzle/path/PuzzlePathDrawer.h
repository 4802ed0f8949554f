#pragma once
// Draws the path of one puzzle as a row of pieces, one per path point, taken from the scene-wide
// piece pool.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class PuzzlePathDrawer : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzlePathDrawer, "Zephyn.PuzzlePathDrawer", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    void Init(Zephyn::PuzzleController* puzzleController) override;
    void SetActive(bool state) override { (void)state; }
    // Nothing on a completed puzzle; otherwise the pieces show while looked at and unlocked.
    void SetLookAt(bool state) override;
    // Draws the path controller's path of this frame.
    void DrawPath(bool instant);
    // Rebuilds the drawn path from points.
    void DrawPath(const PathRecords::PathPointList& points, bool instant);

    // The points drawn last.
    const PathRecords::PathPointList& PathPoints() const { return _pathPoints; }
    bool PathCreated() const { return _pathCreated; }
    bool PiecesShown() const { return _piecesShown; }

private:
    Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    PathRecords::PathPointList _pathPoints;
    bool _pathCreated = false;
    bool _piecesShown = false;
};

}  // namespace Zephyn
