#pragma once
// The sound emitter of a cell: a pipe that rises out of its cell the first time the puzzle is
// looked at, and through which the puzzle's notes sound when the path or the playhead touches the
// cell, or the player taps it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
}

namespace Zephyn::PuzzleBlocks {

class SoundEmitter : public Engine::Behaviour, public IPuzzleBlockFeature, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(SoundEmitter, "Zephyn.PuzzleBlocks.SoundEmitter", Engine::Behaviour)

public:
    Engine::Ref<Engine::VisualEffect> soundWaveEfx;
    // The pipe's model; gets the planet style's pipe material.
    Engine::Ref<Engine::Renderer> emitterRenderer;
    // Authored; when empty the cell is found from the emitter's position.
    Engine::Ref<GridCube> parentGridCube;
    bool debug = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("soundWaveEfx", soundWaveEfx);
        v("emitterRenderer", emitterRenderer);
        v("parentGridCube", parentGridCube);
        v("debug", debug);
    }

    // Registers on its cell, takes the pipe material and sinks into the cell.
    void Init(PuzzleController* puzzleController) override;
    // Attached as a tap receiver (priority 0) exactly while state is true.
    void SetInputActive(bool state);
    bool InputActive() const { return _inputActive; }
    // After 0.0 to 0.3 s the pipe rises out of its cell over one second.
    void AnimateIn();

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void OnDestroy() override;

private:
    Engine::Ref<PuzzleController> _puzzleController;
    bool _inputActive = false;
};

}  // namespace Zephyn::PuzzleBlocks
