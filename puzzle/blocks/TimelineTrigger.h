#pragma once
// Plays an authored timeline each time the playhead passes the trigger's cell.
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
}

namespace Zephyn::PuzzleBlocks {

class TimelineTrigger : public Engine::Behaviour, public IPuzzleBlockFeature {
    ZE_OBJECT(TimelineTrigger, "Zephyn.PuzzleBlocks.TimelineTrigger", Engine::Behaviour)

public:
    Engine::Ref<Engine::PlayableDirector> timeline;
    // Authored, optional: the cell to listen on; else the cell among the trigger's parent objects.
    Engine::Ref<GridCube> gridCube;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("timeline", timeline);
        v("gridCube", gridCube);
    }

    // Registers on its cell, so that the playhead's touch reaches it.
    void Init(PuzzleController* puzzleController) override;
    void CursorTouch(Engine::Vector2 direction) override;

    GridCube* ParentGridCube() const { return _parentGridCube.get(); }

private:
    Engine::Ref<GridCube> _parentGridCube;
};

}  // namespace Zephyn::PuzzleBlocks
