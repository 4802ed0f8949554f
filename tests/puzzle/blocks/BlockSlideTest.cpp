// The sliding blocks' scan over ASCII grids, the three movers side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/blocks/BlockSlide.h"
#include "puzzle/path/SlideGridArray.h"

namespace {

using Engine::Vector2Int;
using V = Vector2Int;
using Zephyn::SlideCell;
using Zephyn::SlideGridArray;
using Zephyn::SlidePathArray;
using Zephyn::PuzzleBlocks::BlockSlide;
using Zephyn::PuzzleBlocks::BlockSlideResult;
using Zephyn::PuzzleBlocks::BlockSlideRule;

// Rows top first, so y runs up the picture. The mover starts on 'M', an open cell.
//   .  open   #  closed   X  blocked   E  sound emitter   I  ice block   B  bumpy block
//   T  teleport (the first two make the pair)   t  teleport, unpaired   (space) no cell
//   p  open, with a path point      o  open, with a teleport point of the path
struct Board {
    SlideGridArray grid{V(0, 0), 40, 40};
    SlidePathArray path{V(0, 0), 40, 40};
    V start;

    explicit Board(const std::vector<std::string>& rows) {
        const int h = int(rows.size());
        std::vector<V> teleports;
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
                const char ch = rows[size_t(r)][size_t(x)];
                if (ch == ' ') continue;
                const V at(x, h - 1 - r);
                SlideCell c;
                c.exists = true;
                c.traversable = ch != '#';
                c.blocked = ch == 'X';
                c.soundEmitter = ch == 'E';
                c.iceBlock = ch == 'I';
                c.bumpyBlock = ch == 'B';
                c.occupied = c.iceBlock || c.bumpyBlock;
                c.teleport = ch == 'T' || ch == 't';
                if (ch == 'T') teleports.push_back(at);
                if (ch == 'M') start = at;
                grid.SetCell(at, c);
                if (ch == 'p' || ch == 'o') {
                    SlidePathArray::Point point{at, V(1, 0)};
                    point.isTeleport = ch == 'o';
                    path.Push(point);
                }
            }
        if (teleports.size() >= 2) grid.SetTeleportPair(teleports[0], teleports[1]);
    }
};

std::string Points(const BlockSlideResult& r) {
    std::string out;
    for (int i = 0; i < r.pointCount; ++i) out += (i ? " " : "") + r.points[size_t(i)].position.ToString();
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    V direction;
    // Where each mover ends: ice, bumpy, obstacle.
    V ice, bumpy, obstacle;
};

TEST(BlockSlideScan, WhereEachMoverStops) {
    const std::vector<Case> cases = {
        {"edge", {"M..."}, V(1, 0), V(3, 0), V(3, 0), V(3, 0)},
        {"closed cell", {"M..#."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        {"missing cell", {"M.. ."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        {"emitter", {"M..E."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        {"blocked cell", {"M..X."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        {"ice block", {"M..I."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        // The bumpy block looks one cell ahead after each step; the obstacle passes over it.
        {"bumpy block", {"M..B."}, V(1, 0), V(2, 0), V(2, 0), V(4, 0)},
        {"bumpy block next to the start", {"MB.."}, V(1, 0), V(0, 0), V(0, 0), V(3, 0)},
        {"path point", {"M..p."}, V(1, 0), V(2, 0), V(2, 0), V(2, 0)},
        {"teleport point of the path", {"M..o."}, V(1, 0), V(4, 0), V(4, 0), V(4, 0)},
        {"blocked next to the start", {"MX.."}, V(1, 0), V(0, 0), V(0, 0), V(0, 0)},
        {"upwards", {".", ".", "M"}, V(0, 1), V(0, 2), V(0, 2), V(0, 2)},
        {"zero direction", {"M..."}, V(0, 0), V(0, 0), V(0, 0), V(0, 0)},
        // An unpaired teleport is a plain cell.
        {"unpaired teleport", {"M.t.."}, V(1, 0), V(4, 0), V(4, 0), V(4, 0)},
    };
    for (const Case& c : cases) {
        const Board b(c.rows);
        BlockSlideResult r;
        BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Ice(), b.start, c.direction, r);
        EXPECT_EQ(r.end, c.ice) << c.name << " (ice)";
        BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Bumpy(), b.start, c.direction, r);
        EXPECT_EQ(r.end, c.bumpy) << c.name << " (bumpy)";
        BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Obstacle(), b.start, c.direction, r);
        EXPECT_EQ(r.end, c.obstacle) << c.name << " (obstacle)";
        // The end point always closes the list, and a zero direction gives only the start point.
        ASSERT_GE(r.pointCount, 1) << c.name;
        EXPECT_EQ(r.points[size_t(r.pointCount - 1)].position, c.obstacle) << c.name;
    }
}

TEST(BlockSlideScan, TeleportPairAddsEntryAndExit) {
    // The pair sits on two rows; the slide enters at (2, 1) and leaves at (1, 0).
    const Board b({"M.T..", ".T..."});
    BlockSlideResult r;
    BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Ice(), b.start, V(1, 0), r);
    EXPECT_EQ(Points(r), "(0, 1) (2, 1) (1, 0) (4, 0)");
    EXPECT_EQ(r.points[0].direction, V(0, 0));
    for (int i = 1; i < r.pointCount; ++i) EXPECT_EQ(r.points[size_t(i)].direction, V(1, 0));
}

TEST(BlockSlideScan, TeleportExitIsNeverTestedItself) {
    // The exit lies under the path and between walls: the block still lands on it and stops there,
    // which is what sends an ice block back through.
    Board b({"M.T", "#T#"});
    b.path.Push({V(1, 0), V(1, 0)});
    BlockSlideResult r;
    BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Ice(), b.start, V(1, 0), r);
    EXPECT_EQ(r.end, V(1, 0));
    EXPECT_EQ(Points(r), "(0, 1) (2, 1) (1, 0) (1, 0)");
}

TEST(BlockSlideScan, StopsAfterThirtyTwoSteps) {
    // A row of 40 open cells: the cap ends the slide where it stands.
    const Board b({"M" + std::string(39, '.')});
    BlockSlideResult r;
    for (const BlockSlideRule rule : {BlockSlideRule::Ice(), BlockSlideRule::Bumpy(), BlockSlideRule::Obstacle()}) {
        BlockSlide::Compute(b.grid, b.path, rule, b.start, V(1, 0), r);
        EXPECT_EQ(r.end, V(32, 0));
        EXPECT_EQ(r.steps, 32);
        EXPECT_EQ(r.pointCount, 2);
    }
}

TEST(BlockSlideScan, TeleportPairLeadingIntoItselfCannotLoop) {
    // Right of the block the pair leads back to its left: every lap crosses it again, and the cap
    // ends the slide with every crossing listed.
    const Board b({"TMT"});
    BlockSlideResult r;
    BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Ice(), b.start, V(1, 0), r);
    EXPECT_EQ(r.steps, BlockSlideResult::kMaxSteps);
    EXPECT_EQ(r.pointCount, 2 + 2 * 16);
    EXPECT_EQ(r.end, V(1, 0));
}

TEST(BlockSlideScan, BumpyLookAheadIsReported) {
    const Board b({"M..B"});
    BlockSlideResult r;
    BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Bumpy(), b.start, V(1, 0), r);
    EXPECT_TRUE(r.stoppedBeforeBumpy);
    BlockSlide::Compute(b.grid, b.path, BlockSlideRule::Ice(), b.start, V(1, 0), r);
    EXPECT_FALSE(r.stoppedBeforeBumpy);
    EXPECT_EQ(r.end, V(2, 0));
}

}  // namespace
