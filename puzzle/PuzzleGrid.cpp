/*
 * Keeps the cells of one puzzle, finds them by position, spreads state changes over them and
 * pushes rows through the grid. Init sorts the child cubes into two lists: _allCubes holds each of
 * them, _levelCubes only those in play, while pushable cubes wait outside. Position lookups and
 * rows read _levelCubes, so PushRow must keep it current by adding the cell that enters and
 * removing the one that leaves. The bounds are measured once in Init and stay fixed through later
 * pushes. Fragment groups, authored or generated at random, carry the broken state of the cells.
 */
#include "puzzle/PuzzleGrid.h"

#include <algorithm>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/FragmentGroup.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/SoundEmitter.h"
#include "puzzle/blocks/TempoMovingObstacle.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzleGrid)

using Engine::Vector2Int;
using PuzzleBlocks::FragmentGroup;
using PuzzleBlocks::IceBlock;
using PuzzleBlocks::IPuzzleBlockFeature;

namespace {
constexpr int kMaxGeneratedGroups = 50;
// The random walk may cross its own cells, so without this bound it could go on for a very long
// time.
constexpr int kMaxGroupWalk = 60;
constexpr int kMaxLegSteps = 10;

Vector2Int RandomDirection() {
    switch (Engine::Random::Range(0, 4)) {
        case 0: return {-1, 0};
        case 1: return {1, 0};
        case 2: return {0, 1};
        default: return {0, -1};
    }
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The larger component decides. Equal ones, (0, 0) included, count as vertical.
bool Horizontal(Vector2Int direction) { return std::abs(direction.y) < std::abs(direction.x); }
}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

void PuzzleGrid::Init(Zephyn::PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    _allCubes.clear();
    _blockFeatures.clear();
    _iceBlocks.clear();

    for (GridCube* cube : gameObject()->GetComponentsInChildren<GridCube>(true)) {
        _allCubes.emplace_back(cube);
        // Positions must be current before the bounds and the sort key below read them.
        cube->RefreshGridPosition();
        // A pushable cube stays out of the playable list, so lookups, bounds and rows do not see
        // it until a push brings it in.
        if (cube->isPushAble)
            ++_pushBlockCount;
        else
            _levelCubes.emplace_back(cube);
    }
    for (IPuzzleBlockFeature* feature : gameObject()->GetComponentsInChildren<IPuzzleBlockFeature>(false))
        _blockFeatures.emplace_back(feature);

    // Starts with the bounds the wrong way round so that the first cell replaces them, which holds
    // for coordinates from 0 to 100. Cells (1, 2) and (4, 3) give a minimum of (1, 2) and a
    // maximum of (4, 3).
    _sizeMin = {100, 100};
    _sizeMax = {0, 0};
    for (const auto& ref : _levelCubes) {
        const GridCube* cube = ref.get();
        if (!cube) continue;
        _sizeMin = Vector2Int::Min(_sizeMin, cube->gridPosition);
        _sizeMax = Vector2Int::Max(_sizeMax, cube->gridPosition);
    }

    Planet* planet = puzzleController ? puzzleController->Planet() : nullptr;
    // With breaking disabled no group is collected, so the calls that set broken states later loop
    // over nothing. A missing planet does not count as disabled.
    if (!(planet && planet->disablePlanetBroken)) {
        for (FragmentGroup* group : gameObject()->GetComponentsInChildren<FragmentGroup>(false)) {
            group->RemoveGridCubesWithWrongParents();
            // Passed on as a copy, so that the group can rewrite its own list while it reads the
            // argument.
            std::vector<Engine::Ref<GridCube>> cells = group->gridCubeList;
            group->Init(planet, transform(), cells);
            _gridCubeGroups.emplace_back(group);
        }
        // Runs after the authored groups because it takes only cells that report no group yet.
        MakeRandomGroups();
    }

    for (IceBlock* ice : gameObject()->GetComponentsInChildren<IceBlock>(true)) {
        _iceBlocks.emplace_back(ice);
        ice->Init(puzzleController);
    }
    // Goes over _allCubes so that cubes waiting outside are set up as well, before a push needs
    // them.
    for (const auto& ref : _allCubes)
        if (GridCube* cube = ref.get()) cube->Init(puzzleController);
    for (const auto& ref : _blockFeatures)
        if (IPuzzleBlockFeature* feature = ref.get()) feature->Init(puzzleController);

    // The key uses the largest y, not the width, so keys of different cells may collide; the
    // stable sort keeps such cells in hierarchy order, which lookups by position then follow.
    const int stride = _sizeMax.y;
    std::stable_sort(_levelCubes.begin(), _levelCubes.end(), [stride](const auto& a, const auto& b) {
        const GridCube* ca = a.get();
        const GridCube* cb = b.get();
        // Empty refs sort as key 0, which keeps the comparison consistent.
        const int ka = ca ? ca->gridPosition.x + ca->gridPosition.y * stride : 0;
        const int kb = cb ? cb->gridPosition.x + cb->gridPosition.y * stride : 0;
        return ka < kb;
    });

    CheckTeleports();
}

void PuzzleGrid::CheckTeleports() {
    int count = 0;
    for (const auto& ref : _levelCubes)
        if (const GridCube* cube = ref.get(); cube && cube->isTeleport) ++count;
    // No teleports at all is fine too, so such a puzzle logs no error. GetOtherTeleport relies on
    // this flag and finds no partner for other counts.
    _teleportsPaired = count == 0 || count == 2;
    if (!_teleportsPaired)
        Engine::Debug::LogError("puzzle grid has " + std::to_string(count) +
                                    " teleport cells; teleports work in one pair, so none of them is paired",
                                this);
}

void PuzzleGrid::MakeRandomGroups() {
    _availableObjects.clear();
    // Gathers the cells left over by the authored groups; each round of FindOneGroup then takes
    // out the cells it used.
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get(); cube && !cube->IsInFragmentGroup()) _availableObjects.emplace_back(cube);
    // Cells still left after the last round stay without a group and do not take part in broken
    // states.
    for (int i = 0; i < kMaxGeneratedGroups && !_availableObjects.empty(); ++i) FindOneGroup();
}

void PuzzleGrid::FindOneGroup() {
    // Grows a group by walking from the first free cell, straight on while there is a cell ahead.
    // If the newly drawn direction leads nowhere either, the walk ends, so a group may consist of
    // a single cell.
    Vector2Int d = RandomDirection();
    std::vector<Engine::Ref<GridCube>> group;
    GridCube* first = _availableObjects.front().get();
    group.emplace_back(first);
    GridCube* c = first ? GetGridBlock(first->gridPosition + d) : nullptr;
    // The walk stops at cells of earlier groups, not at cells already in its own list.
    for (int i = 0; i < kMaxGroupWalk && c && !c->IsInFragmentGroup(); ++i) {
        group.emplace_back(c);
        // The direction changes only at an edge or a gap. From x = 0 in a row that ends at 3, a
        // walk along (1, 0) takes 1, 2 and 3 and draws a new direction there.
        if (!GetGridBlock(c->gridPosition + d)) d = RandomDirection();
        c = GetGridBlock(c->gridPosition + d);
    }

    Engine::GameObject* go = Engine::GameObject::Create("PuzzleGroup(generated)", transform());
    auto* fragmentGroup = go->AddComponent<FragmentGroup>();
    fragmentGroup->Init(_puzzleController.get() ? _puzzleController->Planet() : nullptr, transform(), group);
    _gridCubeGroups.emplace_back(fragmentGroup);

    // Compares the pointers held by the refs. The starting cell is in the group as well, so the
    // next round begins with another one.
    std::erase_if(_availableObjects, [&group](const Engine::Ref<GridCube>& a) {
        return std::any_of(group.begin(), group.end(), [&a](const Engine::Ref<GridCube>& g) { return g.raw() == a.raw(); });
    });
}

// ---- puzzle-wide changes ----------------------------------------------------------------------

void PuzzleGrid::SetActive(bool state) {
    // Depends on whether the game has a current puzzle at all and not on the state passed in, so a
    // grid that is switched off hides its broken blocks too while another puzzle is played.
    SetBrokenBlocksHidden(GameHandler::Instance()->CurrentPuzzle() != nullptr);
    // Cubes waiting outside are switched as well, unlike in the look-at, lock and completion
    // calls, which reach only the playable cells.
    for (const auto& ref : _allCubes)
        if (GridCube* cube = ref.get()) cube->SetIsActive(state);
    for (const auto& ref : _blockFeatures)
        if (IPuzzleBlockFeature* feature = ref.get()) feature->SetIsPuzzleActive(state);
}

void PuzzleGrid::SetLookAt(bool state) {
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get()) cube->SetLookAt(state);
}

void PuzzleGrid::SetIsLocked(bool state) {
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get()) cube->SetIsLocked(state);
}

void PuzzleGrid::SetCompleted() {
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get()) cube->SetCompleted();
}

void PuzzleGrid::Reset() {
    // Only the features are told; the cells themselves keep their places, so pushed rows are not
    // moved back here.
    for (const auto& ref : _blockFeatures)
        if (IPuzzleBlockFeature* feature = ref.get()) feature->Reset();
}

void PuzzleGrid::SetInputActive(bool state) {
    // Uses _allCubes so that an emitter on a cell waiting outside already has the right input
    // state when it is pushed in.
    for (const auto& ref : _allCubes) {
        GridCube* cube = ref.get();
        if (!cube || !cube->isSoundEmitter) continue;
        if (PuzzleBlocks::SoundEmitter* emitter = cube->currentSoundEmitter.get()) emitter->SetInputActive(state);
    }
}

void PuzzleGrid::SetBrokenState(BrokenStates newBrokenState) {
    for (const auto& ref : _gridCubeGroups)
        if (FragmentGroup* group = ref.get()) group->SetBrokenState(newBrokenState);
}

void PuzzleGrid::SetBrokenBlocksHidden(bool state) {
    SetBrokenState(state ? BrokenStates::BrokenHidden : BrokenStates::HalfBroken);
}

void PuzzleGrid::SetPuzzleIsBroken(bool state, bool instant) {
    const Zephyn::PuzzleController* puzzle = _puzzleController.get();
    const bool completed = puzzle && puzzle->IsCompleted();
    for (const auto& ref : _gridCubeGroups) {
        FragmentGroup* group = ref.get();
        if (!group) continue;
        // A completed puzzle cannot be broken: the request turns into an instant repair, whatever
        // the instant argument says.
        if (state && completed)
            group->SetIsBroken(false, true);
        else
            group->SetIsBroken(state, instant);
    }
}

bool PuzzleGrid::IsAnimatingFragments() const {
    for (const auto& ref : _gridCubeGroups)
        if (const FragmentGroup* group = ref.get(); group && group->IsAnimating()) return true;
    return false;
}

void PuzzleGrid::RecenterFragments() {
    for (const auto& ref : _gridCubeGroups)
        if (FragmentGroup* group = ref.get()) group->SetPosition(transform()->position());
}

// Averages the cubes waiting outside too, so they pull the centre towards their side. A grid
// without cubes gives the zero vector, not a division by zero.
Engine::Vector3 PuzzleGrid::GetGridWorldCenter() const {
    Engine::Vector3 sum;
    int n = 0;
    for (const auto& ref : _allCubes)
        if (const GridCube* cube = ref.get()) {
            sum += cube->transform()->position();
            ++n;
        }
    return n ? sum / float(n) : Engine::Vector3();
}

// ---- lookups ----------------------------------------------------------------------------------

GridCube* PuzzleGrid::GetGridBlock(Vector2Int position) const {
    // A linear search in list order, so the first of two cells at one position wins. Null means no
    // playable cell there, which includes cubes waiting outside.
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get(); cube && cube->gridPosition == position) return cube;
    return nullptr;
}

GridCube* PuzzleGrid::GetGridBlock(const Engine::Vector3& localPosition) const {
    for (const auto& ref : _levelCubes) {
        GridCube* cube = ref.get();
        if (!cube) continue;
        const Engine::Vector3 p = cube->transform()->localPosition();
        const float dx = p.x - localPosition.x;
        const float dz = p.z - localPosition.z;
        if (dx * dx + dz * dz < 0.1f * 0.1f) return cube;
    }
    return nullptr;
}

GridCube* PuzzleGrid::GetOtherTeleport(const GridCube* currentTeleport) const {
    // Without a proper pair the first other teleport found would be an arbitrary choice, so there
    // is none.
    if (!_teleportsPaired) return nullptr;
    for (const auto& ref : _levelCubes)
        if (GridCube* cube = ref.get(); cube && cube != currentTeleport && cube->isTeleport) return cube;
    return nullptr;
}

std::vector<GridCube*> PuzzleGrid::GetBlocksInBetween(Vector2Int startPoint, Vector2Int endPoint) const {
    // The start is entered untested, so the first element is null when no playable cell lies
    // there.
    std::vector<GridCube*> cells{GetGridBlock(startPoint)};
    if (startPoint == endPoint) return cells;
    // Moves one cell per step along a straight leg, with the end included: (1, 2) to (4, 2) steps
    // by (1, 0) over x = 2, 3 and 4. On a leg that is neither straight nor an exact diagonal the
    // end is not met, and the step limit ends the walk.
    const Vector2Int step(Sign(endPoint.x - startPoint.x), Sign(endPoint.y - startPoint.y));
    Vector2Int p = startPoint;
    // Only ten steps are walked, so a longer slide reports its first ten cells past the start.
    for (int i = 0; i < kMaxLegSteps; ++i) {
        p += step;
        // A gap adds nothing but does not stop the walk, so cells beyond it are still reported.
        GridCube* cube = GetGridBlock(p);
        if (cube && std::find(cells.begin(), cells.end(), cube) == cells.end()) cells.push_back(cube);
        if (p == endPoint) break;
    }
    return cells;
}

int PuzzleGrid::GetEmitterCount() const {
    int count = 0;
    // Includes emitters on cubes that wait outside the grid, so a push does not change the count.
    for (const auto& ref : _allCubes)
        if (const GridCube* cube = ref.get(); cube && cube->isSoundEmitter) ++count;
    return count;
}

// ---- rows and columns -------------------------------------------------------------------------

std::vector<GridObjectBase*> PuzzleGrid::GetBlockRow(int row, Vector2Int direction) const {
    // For a horizontal direction row is a y coordinate, for a vertical one an x coordinate.
    const bool horizontal = Horizontal(direction);
    std::vector<GridObjectBase*> line;
    auto take = [&](GridObjectBase* o) {
        if (o && (horizontal ? o->gridPosition.y : o->gridPosition.x) == row) line.push_back(o);
    };
    for (const auto& ref : _levelCubes) take(ref.get());
    for (const auto& ref : _iceBlocks) take(ref.get());
    // Bumpy blocks go with their cells as ice blocks do, or a cell would move on without them.
    for (const auto& ref : _blockFeatures) take(dynamic_cast<PuzzleBlocks::BumpyBlock*>(ref.get()));
    if (line.empty()) return line;
    if (direction.x != 0)
        std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->gridPosition.x < b->gridPosition.x; });
    if (direction.y != 0)
        std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->gridPosition.y < b->gridPosition.y; });
    // The line runs along the direction of travel, with the cell that would leave the grid near
    // the end. For (-1, 0) the ascending x order 0, 1, 2 becomes 2, 1, 0.
    if (direction.x + direction.y < 0) std::reverse(line.begin(), line.end());
    return line;
}

std::vector<GridObjectBase*> PuzzleGrid::GetPushedBlocks(int row, Vector2Int pushAxis) const {
    std::vector<GridObjectBase*> entering;
    for (const auto& ref : _allCubes) {
        GridCube* cube = ref.get();
        if (!cube || !cube->isPushAble) continue;
        // The axis only selects between column and row; its sign is not looked at, so a cube
        // waiting at either end of the line qualifies.
        const bool onColumn = std::abs(pushAxis.x) < std::abs(pushAxis.y) && cube->gridPosition.x == row;
        const bool onRow = std::abs(pushAxis.y) < std::abs(pushAxis.x) && cube->gridPosition.y == row;
        if (onColumn || onRow) entering.push_back(cube);
    }
    if (entering.empty()) return entering;
    // Cubes come first, followed by the ice and bumpy blocks that share the position of the last
    // cube found.
    const Vector2Int last = entering.back()->gridPosition;
    for (const auto& ref : _iceBlocks)
        if (IceBlock* ice = ref.get(); ice && ice->gridPosition == last) entering.push_back(ice);
    for (const auto& ref : _blockFeatures)
        if (auto* bumpy = dynamic_cast<PuzzleBlocks::BumpyBlock*>(ref.get()); bumpy && bumpy->gridPosition == last)
            entering.push_back(bumpy);
    return entering;
}

Vector2Int PuzzleGrid::GetGotoPosition(int row, Vector2Int pushDirection) const {
    // The entry cell lies on the side the push comes from. With x running from 0 to 3 and row 2, a
    // push along (1, 0) enters at (0, 2) and one along (-1, 0) at (3, 2).
    if (pushDirection.x + pushDirection.y <= 0)
        return std::abs(pushDirection.x) < std::abs(pushDirection.y) ? Vector2Int(row, _sizeMax.y)
                                                                      : Vector2Int(_sizeMax.x, row);
    return pushDirection.x < pushDirection.y ? Vector2Int(row, _sizeMin.y) : Vector2Int(_sizeMin.x, row);
}

void PuzzleGrid::PushRow(int thisRow, Vector2Int pushDirection, int index, bool instant) {
    // Collected before anything moves. For row 2, x from 0 to 3 and a push along (1, 0), the
    // waiting cube goes to (0, 2), the cells at 0 to 3 move to 1 to 4, and the one at 4 leaves the
    // grid.
    const std::vector<GridObjectBase*> entering = GetPushedBlocks(thisRow, pushDirection);
    // With no cube waiting on this line the push is dropped before anything has changed.
    if (entering.empty()) {
        Engine::Debug::Log("pushblock is null " + std::to_string(thisRow) + " " + pushDirection.ToString());
        return;
    }
    for (GridObjectBase* o : entering) {
        o->gameObject()->SetActive(true);
        o->SetIsHoveringOutsidePuzzle(false, nullptr);
        if (auto* cube = dynamic_cast<GridCube*>(o)) cube->SetGridPosition(GetGotoPosition(thisRow, pushDirection), instant);
    }

    // The entering cell is not yet playable, so the line does not hold it.
    std::vector<GridObjectBase*> outside;
    GridCube* endCube = nullptr;
    for (GridObjectBase* o : GetBlockRow(thisRow, pushDirection)) {
        o->SetGridPosition(o->gridPosition + pushDirection, instant);
        const Vector2Int p = o->gridPosition;
        // Compared with the bounds from Init, which do not grow with a push; otherwise no cell
        // would ever count as outside.
        if (p.x > _sizeMax.x || p.y > _sizeMax.y || p.x < _sizeMin.x || p.y < _sizeMin.y) {
            outside.push_back(o);
            if (auto* cube = dynamic_cast<GridCube*>(o)) endCube = cube;
        }
    }
    // Added only after the line has moved; earlier, the new cell would be shifted off its entry
    // place together with the others.
    AddToGrid(entering);
    // A moving obstacle's hold is on its cell, which has moved: the obstacle goes along.
    for (const auto& ref : _blockFeatures)
        if (auto* obstacle = dynamic_cast<TempoMovingObstacle*>(ref.get())) obstacle->FollowHeldCell();

    if (!endCube) {
        Engine::Debug::Log("couldn't find end cube, this is pretty bad!!!");
        return;
    }
    PuzzleBlocks::PushBlock* pushBlock = endCube->SetPushAble(true, index);
    // The cell now waits on the far side, so its next push runs the opposite way: after (1, 0) it
    // comes back along (-1, 0).
    pushBlock->Reverse(thisRow, -pushDirection, this);
    // Ice and bumpy blocks that left with the cell hover beside the grid with it, tied to the same
    // push block.
    for (GridObjectBase* o : outside) o->SetIsHoveringOutsidePuzzle(true, pushBlock);
    // Leaves only the playable list. The cube stays in _allCubes, which is where GetPushedBlocks
    // looks for it at the next push.
    RemoveFromGrid(endCube);
}

void PuzzleGrid::AddToGrid(const std::vector<GridObjectBase*>& objects) {
    for (GridObjectBase* o : objects) {
        auto* cube = dynamic_cast<GridCube*>(o);
        if (!cube) continue;
        // A cell listed twice would appear twice in GetBlockRow, and PushRow would then move it
        // two places. Ice and bumpy blocks are passed over, as they have lists of their own.
        const bool playable = std::any_of(_levelCubes.begin(), _levelCubes.end(),
                                          [cube](const Engine::Ref<GridCube>& r) { return r.raw() == cube; });
        if (!playable) _levelCubes.emplace_back(cube);
    }
}

void PuzzleGrid::RemoveFromGrid(GridCube* cube) {
    // Matches by identity and not by position, since the leaving cell may share its coordinates
    // with nothing in play. A cube that is not listed is ignored.
    auto it = std::find_if(_levelCubes.begin(), _levelCubes.end(), [cube](const Engine::Ref<GridCube>& r) { return r.raw() == cube; });
    if (it != _levelCubes.end()) _levelCubes.erase(it);
}

}  // namespace Zephyn
