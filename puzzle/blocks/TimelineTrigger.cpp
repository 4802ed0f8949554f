/*
 * Registers as the occupant of its cell and starts the timeline on each cursor touch.
 */
#include "puzzle/blocks/TimelineTrigger.h"

#include "engine/content/TypeRegistry.h"
#include "puzzle/GridCube.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::TimelineTrigger)

void TimelineTrigger::Init(PuzzleController*) {
    GridCube* cell = gridCube.get();
    // If neither source gives a cell, the trigger registers nowhere.
    if (!cell) cell = GetComponentInParent<GridCube>(true);
    _parentGridCube = cell;
    if (cell) cell->SetOccupiedBy(this);
}

void TimelineTrigger::CursorTouch(Engine::Vector2) {
    if (Engine::PlayableDirector* director = timeline.get()) director->Play();
}

}  // namespace Zephyn::PuzzleBlocks
