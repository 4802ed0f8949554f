#pragma once
// A cell that opens and closes on the beat: it listens to the quarter ticks of the musical clock
// while its puzzle is the one being played and flips its cell on every second quarter it hears
// (every quarter with doubleTempo). The count of quarters heard carries over from one activation
// to the next.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {
class GridCube;
namespace AudioSystem {
class Metronome;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class ToggleBlockAnimation;

class TempoBlock : public Engine::Behaviour, public IPuzzleBlockFeature {
    ZE_OBJECT(TempoBlock, "Zephyn.PuzzleBlocks.TempoBlock", Engine::Behaviour)

public:
    // Authored: start in the opposite state.
    bool reverse = false;
    // Authored: flip on every quarter instead of every second one.
    bool doubleTempo = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("reverse", reverse);
        v("doubleTempo", doubleTempo);
    }

    // Joins the clock's quarter ticks (true) or leaves them; only a change of state does either, so
    // a second activation never joins twice.
    void SetIsPuzzleActive(bool state) override;
    // Keeps the puzzle and dresses its animation in the planet's style.
    void Init(PuzzleController* puzzleController) override;
    // A restart leaves the ticks; the count and the cell stay as they are.
    void Reset() override;

    void OnTick4();
    // One flip of the cell, skipped while another feature stands on it under the path.
    void Toggle();

    int Count() const { return _count; }
    bool IsListening() const { return _clock.get() != nullptr; }

    void Start() override;
    void OnDestroy() override;

private:
    GridCube* Cell();
    void Leave();

    Engine::Ref<GridCube> _gridCube;
    int _count = 0;
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Ref<ToggleBlockAnimation> _animator;
    // The clock joined, null while not listening.
    Engine::Ref<AudioSystem::Metronome> _clock;
};

}  // namespace Zephyn::PuzzleBlocks
