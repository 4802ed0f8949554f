#pragma once
// The sound emitter of a cell: a pipe that rises out of its cell the first time the puzzle is
// looked at, and through which the puzzle's notes sound when the path or the playhead touches the
// cell, or the player taps it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
namespace AudioSystem {
class PuzzleAudioPlayerBase;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class SoundEmitter : public Engine::Behaviour, public IPuzzleBlockFeature, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(SoundEmitter, "Zephyn.PuzzleBlocks.SoundEmitter", Engine::Behaviour)

public:
    Engine::Ref<Engine::VisualEffect> soundWaveEfx;
    // The pipe's model; gets the planet style's pipe material.
    Engine::Ref<Engine::Renderer> emitterRenderer;
    // Authored; when empty the cell is found from the emitter's position.
    Engine::Ref<GridCube> parentGridCube;
    // Plays the note animation named after the instrument type.
    Engine::Ref<Engine::Animator> animator;
    // Development switch: logs every playhead touch.
    bool debug = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("soundWaveEfx", soundWaveEfx);
        v("emitterRenderer", emitterRenderer);
        v("parentGridCube", parentGridCube);
        v("animator", animator);
        v("debug", debug);
    }

    // Registers on its cell, takes the pipe material and sinks into the cell.
    void Init(PuzzleController* puzzleController) override;
    // Attached as a tap receiver (priority 0) exactly while state is true.
    void SetInputActive(bool state);
    bool InputActive() const { return _inputActive; }
    // After 0.0 to 0.3 s the pipe rises out of its cell over one second.
    void AnimateIn();

    // The path reached the cell (true) or left it; only an arrival on the active puzzle sounds.
    void PathTouch(bool state) override;
    // The playhead left the cell; the direction is not used.
    void CursorTouch(Engine::Vector2 direction) override;
    // The pipe starts slowly now and plays in full, with the wave, when the scheduled note sounds.
    void DoPlayNoteEffect(AudioSystem::PuzzleAudioPlayerBase* player);
    // Pixels between a screen point and the object's world position seen by the game camera;
    // infinite without a camera.
    static float TapDistance(Engine::Vector2 point, const Engine::GameObject* target);

    // A tap within 100 px of the pipe plays the puzzle's next note at touch-down.
    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void OnDestroy() override;

    // The effect properties, named once for the class.
    static const std::string _intensity;
    static const std::string _instrumentsoundtype;

private:
    // The puzzle's note player; null without a puzzle, audio controller or player.
    AudioSystem::PuzzleAudioPlayerBase* NotePlayer() const;

    Engine::Ref<PuzzleController> _puzzleController;
    bool _inputActive = false;
    Engine::Vector2 _tapStart;
};

}  // namespace Zephyn::PuzzleBlocks
