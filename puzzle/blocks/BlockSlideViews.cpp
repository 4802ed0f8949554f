/*
 * Adapts the running puzzle to the two read-only views that BlockSlide::Compute scans. LiveGrid
 * turns each asked position into a cell snapshot through ReadSlideCell, and LivePath searches the
 * path's point list in place. ComputeLiveBlockSlide builds both on the stack for one call, so
 * their raw pointers need to hold only that long. Nothing here changes the puzzle; placing the
 * block at the result is left to the caller.
 */
#include "puzzle/blocks/BlockSlideViews.h"

#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/path/PuzzlePathController.h"

namespace Zephyn::PuzzleBlocks {

using Engine::Vector2Int;

SlideCell ReadSlideCell(const GridCube* cube, const PuzzleGrid*) {
    SlideCell out;
    // A position without a playable cell arrives here as null and becomes a default SlideCell, so
    // callers need no null test.
    if (!cube) return out;
    out.exists = true;
    out.traversable = cube->isTraverseAble;
    out.blocked = cube->isBlocked();
    out.occupied = cube->IsOccupied();
    // The occupier kinds are asked for only on an occupied cell; a free one reports neither ice
    // nor bumpy block.
    out.iceBlock = out.occupied && cube->IsOccupiedByIceBlock() != nullptr;
    out.bumpyBlock = out.occupied && cube->IsOccupiedByBumpy() != nullptr;
    out.soundEmitter = cube->isSoundEmitter;
    out.teleport = cube->isTeleport;
    out.fragmentButton = cube->isFragmentButton;
    out.connection = cube->IsPuzzleConnection();
    return out;
}

namespace {
class LiveGrid : public SlideGridView {
public:
    explicit LiveGrid(const PuzzleGrid* grid) : _grid(grid) {}
    SlideCell Cell(Vector2Int position) const override { return ReadSlideCell(_grid->GetGridBlock(position), _grid); }
    bool OtherTeleport(Vector2Int position, Vector2Int& partner) const override {
        // The lookup may pass null on, and partner is written only when a teleport partner was
        // found.
        const GridCube* other = _grid->GetOtherTeleport(_grid->GetGridBlock(position));
        if (!other) return false;
        partner = other->gridPosition;
        return true;
    }

private:
    const PuzzleGrid* _grid;
};

class LivePath : public SlidePathView {
public:
    explicit LivePath(const PuzzlePathController::PathPointList* points) : _points(points) {}
    int Count() const override { return _points ? int(_points->size()) : 0; }
    // Needs a non-empty list: unlike Count and FirstIndexAt, it does not test for null or zero
    // points.
    Vector2Int LastDirection() const override { return _points->back()->GetDirection(); }
    int FirstIndexAt(Vector2Int position) const override {
        if (!_points) return -1;
        // The lowest index wins when a position occurs twice, and null entries are skipped. IsTurn
        // and IsTeleportPoint test neither range nor null, so they should be given an index found
        // here.
        for (size_t i = 0; i < _points->size(); ++i)
            if ((*_points)[i] && (*_points)[i]->GetPosition() == position) return int(i);
        return -1;
    }
    bool IsTurn(int index) const override { return (*_points)[size_t(index)]->isTurn; }
    bool IsTeleportPoint(int index) const override {
        const auto& p = (*_points)[size_t(index)];
        return p->isTeleportIn || p->isTeleportOut;
    }

private:
    const PuzzlePathController::PathPointList* _points;
};
}  // namespace

void ComputeLiveBlockSlide(PuzzleController* puzzle, BlockSlideRule rule, Vector2Int start, Vector2Int direction,
                           BlockSlideResult& result) {
    const PuzzleGrid* grid = puzzle ? puzzle->PuzzleGrid() : nullptr;
    if (!grid) {
        // With no cell at any position the scan breaks in its first step, so the block ends where
        // it started.
        struct NoGrid : SlideGridView {
            SlideCell Cell(Vector2Int) const override { return {}; }
            bool OtherTeleport(Vector2Int, Vector2Int&) const override { return false; }
        };
        BlockSlide::Compute(NoGrid(), LivePath(nullptr), rule, start, direction, result);
        return;
    }
    PuzzlePathController* path = puzzle->PuzzlePathController();
    // A puzzle without a path controller counts as having an empty path, so only the cells can
    // stop the block.
    const LivePath livePath(path ? &path->GetPathPoints() : nullptr);
    BlockSlide::Compute(LiveGrid(grid), livePath, rule, start, direction, result);
}

}  // namespace Zephyn::PuzzleBlocks
