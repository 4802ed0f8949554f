#pragma once
// A group of cells inside a puzzle that stands displaced and blocked, wobbling on the beat, until
// the path reaches its fragment button; then it slides into place and its cells open. While its
// puzzle is not the one being played it also sinks away from the puzzle the player works on.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {
class GridCube;
class PuzzleController;
namespace AudioSystem {
class Metronome;
}
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class PuzzleFragmentGroup : public Engine::Behaviour {
    ZE_OBJECT(PuzzleFragmentGroup, "Zephyn.PuzzleBlocks.PuzzleFragmentGroup", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;
    // The share of the hidden offset's gap kept each frame: a critically damped smoothing over
    // twice the frame time that carries no velocity between frames, so it does not depend on dt.
    static constexpr float HiddenGapKeptPerFrame = 0.7366482f;

    // Authored; editor drawing only.
    Engine::Color color;
    // Authored local position of the displaced group.
    Engine::Vector3 fragmentedPosition;
    // Authored turn of the displaced group about the vertical axis, degrees.
    float rotation = 0.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("color", color);
        v("fragmentedPosition", fragmentedPosition);
        v("rotation", rotation);
    }

    // Once: the present pose is the assembled one; an unsolved puzzle's group is displaced, and
    // the group joins the sixteenth ticks.
    void Init();
    // Slides the group out (true) or into place; its cells are blocked while it is out. The state
    // asked for is kept even when the group is not set up yet.
    void SetIsFragmented(bool state);
    // false sinks a displaced group away from the puzzle being played; a completed puzzle's group
    // ignores it.
    void SetPuzzleActiveState(bool state);
    void OnTick16();

    bool DidStart() const { return _didStart; }
    bool IsFragmented() const { return _isFragmented; }
    bool FragmentedState() const { return _fragmentedState; }
    const Engine::Vector3& CurrentHiddenPosition() const { return _currentHiddenPosition; }
    const Engine::Vector3& HiddenPositionTarget() const { return _hiddenPositionTarget; }
    const Engine::Vector3& InitialPosition() const { return _initialPosition; }
    const std::vector<Engine::Ref<GridCube>>& GridBlocks() const { return _gridBlocks; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Tracker& FragmentAnimation();
    void Leave();

    Engine::Ref<PuzzleController> _puzzleController;
    std::vector<Engine::Ref<GridCube>> _gridBlocks;
    Engine::Vector3 _initialPosition;
    Engine::Quaternion _initialRotation = Engine::Quaternion::identity;
    Engine::Quaternion _fragmentedRotation = Engine::Quaternion::identity;
    Engine::Vector3 _currentHiddenPosition;
    Engine::Vector3 _hiddenPositionTarget;
    bool _isFragmented = true;
    float _wobbleFreq = 0.5f;
    float _wobbleAmount = 0.2f;
    float _wobbleTimer = 0.0f;
    bool _didStart = false;
    bool _isHidden = false;
    std::optional<Tracker> _fragmentAnimation;
    bool _fragmentedState = false;
    Engine::Ref<AudioSystem::Metronome> _clock;
};

}  // namespace Zephyn::PuzzleBlocks
