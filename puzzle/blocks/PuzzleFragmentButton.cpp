/*
 * Ties the path on a cell to a fragment group: a touch slides the group into place and raises the
 * effect's slider, and leaving the cell reverses both. Init has to come first, since it stores the
 * controller that PuzzleCompleted asks and sets the group up. Both places that play a sound check
 * _isActive, which SetIsPuzzleActive keeps.
 */
#include "puzzle/blocks/PuzzleFragmentButton.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/PuzzleFragmentGroup.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleFragmentButton)

namespace {
const char* const kSlider = "Slider";
}

bool PuzzleFragmentButton::PuzzleCompleted() const {
    const PuzzleController* puzzle = _puzzleController.get();
    return puzzle && puzzle->IsCompleted();
}

void PuzzleFragmentButton::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _gridCube = GetComponentInParent<GridCube>(true);
    if (GridCube* cell = _gridCube.get()) cell->SetOccupiedBy(this);
    PuzzleFragmentGroup* group = connectedGroup.get();
    if (!group) return;
    group->Init();
    // On the first run the group's own Init has normally displaced it, and this call returns on
    // the unchanged state. It counts when the group was set up earlier, because its Init then does
    // nothing.
    if (!PuzzleCompleted()) group->SetIsFragmented(true);
}

void PuzzleFragmentButton::SetIsPuzzleActive(bool state) {
    _isActive = state;
    PuzzleFragmentGroup* group = connectedGroup.get();
    if (group) group->SetPuzzleActiveState(state);
    if (Engine::VisualEffect* effect = visualEffect.get()) effect->gameObject()->SetActive(state);
    if (!state && !PuzzleCompleted() && group) group->SetIsFragmented(true);
}

void PuzzleFragmentButton::PathTouch(bool state) {
    // A path restored while the puzzle is not played moves the group without a sound.
    if (_isActive) Play(state ? audioDefrag.get() : audioFragment.get());
    TweenSlider(state ? 1.0f : 0.0f);
    if (PuzzleFragmentGroup* group = connectedGroup.get()) group->SetIsFragmented(!state);
}

void PuzzleFragmentButton::Reset() {
    if (PuzzleFragmentGroup* group = connectedGroup.get()) group->SetIsFragmented(true);
    // The slider is read before the tween below lowers it. Only a fully raised one sounds: a reset
    // at 0.6 is silent.
    if (Slider() >= 1.0f && _isActive) Play(audioFragment.get());
    TweenSlider(0.0f);
}

float PuzzleFragmentButton::Slider() const {
    const Engine::VisualEffect* effect = visualEffect.get();
    return effect && effect->HasFloat(kSlider) ? effect->GetFloat(kSlider) : 0.0f;
}

void PuzzleFragmentButton::TweenSlider(float to) {
    Engine::VisualEffect* effect = visualEffect.get();
    if (!effect) return;
    // Starting from the present value lets a reversal continue without a jump: from 0.4 to 1, t =
    // 0.5 gives 0.7.
    const float from = Slider();
    Engine::Ref<Engine::VisualEffect> target(effect);
    Heddlow::Utilities::Ticker::Tween(SliderSeconds, [target, from, to](float t) {
        if (Engine::VisualEffect* e = target.get()) e->SetFloat(kSlider, from + (to - from) * t);
    });
}

void PuzzleFragmentButton::Play(AudioSystem::AudioEventTrigger* sound) {
    if (sound) sound->OnPlay(gameObject());
}

}  // namespace Zephyn::PuzzleBlocks
