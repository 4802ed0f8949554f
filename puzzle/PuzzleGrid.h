#pragma once
// The grid of one puzzle. At set-up it collects the cells beneath the puzzle, the cell features,
// the ice blocks and the fragment groups of a broken puzzle, groups the remaining cells into random
// fragment groups, and from then on answers questions by grid position and hands puzzle-wide
// changes to its cells, features and groups. It also shifts whole rows and columns for the push
// blocks.
//
// Two sets of cells: the playable ones (the field), which every lookup by position searches in
// order, and all cells, which add the push-block cells waiting outside the field. Lookups are
// linear: grids are small, and the order of the field is part of what the game does.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/VectorInt.h"
#include "puzzle/IPlanetPuzzleScript.h"
#include "puzzle/IPuzzleBlockFeature.h"

namespace Zephyn {

class GridCube;
class GridObjectBase;
class PuzzleController;
namespace PuzzleBlocks {
class FragmentGroup;
class IceBlock;
}  // namespace PuzzleBlocks

class PuzzleGrid : public Engine::Behaviour, public IPlanetPuzzleScript {
    ZE_OBJECT(PuzzleGrid, "Zephyn.PuzzleGrid", Engine::Behaviour)

public:
    // The look of a broken puzzle's fragment groups.
    enum class BrokenStates { FullyBroken = 0, HalfBroken = 1, BrokenHidden = 2, NotBroken = 3 };

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Bounds over the playable cells at set-up; they start at (100, 100) and (0, 0), so they are
    // exact only for coordinates in 0..99, and are never recomputed.
    Engine::Vector2Int sizeMin() const { return _sizeMin; }
    Engine::Vector2Int sizeMax() const { return _sizeMax; }
    const std::vector<Engine::Ref<GridCube>>& AllBlocks() const { return _allCubes; }
    // The field, in lookup order.
    const std::vector<Engine::Ref<GridCube>>& LevelBlocks() const { return _levelCubes; }
    const std::vector<Engine::Ref<PuzzleBlocks::FragmentGroup>>& FragmentGroups() const { return _gridCubeGroups; }
    const std::vector<Engine::Ref<PuzzleBlocks::IPuzzleBlockFeature>>& BlockFeatures() const { return _blockFeatures; }
    Zephyn::PuzzleController* PuzzleController() const { return _puzzleController.get(); }
    int AddedInteractiveObjects() const { return _addedInteractiveObjects; }
    // Whether the grid's teleport cells form a pair; a grid with other than none or two pairs none.
    bool TeleportsPaired() const { return _teleportsPaired; }

    void Init(Zephyn::PuzzleController* puzzleController) override;
    // Fragments hide while a puzzle is being played; then every cell, then every feature.
    void SetActive(bool state) override;
    void SetLookAt(bool state) override;
    void SetIsLocked(bool state);
    void SetCompleted();
    void Reset();
    // Tap input of the sound emitters.
    void SetInputActive(bool state);
    void SetBrokenState(BrokenStates newBrokenState);
    void SetBrokenBlocksHidden(bool state);
    // A completed puzzle is assembled at once whatever is asked.
    void SetPuzzleIsBroken(bool state, bool instant);
    bool IsAnimatingFragments() const;
    void RecenterFragments();
    // The mean world position of all cells; zero without cells.
    Engine::Vector3 GetGridWorldCenter() const;
    void IncrementAddedPushBlocks() { ++_addedInteractiveObjects; }

    // The first playable cell at that position, or null; a push-block cell is never found.
    GridCube* GetGridBlock(Engine::Vector2Int position) const;
    // The first playable cell within 0.1 of localPosition over x and z, or null.
    GridCube* GetGridBlock(const Engine::Vector3& localPosition) const;
    // The partner of a teleport cell, or null: also for every cell of a grid whose teleports do not
    // come as one pair. Callers treat a teleport without partner as a plain cell.
    GridCube* GetOtherTeleport(const GridCube* currentTeleport) const;
    // The cells of a straight leg from startPoint: the cell at the start (null when none), then the
    // playable cells met while stepping toward endPoint, for at most 10 steps.
    std::vector<GridCube*> GetBlocksInBetween(Engine::Vector2Int startPoint, Engine::Vector2Int endPoint) const;
    // Sound-emitter cells among all cells, those outside the field included.
    int GetEmitterCount() const;
    Engine::Vector3 GridToWorldPos(Engine::Vector2Int position) const {
        return {float(position.x), 0.0f, float(position.y)};
    }

    // A row is the y of a horizontal line (|direction.y| < |direction.x|), else the x of a column.
    // The playable cells and ice blocks of the line, ordered along direction from the side the push
    // comes from.
    std::vector<GridObjectBase*> GetBlockRow(int row, Engine::Vector2Int direction) const;
    // The push-block cells on the line, then the ice blocks riding the last of them.
    std::vector<GridObjectBase*> GetPushedBlocks(int row, Engine::Vector2Int pushAxis) const;
    // The first cell of the line on the side the push comes from.
    Engine::Vector2Int GetGotoPosition(int row, Engine::Vector2Int pushDirection) const;
    // Moves the push-block cell of the line in at the near edge, the line on by one, and makes the
    // cell pushed out at the far edge the new push block, facing back.
    void PushRow(int thisRow, Engine::Vector2Int pushDirection, int index, bool instant);
    // Cells that are not yet playable join the field; other objects are skipped.
    void AddToGrid(const std::vector<GridObjectBase*>& objects);
    void RemoveFromGrid(GridCube* cube);

private:
    void MakeRandomGroups();
    void FindOneGroup();
    void CheckTeleports();

    Engine::Vector2Int _sizeMin{100, 100};
    Engine::Vector2Int _sizeMax{0, 0};
    std::vector<Engine::Ref<GridCube>> _levelCubes;
    std::vector<Engine::Ref<GridCube>> _allCubes;
    std::vector<Engine::Ref<PuzzleBlocks::IPuzzleBlockFeature>> _blockFeatures;
    std::vector<Engine::Ref<PuzzleBlocks::IceBlock>> _iceBlocks;
    Engine::Ref<Zephyn::PuzzleController> _puzzleController;
    int _pushBlockCount = 0;
    std::vector<Engine::Ref<PuzzleBlocks::FragmentGroup>> _gridCubeGroups;
    int _addedInteractiveObjects = 0;
    std::vector<Engine::Ref<GridCube>> _availableObjects;
    bool _teleportsPaired = true;
};

}  // namespace Zephyn
