/*
 * Moves a group of cells between an assembled and a displaced pose and blocks the cells while it
 * is displaced. Awake gathers the cells, Init records the assembled pose and joins the clock, and
 * SetIsFragmented starts a timed slide whose end sets _isFragmented. While that flag is set,
 * OnTick16 writes the position from the wobble timer and the hidden offset, both of which Update
 * advances every frame. SetPuzzleActiveState sets the target that the offset runs towards.
 */
#include "puzzle/blocks/PuzzleFragmentGroup.h"

#include <cmath>
#include <memory>

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleFragmentGroup)

using Engine::Quaternion;
using Engine::Vector3;

namespace {
// How far a displaced group sinks along the played puzzle's down axis while another is played.
constexpr float kHiddenDepth = 5.0f;
}  // namespace

PuzzleFragmentGroup::Tracker& PuzzleFragmentGroup::FragmentAnimation() {
    if (!_fragmentAnimation) _fragmentAnimation.emplace();
    return *_fragmentAnimation;
}

void PuzzleFragmentGroup::Awake() {
    _gridBlocks.clear();
    for (GridCube* cube : GetComponentsInChildren<GridCube>(true)) _gridBlocks.emplace_back(cube);
    _puzzleController = GetComponentInParent<PuzzleController>(true);
    _fragmentedRotation = Quaternion::Euler(0.0f, rotation, 0.0f);
    // Drawn per group, so that groups do not bob in unison. The frequency is in radians per
    // second: 0.5 gives a period of about 12.6 s, 1.0 one of about 6.3 s.
    _wobbleFreq = Engine::Random::Range(0.5f, 1.0f);
    _wobbleAmount = Engine::Random::Range(0.2f, 0.5f);
}

void PuzzleFragmentGroup::Init() {
    // A second run would record the displaced pose as the assembled one.
    if (_didStart) return;
    _initialPosition = transform()->localPosition();
    _initialRotation = transform()->localRotation();
    // Set first: the displacement below checks it.
    _didStart = true;
    const PuzzleController* puzzle = _puzzleController.get();
    if (!(puzzle && puzzle->IsCompleted())) SetIsFragmented(true);
    if (AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance()) {
        clock->OnTick16.Add(this, &PuzzleFragmentGroup::OnTick16);
        // Kept so that Leave unsubscribes from the same clock that was joined.
        _clock = clock;
    }
}

void PuzzleFragmentGroup::Leave() {
    if (AudioSystem::Metronome* clock = _clock.get()) clock->OnTick16.Remove(this, &PuzzleFragmentGroup::OnTick16);
    _clock = nullptr;
}

void PuzzleFragmentGroup::OnDisable() { Leave(); }

void PuzzleFragmentGroup::SetIsFragmented(bool state) {
    if (state == _fragmentedState) return;
    _fragmentedState = state;
    if (!_didStart) {
        Engine::Debug::LogWarning("trying to fragment group that is not initialized", this);
        return;
    }
    // On the way in the flag falls at once; otherwise OnTick16 would keep writing the displaced
    // position against the slide.
    if (!state) _isFragmented = false;
    for (const auto& ref : _gridBlocks)
        if (GridCube* cube = ref.get()) cube->SetBlockedHold(this, state);
    for (const auto& ref : _gridBlocks)
        if (GridCube* cube = ref.get(); cube && cube->transform()->parent() != transform())
            cube->transform()->SetParent(transform(), true);

    // Start and goal are read when the slide takes its first step, so a wobble or another slide in
    // the meantime is taken from where it left the group.
    struct Slide {
        Vector3 startPosition, goalPosition;
        Quaternion startRotation, goalRotation;
    };
    // Shared by the callbacks below: with a copy each, the poses stored by read would not reach
    // the step and the end.
    auto slide = std::make_shared<Slide>();
    Engine::Ref<PuzzleFragmentGroup> self(this);
    auto read = [self, slide, state] {
        PuzzleFragmentGroup* g = self.get();
        if (!g) return;
        slide->startPosition = g->transform()->localPosition();
        slide->startRotation = g->transform()->localRotation();
        slide->goalPosition = state ? g->fragmentedPosition : g->_initialPosition;
        slide->goalRotation = state ? g->_fragmentedRotation : g->_initialRotation;
    };
    read();
    // An unfinished slide is stopped first, so that two slides do not write the same transform.
    FragmentAnimation().Stop();
    FragmentAnimation().Tween(
        Engine::Random::Range(0.4f, 0.8f), Heddlow::Utilities::Easing::SineEaseInOut,
        [self, slide](float t) {
            PuzzleFragmentGroup* g = self.get();
            if (!g) return;
            g->transform()->SetLocalRotation(Quaternion::Lerp(slide->startRotation, slide->goalRotation, t));
            g->transform()->SetLocalPosition(Vector3::Lerp(slide->startPosition, slide->goalPosition, t));
        },
        [self, slide, state] {
            PuzzleFragmentGroup* g = self.get();
            if (!g) return;
            // Writes the exact goal, whatever the last eased step left.
            g->transform()->SetLocalPosition(slide->goalPosition);
            g->transform()->SetLocalRotation(slide->goalRotation);
            for (const auto& ref : g->_gridBlocks)
                if (GridCube* cube = ref.get()) cube->SetBlockedHold(g, state);
            // With the timer at 0 the sine is 0, so the bob grows out of the goal position instead
            // of jumping.
            g->_wobbleTimer = 0.0f;
            g->_isFragmented = state;
        },
        read);
}

void PuzzleFragmentGroup::OnTick16() {
    if (!_didStart || !_isFragmented) return;
    // With an amount of 0.3 and a frequency of 0.5, the bob peaks at 0.3 after about 3.14 s. The
    // position is built anew from fragmentedPosition on each tick, so no error adds up.
    const float bob = _wobbleAmount * std::sin(_wobbleTimer * _wobbleFreq);
    transform()->SetLocalPosition(fragmentedPosition + _currentHiddenPosition + Vector3(0.0f, bob, 0.0f));
}

void PuzzleFragmentGroup::Update() {
    _wobbleTimer += Engine::Time::deltaTime();
    // Closes about 26 percent of the gap per frame: a gap of 5 becomes 3.68, then 2.71, and about
    // 0.24 after ten frames.
    _currentHiddenPosition = _hiddenPositionTarget + (_currentHiddenPosition - _hiddenPositionTarget) * HiddenGapKeptPerFrame;
}

void PuzzleFragmentGroup::SetPuzzleActiveState(bool state) {
    const PuzzleController* puzzle = _puzzleController.get();
    if (puzzle && puzzle->IsCompleted()) return;
    const PuzzleController* played = GameHandler::Instance()->CurrentPuzzle();
    if (state || !played) {
        _hiddenPositionTarget = Vector3();
    } else {
        // Set, not added: every switch of puzzles deactivates the others again.
        const Engine::Transform* frame = puzzle ? puzzle->transform() : transform()->parent();
        // The played puzzle's up axis is turned into this puzzle's own frame before it is scaled.
        // If it comes out as (1, 0, 0) there, the target is (-5, 0, 0).
        const Vector3 up = played->transform()->up();
        _hiddenPositionTarget = (frame ? frame->InverseTransformDirection(up) : up) * -kHiddenDepth;
    }
    _isHidden = state;
}

}  // namespace Zephyn::PuzzleBlocks
