#pragma once
// The button of a fragment group: a cell feature that brings its group into place while the path
// lies on its cell, and sends it out again when the path leaves, when the puzzle is left unsolved
// or when it restarts.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/VisualEffect.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class PuzzleFragmentGroup;

class PuzzleFragmentButton : public Engine::Behaviour, public IPuzzleBlockFeature {
    ZE_OBJECT(PuzzleFragmentButton, "Zephyn.PuzzleBlocks.PuzzleFragmentButton", Engine::Behaviour)

public:
    // Seconds the effect's "Slider" takes to open or close.
    static constexpr float SliderSeconds = 0.25f;

    Engine::Ref<PuzzleFragmentGroup> connectedGroup;
    // Has the float property "Slider": 1 with the group in place, 0 displaced.
    Engine::Ref<Engine::VisualEffect> visualEffect;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioFragment;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioDefrag;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("connectedGroup", connectedGroup);
        v("visualEffect", visualEffect);
        v("audioFragment", audioFragment);
        v("audioDefrag", audioDefrag);
    }

    // Registers on the cell among its parent objects and sets its group up.
    void Init(PuzzleController* puzzleController) override;
    void SetIsPuzzleActive(bool state) override;
    void Reset() override;
    // The path on the button brings the group in; leaving it sends the group out.
    void PathTouch(bool state) override;

    bool IsActive() const { return _isActive; }
    GridCube* Cell() const { return _gridCube.get(); }

private:
    bool PuzzleCompleted() const;
    float Slider() const;
    void TweenSlider(float to);
    void Play(AudioSystem::AudioEventTrigger* sound);

    Engine::Ref<GridCube> _gridCube;
    Engine::Ref<PuzzleController> _puzzleController;
    bool _isActive = false;
};

}  // namespace Zephyn::PuzzleBlocks
