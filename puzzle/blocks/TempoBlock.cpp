/*
 * Flips a cell between open and closed on the quarter ticks of the metronome. SetIsPuzzleActive
 * subscribes OnTick4, which counts the quarters and calls Toggle on those that are due; Toggle
 * changes the cell and starts the matching animation. The stored _clock doubles as the record of
 * being subscribed, and Leave clears it on deactivation, reset and destruction.
 */
#include "puzzle/blocks/TempoBlock.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/ToggleBlockAnimation.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/Planet.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::TempoBlock)

namespace {
constexpr float kFlipSpeed = 0.8f;
}

GridCube* TempoBlock::Cell() {
    // Looked up on first use and again until found, so callers do not depend on Start having run.
    if (!_gridCube.get()) _gridCube = GetComponent<GridCube>();
    return _gridCube.get();
}

void TempoBlock::Start() {
    GridCube* cell = Cell();
    if (!cell) return;
    if (Engine::GameObject* body = cell->gfxObject.get()) body->SetActive(false);
    if (reverse) cell->SetTraversable(!cell->isTraverseAble, false);
}

void TempoBlock::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _animator = GetComponentInChildren<ToggleBlockAnimation>(true);
    const Planet* planet = puzzleController ? puzzleController->Planet() : nullptr;
    if (ToggleBlockAnimation* animation = _animator.get())
        animation->SetMaterials(planet ? planet->PlanetStyleObject() : nullptr);
}

void TempoBlock::SetIsPuzzleActive(bool state) {
    if (!state) {
        Leave();
        return;
    }
    if (_clock.get()) return;
    AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance();
    if (!clock) return;
    clock->OnTick4.Add(this, &TempoBlock::OnTick4);
    _clock = clock;
}

// Listening resumes only with the next SetIsPuzzleActive(true).
void TempoBlock::Reset() { Leave(); }

void TempoBlock::Leave() {
    if (AudioSystem::Metronome* clock = _clock.get()) clock->OnTick4.Remove(this, &TempoBlock::OnTick4);
    _clock = nullptr;
}

void TempoBlock::OnDestroy() { Leave(); }

void TempoBlock::OnTick4() {
    // The flip comes while the count is even, before it rises: the first quarter heard flips.
    if (doubleTempo || _count % 2 == 0) Toggle();
    // Rises even when Toggle skips its flip, so a covered cell keeps its beat. After three
    // quarters the count is 3, and the next activation then starts with a quarter that does not
    // flip.
    ++_count;
}

void TempoBlock::Toggle() {
    GridCube* cell = Cell();
    if (!cell) return;
    PuzzleController* puzzle = _puzzleController.get();
    PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    // Both conditions are needed: an occupied cell off the path still flips, and so does an empty
    // cell under it. A skipped flip is not made up later.
    if (cell->IsOccupied() && path && path->GetPathPoint(cell->gridPosition)) return;
    const bool open = !cell->isTraverseAble;
    cell->SetTraversable(open, true);
    if (ToggleBlockAnimation* animation = _animator.get()) animation->Toggle(open, kFlipSpeed);
}

}  // namespace Zephyn::PuzzleBlocks
