// The puzzle grid: set-up from a small scene, the field's order and bounds, lookups by position,
// straight legs, rows and the row push, emitter counts, random fragment groups and teleport pairs.
#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleFixture.h"
#include "puzzle/blocks/FragmentGroup.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"

using namespace Engine;
using namespace PuzzleTest;
using Zephyn::GridObjectBase;
using Zephyn::PuzzleBlocks::FragmentGroup;
using Zephyn::PuzzleBlocks::IceBlock;
using V = Vector2Int;
using Vs = std::vector<V>;

namespace {

// The tests here share one order: cells and features go under the puzzle first, SetUpPuzzles then
// builds the grid from them, and lookups and pushes on p.grid come last. A cell added after the
// set-up call would not be part of what that call collected.
class GridSetup : public PuzzleWorld {
protected:
    // A planet that never breaks, so the grids make no fragment groups unless a test asks.
    Planet* Unbroken() {
        // The flag has to be set before SetUpPuzzles, because the fragment groups are made during
        // that call. APlanetThatNeverBreaksMakesNoGroups checks the same switch on its own.
        Planet* planet = MakePlanet();
        planet->disablePlanetBroken = true;
        return planet;
    }
};

TEST_F(GridSetup, CollectsCellsInHierarchyOrderAndKeepsPushBlockCellsOutOfTheField) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    GridCube* a = AddCell(p, 1, 0);
    GridCube* hidden = AddCell(p, 0, 0, {.active = false});
    // This cell lies at x = -1, outside the field. It must appear in AllBlocks but in neither
    // LevelBlocks nor the bounds.
    GridCube* push = AddCell(p, -1, 1, {.pushAble = true});
    GridCube* b = AddCell(p, 1, 1);
    // A cell nested below another object is still found, after its parent.
    GameObject* group = world.Create("Group", p.object()->transform());
    GridCube* nested = AddCell(group->transform(), 0, 1);
    TraceFeature* active = AddFeature(p, "active");
    TraceFeature* sleeping = AddFeature(p, "sleeping");
    // Switched off before the set-up, so the grid passes it over and its trace stays empty. Cells
    // are treated differently: the inactive one above is collected and switched on.
    sleeping->gameObject()->SetActive(false);
    SetUpPuzzles(planet);

    // Hierarchy order, not position order: the nested cell comes last because its parent was
    // created after the direct cells.
    EXPECT_EQ(Positions(p.grid->AllBlocks()), (Vs{{1, 0}, {0, 0}, {-1, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(p.grid->AllBlocks()[1].get(), hidden);
    // The field is sorted by x + y * 1 (the largest y): (1, 0) and (0, 1) share key 1 and keep
    // their hierarchy order.
    EXPECT_EQ(Positions(p.grid->LevelBlocks()), (Vs{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Taken over the field alone. Had the push cell at (-1, 1) counted, the smallest x would be
    // -1.
    EXPECT_EQ(p.grid->sizeMin(), V(0, 0));
    EXPECT_EQ(p.grid->sizeMax(), V(1, 1));
    EXPECT_TRUE(hidden->gameObject()->activeSelf()) << "set-up switches every cell on";
    EXPECT_EQ(p.grid->GetGridBlock(V(-1, 1)), nullptr) << "a push-block cell outside the field is never found";
    EXPECT_EQ(p.grid->GetGridBlock(V(1, 1)), b);
    EXPECT_EQ(p.grid->GetGridBlock(V(1, 0)), a);
    // The point is 0.05 and 0.06 away from cell (0, 1) in x and z, which is near enough to count
    // as that cell. The height of 3 plays no part.
    EXPECT_EQ(p.grid->GetGridBlock(Vector3(0.05f, 3.0f, 1.06f)), nested) << "the local lookup ignores height";
    // Halfway between (0, 1) and (1, 1). Both cells exist, yet neither is near enough, so the
    // lookup does not simply pick the closest one.
    EXPECT_EQ(p.grid->GetGridBlock(Vector3(0.5f, 0.0f, 1.0f)), nullptr);
    EXPECT_EQ(p.grid->GetGridBlock(V(5, 5)), nullptr);
    EXPECT_TRUE(push->isPushAble);
    EXPECT_EQ(*active->trace, (std::vector<std::string>{"active init", "active active false"}));
    EXPECT_TRUE(sleeping->trace->empty()) << "only active features belong to the grid";
    // One push cell in the scene, so one entry in the log.
    EXPECT_EQ(world.logs().Count("missing pushblock component"), 1);
}

TEST_F(GridSetup, TheFieldKeyUsesTheLargestYNotTheWidth) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    // Top row first in the hierarchy. Keys x + y * 1 collide in pairs; a key by width would give
    // row order instead.
    for (int y = 1; y >= 0; --y)
        for (int x = 0; x < 4; ++x) AddCell(p, x, y);
    SetUpPuzzles(planet);
    // Example: (0, 1) and (1, 0) both have key 1, and (0, 1) comes first because the top row was
    // added first. The sort therefore has to keep the order of equal keys. With the width 4 as
    // factor the keys would be 4 and 1, and the bottom row would come out whole before the top
    // one.
    EXPECT_EQ(Positions(p.grid->LevelBlocks()), (Vs{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}));
}

TEST_F(GridSetup, AGridWithoutPlayableCellsKeepsItsStartingBounds) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddCell(p, -1, 0, {.pushAble = true});
    SetUpPuzzles(planet);
    // With no field cell to take in, the minimum stays at its high start and the maximum at its
    // low one, so min is greater than max. Code that loops or averages over the bounds has to
    // allow for that.
    EXPECT_EQ(p.grid->sizeMin(), V(100, 100));
    EXPECT_EQ(p.grid->sizeMax(), V(0, 0));
    // This is the position of the push cell. The midpoint of the untouched bounds would be (50,
    // 50), so the centre cannot come from them.
    EXPECT_EQ(p.grid->GetGridWorldCenter(), Vector3(-1.0f, 0.0f, 0.0f));
}

TEST_F(GridSetup, StraightLegsWalkAtMostTenSteps) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    // Row 0 is full from x 0 to 12; (2, 1) is missing.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x <= 12; ++x)
            if (!(x == 2 && y == 1)) AddCell(p, x, y);
    SetUpPuzzles(planet);

    struct Case {
        V start, end;
        Vs expected;
    };
    // A gap inside a leg is skipped, as (2, 1) is in the third case, while a start without a cell
    // leaves an entry that Positions shows as (-99, -99). From (0, 0) toward (12, 0) the start
    // plus ten steps give eleven cells, so the leg stops at (10, 0) although the row goes on.
    // Toward (3, 1) each axis is clamped to one, so the walk goes by (1, 1) and never meets its
    // end.
    const Case cases[] = {
        {{2, 3}, {2, 3}, {{2, 3}}},
        {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{0, 1}, {4, 1}, {{0, 1}, {1, 1}, {3, 1}, {4, 1}}},
        {{4, 0}, {0, 0}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {{0, 0}, {12, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}},
        // Not on one line: the clamped diagonal, until the field ends and the ten steps run out.
        {{0, 0}, {3, 1}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // No cell at the start: an empty first entry.
        {{-1, 0}, {1, 0}, {{-99, -99}, {0, 0}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Positions(p.grid->GetBlocksInBetween(c.start, c.end)), c.expected)
            << c.start.ToString() << " to " << c.end.ToString();
}

TEST_F(GridSetup, RowsRunAlongThePushFromTheSideItComesFrom) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddField(p, 3, 3);
    GameObject* iceObject = world.Create("Ice", p.object()->transform());
    // Local x and z give grid position (2, 1), the same as a field cell, so a row through it lists
    // that position twice.
    iceObject->transform()->SetLocalPosition(Vector3(2.0f, 1.0f, 1.0f));
    iceObject->AddComponent<IceBlock>();
    SetUpPuzzles(planet);

    struct Case {
        int row;
        V direction;
        Vs expected;
    };
    // The row number is a y for a push along x and an x for a push along y. The line starts at the
    // side the push enters from: direction (1, 0) starts at x = 0, direction (-1, 0) at x = 2. A
    // row outside the field gives an empty line.
    const Case cases[] = {
        {1, {1, 0}, {{0, 1}, {1, 1}, {2, 1}, {2, 1}}},
        {1, {-1, 0}, {{2, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {2, {0, 1}, {{2, 0}, {2, 1}, {2, 1}, {2, 2}}},
        {2, {0, -1}, {{2, 2}, {2, 1}, {2, 1}, {2, 0}}},
        {0, {0, 1}, {{0, 0}, {0, 1}, {0, 2}}},
        {7, {1, 0}, {}},
    };
    for (const Case& c : cases) {
        std::vector<GridObjectBase*> line = p.grid->GetBlockRow(c.row, c.direction);
        Vs positions;
        for (const GridObjectBase* o : line) positions.push_back(o->gridPosition);
        EXPECT_EQ(positions, c.expected) << "row " << c.row << " " << c.direction.ToString();
        const long ice = std::count_if(line.begin(), line.end(), [](GridObjectBase* o) { return o->IsA<IceBlock>(); });
        // A row has three cells, so four entries mean that the ice block is among them.
        EXPECT_EQ(ice, c.expected.size() == 4 ? 1 : 0);
    }
}

TEST_F(GridSetup, APushMovesTheLineOnAndTurnsTheCellPushedOutIntoThePushBlock) {
    struct Case {
        const char* label;
        V pushCell;
        V entry;
        V pushedOut;
        V facing;
    };
    // A 5 x 5 field from (0, 0) to (4, 4).
    const Case cases[] = {
        {"right along row 2", {-1, 2}, {0, 2}, {5, 2}, {-1, 0}},
        {"left along row 2", {5, 2}, {4, 2}, {-1, 2}, {1, 0}},
        {"up column 1", {1, -1}, {1, 0}, {1, 5}, {0, -1}},
        {"down column 1", {1, 5}, {1, 4}, {1, -1}, {0, 1}},
    };
    // Each case gets a planet and puzzle of its own, because a push changes which cells belong to
    // the field.
    for (const Case& c : cases) {
        Planet* planet = Unbroken();
        PuzzleParts p = MakePuzzle(planet, "Puzzle");
        AddField(p, 5, 5);
        GridCube* entering = AddCell(p, c.pushCell.x, c.pushCell.y, {.pushAble = true});
        SetUpPuzzles(planet);
        // One step back from where it will end up: (5, 2) + (-1, 0) = (4, 2), the last cell of the
        // row. It has to be fetched before the push, since afterwards the field no longer finds
        // it.
        GridCube* leaving = p.grid->GetGridBlock(c.pushedOut + c.facing);
        ASSERT_NE(leaving, nullptr) << c.label;
        const V push = -c.facing;
        // A push along x is numbered by its y, a push along y by its x: row 2 for the first case,
        // column 1 for the third.
        const int row = push.x != 0 ? c.entry.y : c.entry.x;
        ASSERT_NE(entering->PushBlock(), nullptr);
        EXPECT_EQ(entering->PushBlock()->PushDirection(), push) << c.label << ": the set-up faces the block into the field";
        EXPECT_EQ(entering->PushBlock()->Row(), row) << c.label;

        // The last argument asks for the move without animation, which is why the local positions
        // can be checked straight after the call.
        p.grid->PushRow(row, push, 0, true);

        EXPECT_EQ(entering->gridPosition, c.entry) << c.label;
        EXPECT_FALSE(entering->isPushAble) << c.label;
        EXPECT_EQ(p.grid->GetGridBlock(c.entry), entering) << c.label << ": the entering cell joins the field";
        EXPECT_EQ(entering->transform()->localPosition(), Vector3(float(c.entry.x), 0.0f, float(c.entry.y))) << c.label;
        EXPECT_EQ(leaving->gridPosition, c.pushedOut) << c.label;
        EXPECT_TRUE(leaving->isPushAble) << c.label;
        EXPECT_EQ(p.grid->GetGridBlock(c.pushedOut), nullptr) << c.label << ": the cell pushed out leaves the field";
        ASSERT_NE(leaving->PushBlock(), nullptr);
        EXPECT_EQ(leaving->PushBlock()->PushDirection(), c.facing) << c.label << ": the new push block faces back";
        EXPECT_EQ(leaving->PushBlock()->Row(), row) << c.label;
        EXPECT_TRUE(leaving->PushBlock()->DidTryToPush()) << c.label;
        // Every other cell of the line moved one step on; the field's size stayed.
        for (int i = 1; i < 5; ++i) {
            const V at = c.entry + push * i;
            GridCube* cell = p.grid->GetGridBlock(at);
            ASSERT_NE(cell, nullptr) << c.label << " " << at.ToString();
            // Cells keep the name of the place they were created at, so the name shows who moved.
            // In the first case (1, 2) must now hold "Cell 0,2".
            EXPECT_EQ(cell->gameObject()->name(), "Cell " + std::to_string((at - push).x) + "," + std::to_string((at - push).y))
                << c.label;
        }
        // One cell came in and one went out, so the count is still 5 times 5.
        EXPECT_EQ(p.grid->LevelBlocks().size(), 25u) << c.label;
        EXPECT_EQ(p.grid->sizeMax(), V(4, 4)) << c.label;
    }
}

TEST_F(GridSetup, AnAnimatedPushMovesTheGridPositionAtOnceAndTheCellsOverAQuarterSecond) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddField(p, 3, 1);
    AddCell(p, -1, 0, {.pushAble = true});
    SetUpPuzzles(planet);
    GridCube* first = p.grid->GetGridBlock(V(0, 0));
    p.grid->PushRow(0, V(1, 0), 0, false);
    EXPECT_EQ(first->gridPosition, V(1, 0));
    // The grid position is already new here while the transform has not moved. Lookups by position
    // see the finished push during the whole animation.
    EXPECT_EQ(first->transform()->localPosition().x, 0.0f);
    // Four frames make 0.2 s, short of the quarter second; the four further down make 0.4 s, well
    // past it. The exact comparison at the end means the move has to finish on the target, not
    // merely near it.
    world.StepFrames(4, 0.05f);
    EXPECT_GT(first->transform()->localPosition().x, 0.0f);
    EXPECT_LT(first->transform()->localPosition().x, 1.0f);
    world.StepFrames(4, 0.05f);
    EXPECT_EQ(first->transform()->localPosition().x, 1.0f);
}

TEST_F(GridSetup, APushWithoutAPushCellOrWithoutACellToPushOutIsLogged) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddField(p, 3, 3);
    GridCube* lonely = AddCell(p, -1, 7, {.pushAble = true});
    SetUpPuzzles(planet);
    // The one push cell is in row 7, so row 1 has nothing to push with. The log entry names the
    // row and the direction.
    p.grid->PushRow(1, V(1, 0), 0, true);
    EXPECT_EQ(world.logs().Count("pushblock is null 1 (1, 0)"), 1);
    // Row 7 holds no cell of the field: the push cell moves in, nothing is pushed out.
    p.grid->PushRow(7, V(1, 0), 0, true);
    EXPECT_EQ(world.logs().Count("couldn't find end cube, this is pretty bad!!!"), 1);
    // It still moved one step along the push, from (-1, 7) to (0, 7), although no cell could be
    // pushed out.
    EXPECT_EQ(lonely->gridPosition, V(0, 7));
}

TEST_F(GridSetup, TheEmitterCountTakesCellsOutsideTheField) {
    Planet* planet = Unbroken();
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddField(p, 3, 1);
    AddCell(p, 3, 0, {.emitter = true});
    AddCell(p, 1, 1, {.emitter = true});
    AddCell(p, -1, 0, {.pushAble = true});
    SetUpPuzzles(planet);
    EXPECT_EQ(p.grid->GetEmitterCount(), 2);
    // The row is (0, 0) to (3, 0), so the emitter at (3, 0) is pushed to (4, 0), outside the
    // field. The count stays at two because it does not depend on belonging to the field.
    p.grid->PushRow(0, V(1, 0), 0, true);
    ASSERT_EQ(p.grid->GetGridBlock(V(4, 0)), nullptr) << "the emitter cell was pushed out";
    EXPECT_EQ(p.grid->GetEmitterCount(), 2);
}

TEST_F(GridSetup, TeleportsPairOnlyAsOnePair) {
    for (int teleports : {1, 2, 3}) {
        // The counts below are per round, so entries of the round before must go.
        world.logs().Clear();
        Planet* planet = Unbroken();
        PuzzleParts p = MakePuzzle(planet, "Puzzle");
        std::vector<GridCube*> cells;
        // The first one, two or three cells of the row are teleports and the rest are plain.
        for (int x = 0; x < 4; ++x) cells.push_back(AddCell(p, x, 0, {.teleport = x < teleports}));
        SetUpPuzzles(planet);
        const int errors = world.logs().CountContaining("teleport cells");
        if (teleports == 2) {
            EXPECT_EQ(errors, 0);
            EXPECT_EQ(p.grid->GetOtherTeleport(cells[0]), cells[1]);
            EXPECT_EQ(p.grid->GetOtherTeleport(cells[1]), cells[0]);
        } else {
            EXPECT_EQ(errors, 1) << teleports;
            EXPECT_EQ(world.logs().CountOf(LogType::Error), 1);
            for (int i = 0; i < teleports; ++i) EXPECT_EQ(p.grid->GetOtherTeleport(cells[size_t(i)]), nullptr) << teleports;
        }
        // Paired exactly when there are two teleports; this fails for a pair too many as well as
        // for one too few.
        EXPECT_FALSE(p.grid->TeleportsPaired() != (teleports == 2));
    }
}

// Unlike GridSetup, the planets here keep their default of breaking, so SetUpPuzzles makes groups.
// Results are compared by cell name, since each build creates new objects.
class Fragments : public PuzzleWorld {
protected:
    struct Grouping {
        std::vector<std::vector<std::string>> groups;
        std::vector<std::string> ungrouped;
    };
    // The groups of a puzzle on a breaking planet, by cell names.
    Grouping Build(int seed, const std::function<void(const PuzzleParts&)>& cells) {
        Planet* planet = MakePlanet();
        PuzzleParts p = MakePuzzle(planet, "Puzzle");
        cells(p);
        // Seeded after the cells exist and right before the set-up, so nothing in building the
        // scene can use up random numbers that the grouping draws.
        Random::InitState(seed);
        SetUpPuzzles(planet);
        Grouping out;
        for (const auto& g : p.grid->FragmentGroups()) {
            std::vector<std::string> names;
            for (const auto& c : g->GridCubes()) names.push_back(c->gameObject()->name());
            out.groups.push_back(names);
        }
        for (const auto& c : p.grid->LevelBlocks())
            if (!c->IsInFragmentGroup()) out.ungrouped.push_back(c->gameObject()->name());
        return out;
    }
};

TEST_F(Fragments, RandomGroupsRepeatOnASeedAndCoverTheField) {
    auto field = [this](const PuzzleParts& p) { AddField(p, 4, 3); };
    const Grouping first = Build(11, field);
    const Grouping again = Build(11, field);
    EXPECT_EQ(first.groups, again.groups);
    EXPECT_TRUE(first.ungrouped.empty());
    EXPECT_GT(first.groups.size(), 1u);
    // A walk never enters a cell of an earlier group; it may pass its own cells twice.
    std::vector<std::string> seen;
    for (const auto& g : first.groups) {
        // A group may list a cell twice, so repeats are taken out first. Otherwise a cell would be
        // counted against its own group.
        std::vector<std::string> distinct(g);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (const auto& name : distinct) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
            seen.push_back(name);
        }
    }
    // Every cell of the 4 by 3 field is in exactly one group.
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(Fragments, AuthoredGroupsComeFirstAndKeepTheirCells) {
    const Grouping g = Build(3, [this](const PuzzleParts& p) {
        std::vector<GridCube*> cells = AddField(p, 3, 1);
        GameObject* go = world.Create("Authored", p.object()->transform());
        auto* authored = go->AddComponent<FragmentGroup>();
        // Two of the three cells are taken by hand, which leaves (2, 0) alone. The random group is
        // then the same for any seed.
        authored->gridCubeList = {cells[0], cells[1]};
    });
    ASSERT_EQ(g.groups.size(), 2u);
    EXPECT_EQ(g.groups[0], (std::vector<std::string>{"Cell 0,0", "Cell 1,0"}));
    EXPECT_EQ(g.groups[1], (std::vector<std::string>{"Cell 2,0"}));
}

TEST_F(Fragments, AfterFiftyGroupsTheRestStayUngrouped) {
    // Cells two units apart have no neighbours: every group holds one cell.
    const Grouping g = Build(5, [this](const PuzzleParts& p) {
        // Ten per row at even coordinates: i = 37 gives (14, 6). With 60 cells and a limit of 50
        // groups, ten are left over.
        for (int i = 0; i < 60; ++i) AddCell(p, 2 * (i % 10), 2 * (i / 10));
    });
    EXPECT_EQ(g.groups.size(), 50u);
    EXPECT_EQ(g.ungrouped.size(), 10u);
}

TEST_F(Fragments, APlanetThatNeverBreaksMakesNoGroups) {
    Planet* planet = MakePlanet();
    planet->disablePlanetBroken = true;
    PuzzleParts p = MakePuzzle(planet, "Puzzle");
    AddField(p, 3, 3);
    SetUpPuzzles(planet);
    EXPECT_TRUE(p.grid->FragmentGroups().empty());
}

}  // namespace
