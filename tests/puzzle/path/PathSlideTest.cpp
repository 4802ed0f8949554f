// The slide of the path head on its own, over grids drawn in ASCII: where it stops and why, the
// points and waypoints it adds, and the pushes it offers on the way.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "puzzle/path/PathSlide.h"
#include "puzzle/path/SlideGridArray.h"

using Engine::Vector2Int;
using Zephyn::PathSlide;
using Zephyn::SlideCell;
using Zephyn::SlideEnd;
using Zephyn::SlideGridArray;
using Zephyn::SlidePathArray;
using Zephyn::SlideResult;
using V = Vector2Int;

namespace {

// Rows are drawn top first, so the picture stands as the puzzle does (y up). Cells:
//   .  open            #  closed           X  open but blocked    (space) no cell
//   T  teleport (two of them pair)         C  connection
//   F  open, a feature that refuses pushes P  open, a feature that takes them
//   I  open, an ice block (takes pushes)   E  open sound emitter (its pipe is a feature)
//   B  open, a fragment button             *  closed, a feature that refuses pushes
//   Q  closed, a feature that takes pushes L  closed, a feature that refuses and leaves the cell
struct Board {
    // Width is that of the longest row, so a shorter row simply leaves cells missing at its right
    // end. Both arrays start at (0, 0) and span the whole picture, which keeps board coordinates
    // equal to the x, y that the tests write.
    explicit Board(const std::vector<std::string>& rows)
        : height(int(rows.size())), width(Widest(rows)), grid({0, 0}, width, height), path({0, 0}, width, height) {
        std::vector<V> teleports;
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
                const char ch = rows[size_t(r)][size_t(x)];
                // The picture's top row is the highest y: with three rows, r = 0 gives y = 2 and r
                // = 2 gives y = 0.
                const V at(x, height - 1 - r);
                // A space never reaches SetCell, so the slide meets it as a missing cell, just
                // like a position outside the grid.
                if (ch == ' ') continue;
                SlideCell c;
                c.exists = true;
                // X counts as traversable because its blocked flag is what stops the head. The
                // closed letters *, Q and L are left out here and differ from # in being occupied.
                c.traversable = std::string(".XTCFPIEB").find(ch) != std::string::npos;
                c.blocked = ch == 'X';
                // Occupied is what makes the slide offer a push. The emitter and the fragment
                // button are therefore occupied too, though neither is in takes and both refuse.
                c.occupied = std::string("FPIEB*QL").find(ch) != std::string::npos;
                c.iceBlock = ch == 'I';
                c.soundEmitter = ch == 'E';
                c.teleport = ch == 'T';
                c.fragmentButton = ch == 'B';
                c.connection = ch == 'C';
                grid.SetCell(at, c);
                if (ch == 'P' || ch == 'I' || ch == 'Q') takes.insert(at);
                if (ch == 'L') leaves.insert(at);
                if (ch == 'T') teleports.push_back(at);
            }
        // A pair is set only for exactly two T cells. With one or three, as in "..T.T.T", the
        // cells keep their teleport flag but have no partner, and the slide is expected to run
        // over them as plain cells.
        if (teleports.size() == 2) grid.SetTeleportPair(teleports[0], teleports[1]);
    }
    static int Widest(const std::vector<std::string>& rows) {
        size_t w = 0;
        for (const auto& r : rows) w = std::max(w, r.size());
        return int(w);
    }
    // Points as (x, y, dx, dy, turn).
    Board& Path(std::vector<std::tuple<int, int, int, int, bool>> points) {
        // Points are appended in path order, so the last one given is where the head stands. In
        // kHook each direction after the start is the step that led into the point: (1, 2) carries
        // (0, 1) although the path leaves it to the right.
        for (const auto& [x, y, dx, dy, turn] : points) path.Push({V(x, y), V(dx, dy), turn});
        return *this;
    }
    // Runs one whole slide from the last path point. The result describes the move; the points it
    // adds are not pushed onto path here. Both the grid and the offered list carry over to a
    // second call on the same board.
    SlideResult Slide(V direction, int distance = 32) {
        // Stands in for the puzzle's features: it logs the offer as cell then direction, and
        // answers whether the push was taken. It captures this because an offer may also change
        // the grid under the running slide.
        auto push = [this](V cell, V d) {
            offered.push_back(cell.ToString() + " " + d.ToString());
            // An L feature refuses but clears its occupied flag during the call. The cell must be
            // read again afterwards: in "..L.." the slide then finds a plain closed cell at (2, 0)
            // and stops on (1, 0), whereas the still occupied * cell is entered.
            if (leaves.count(cell)) {
                SlideCell c = grid.Cell(cell);
                c.occupied = false;
                grid.SetCell(cell, c);
            }
            return takes.count(cell) > 0;
        };
        SlideResult r;
        // With no points there is no last one to read, so the head falls back to (0, 0), which is
        // the head the empty path case expects.
        const V head = path.Count() ? path.At(path.Count() - 1).position : V();
        PathSlide::Compute(grid, path, push, head, direction, distance, r);
        return r;
    }

    // Height and width have to stay declared before grid and path. Members are initialised in
    // declaration order, and the constructor sizes both arrays from these two.
    int height;
    int width;
    SlideGridArray grid;
    SlidePathArray path;
    std::set<V> takes;
    std::set<V> leaves;
    std::vector<std::string> offered;
};

// Reads just the first pointCount entries of points, since that count and not the container marks
// the end of the result. A suffix shows the flag on a point, so a teleport crossing reads "(2,
// 0)in (5, 0)out"; turns are not shown.
std::string Points(const SlideResult& r) {
    std::string out;
    for (int i = 0; i < r.pointCount; ++i) {
        const auto& p = r.points[size_t(i)];
        if (!out.empty()) out += " ";
        out += p.position.ToString();
        if (p.isTeleportIn) out += "in";
        if (p.isTeleportOut) out += "out";
        if (p.isPuzzleConnection) out += "conn";
    }
    return out;
}

// Same text form for the waypoints, again bounded by the result's own count.
std::string Waypoints(const SlideResult& r) {
    std::string out;
    for (int i = 0; i < r.waypointCount; ++i) out += (i ? " " : "") + r.waypoints[size_t(i)].ToString();
    return out;
}

const V kRight(1, 0), kLeft(-1, 0), kUp(0, 1), kDown(0, -1);

// A path over a 4 x 3 field: start (0, 0), right to (1, 0), up to (1, 2), right to (3, 2), down
// to (3, 0); the head stands on (3, 0).
const std::vector<std::tuple<int, int, int, int, bool>> kHook{
    {0, 0, 1, 0, false}, {1, 0, 1, 0, true}, {1, 1, 0, 1, false}, {1, 2, 0, 1, true},
    {2, 2, 1, 0, false}, {3, 2, 1, 0, true}, {3, 1, 0, -1, false}, {3, 0, 0, -1, true}};

// A path over a 3 x 3 field: start (0, 1), right to (2, 1), up to (2, 2), left to (1, 2); the head
// stands on (1, 2), above the straight cell (1, 1).
const std::vector<std::tuple<int, int, int, int, bool>> kBridge{
    {0, 1, 1, 0, false}, {1, 1, 1, 0, false}, {2, 1, 1, 0, true}, {2, 2, 0, 1, true}, {1, 2, -1, 0, true}};

// Rows of the table fill this by position, so the field order matters. The last three flags
// default to false and are given only where a case needs one; "false, false, true" therefore means
// that input is suspended and nothing else.
struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::tuple<int, int, int, int, bool>> path;
    V direction;
    SlideEnd end;
    V head;
    std::string points;
    bool bad = false;
    bool pathOnPath = false;
    bool suspend = false;
};

// One point at the left end with no direction. Having no previous point, it cannot make a drag
// count as backwards.
const std::tuple<int, int, int, int, bool> kStart{0, 0, 0, 0, true};

}  // namespace

TEST(PathSlide, WhereASlideStopsAndWhatItAdds) {
    // Forty cells against a limit of 32: the head stops on (32, 0) with open cells still ahead, so
    // the distance and not the edge ends the slide.
    const std::string row40(40, '.');
    // The kBridge cases start at (1, 2) and go down onto (1, 1), a straight path cell, and the
    // cell beyond, (1, 0), settles the outcome. If open, both are added; if closed, missing or
    // held by a refusing feature, the head ends on the path, a bad move; if its feature takes the
    // push, the head never leaves (1, 2). A blocked (1, 0) does not prevent the step onto (1, 1),
    // so that slide ends as Closed there and is not bad. In the kHook case (1, 0) is a turn, which
    // ends the slide at once.
    const std::vector<Case> cases{
        {"grid edge", {"....."}, {kStart}, kRight, SlideEnd::Edge, {4, 0}, "(1, 0) (2, 0) (3, 0) (4, 0)"},
        {"closed cell", {"...#."}, {kStart}, kRight, SlideEnd::Closed, {2, 0}, "(1, 0) (2, 0)"},
        {"blocked cell", {"...X."}, {kStart}, kRight, SlideEnd::Closed, {2, 0}, "(1, 0) (2, 0)"},
        {"closed cell whose feature refuses the push is entered", {"..*.."}, {kStart}, kRight, SlideEnd::Edge, {4, 0},
         "(1, 0) (2, 0) (3, 0) (4, 0)"},
        {"closed cell whose feature leaves on the push is read again", {"..L.."}, {kStart}, kRight, SlideEnd::Closed,
         {1, 0}, "(1, 0)"},
        {"a feature takes the push before the entry test", {"..Q.."}, {kStart}, kRight, SlideEnd::Push, {1, 0},
         "(1, 0)", false, false, true},
        {"push taken on an open cell pauses input", {"..P.."}, {kStart}, kRight, SlideEnd::Push, {1, 0}, "(1, 0)",
         false, false, true},
        {"an ice block takes the push without a pause", {"..I.."}, {kStart}, kRight, SlideEnd::Push, {1, 0}, "(1, 0)"},
        {"at most 32 cells", {row40}, {kStart}, kRight, SlideEnd::Distance, {32, 0}, ""},
        {"connection: the head stays before it", {"...C."}, {kStart}, kRight, SlideEnd::Connection, {2, 0},
         "(1, 0) (2, 0) (3, 0)conn"},
        {"re-entering the start closes the loop",
         {"...", "..."},
         {{0, 0, 1, 0, false}, {1, 0, 1, 0, false}, {2, 0, 1, 0, true}, {2, 1, 0, 1, true}, {1, 1, -1, 0, false},
          {0, 1, -1, 0, true}},
         kDown, SlideEnd::LoopClosed, {0, 0}, "(0, 0)"},
        {"crossing a straight stretch of the path", {"...", "...", "..."}, kBridge, kDown, SlideEnd::Edge, {1, 0},
         "(1, 1) (1, 0)"},
        {"crossing reads no blocked flag beyond the path", {"...", "...", ".X."}, kBridge, kDown, SlideEnd::Closed,
         {1, 1}, "(1, 1)"},
        {"crossing toward an emitter", {"...", "...", ".E."}, kBridge, kDown, SlideEnd::Edge, {1, 0},
         "(1, 1) (1, 0)"},
        {"crossing toward a fragment button", {"...", "...", ".B."}, kBridge, kDown, SlideEnd::Edge, {1, 0},
         "(1, 1) (1, 0)"},
        {"ending on the path before a closed cell", {"...", "...", ".#."}, kBridge, kDown, SlideEnd::EndedOnPath,
         {1, 1}, "(1, 1)", true, true},
        {"ending on the path before a plain feature", {"...", "...", ".F."}, kBridge, kDown, SlideEnd::EndedOnPath,
         {1, 1}, "(1, 1)", true, true},
        {"ending on the path at the grid's edge", {"...", "...", ". ."}, kBridge, kDown, SlideEnd::EndedOnPath,
         {1, 1}, "(1, 1)", true, true},
        {"a feature beyond the path takes the push", {"...", "...", ".P."}, kBridge, kDown, SlideEnd::Push, {1, 2},
         "", false, false, true},
        {"hitting a turn of the path", {"....", "....", "...."}, kHook, kLeft, SlideEnd::HitPathTurn, {1, 0},
         "(2, 0) (1, 0)", true, true},
        {"through a teleport pair", {"..T..T.."}, {kStart}, kRight, SlideEnd::Edge, {7, 0},
         "(1, 0) (2, 0)in (5, 0)out (6, 0) (7, 0)"},
        {"the exit's cell is not looked up on the path, the next one is",
         {" .  ", "T..T"},
         {{1, 1, 0, -1, false}, {1, 0, 0, -1, true}},
         kRight, SlideEnd::HitPathTurn, {1, 0}, "(2, 0) (3, 0)in (0, 0)out (1, 0)", true, true},
        {"a blocked cell after the exit is a bad move", {"..T..TX"}, {kStart}, kRight, SlideEnd::BadTeleportExit,
         {5, 0}, "(1, 0) (2, 0)in (5, 0)out", true},
        {"a feature after the exit is a bad move", {"..T..TF"}, {kStart}, kRight, SlideEnd::BadTeleportExit, {5, 0},
         "(1, 0) (2, 0)in (5, 0)out", true},
        {"an emitter after the exit is not", {"..T..TE"}, {kStart}, kRight, SlideEnd::Edge, {6, 0},
         "(1, 0) (2, 0)in (5, 0)out (6, 0)"},
        {"an unpaired teleport is a plain cell", {"..T.T.T"}, {kStart}, kRight, SlideEnd::Edge, {6, 0},
         "(1, 0) (2, 0) (3, 0) (4, 0) (5, 0) (6, 0)"},
        {"a backwards drag undoes the last slide", {"...."}, {{0, 0, 1, 0, false}, {1, 0, 1, 0, true}}, kLeft,
         SlideEnd::Undo, {1, 0}, ""},
        {"a lone point takes any direction", {"...."}, {{1, 0, 1, 0, true}}, kLeft, SlideEnd::Edge, {0, 0}, "(0, 0)"},
        {"a zero direction does nothing", {"...."}, {kStart}, V(0, 0), SlideEnd::None, {0, 0}, ""},
        {"an empty path does nothing", {"...."}, {}, kRight, SlideEnd::None, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        // A new board per case, because a slide can alter the grid and adds to the offer log.
        Board board(c.rows);
        board.Path(c.path);
        const SlideResult r = board.Slide(c.direction);
        // Names the table row in the failure messages of the checks below, which otherwise share
        // the same line numbers for all cases.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.head, c.head);
        // The distance case leaves its points empty in the table to avoid spelling out 32 of them;
        // its head position is still checked.
        if (c.end != SlideEnd::Distance) {
            EXPECT_EQ(Points(r), c.points);
        }
        EXPECT_EQ(r.badMove, c.bad);
        EXPECT_EQ(r.pathOnPath, c.pathOnPath);
        EXPECT_EQ(r.suspendInput, c.suspend);
    }
}

// The list starts at the cell the head left and ends at the one it reached, with the entry and
// exit of a crossed teleport between them. Straight cells passed on the way add none.
TEST(PathSlide, WaypointsRunThroughEveryTeleportCrossed) {
    Board plain({"....#"});
    plain.Path({kStart});
    EXPECT_EQ(Waypoints(plain.Slide(kRight)), "(0, 0) (3, 0)");

    Board connection({"..C"});
    connection.Path({kStart});
    EXPECT_EQ(Waypoints(connection.Slide(kRight)), "(0, 0) (1, 0)") << "the cell before the connection";

    Board teleport({"..T..T.."});
    teleport.Path({kStart});
    EXPECT_EQ(Waypoints(teleport.Slide(kRight)), "(0, 0) (2, 0) (5, 0) (7, 0)");

    Board stopped({"#...."});
    // The closed cell is directly left of the head, so no step is made and start and end coincide.
    stopped.Path({{1, 0, 0, 0, true}});
    const SlideResult none = stopped.Slide(kLeft);
    EXPECT_EQ(none.end, SlideEnd::Closed);
    EXPECT_EQ(Waypoints(none), "(1, 0) (1, 0)") << "a slide that does not move still has its two waypoints";
}

TEST(PathSlide, TeleportExitsDoNotCountTowardTheDistance) {
    // The row has 44 cells. The step to (1, 0) is the first counted one, the jump to (3, 0) is
    // free, and the other 31 steps run from (4, 0) to (34, 0).
    Board board({".T.T" + std::string(40, '.')});
    board.Path({kStart});
    const SlideResult r = board.Slide(kRight);
    EXPECT_EQ(r.end, SlideEnd::Distance);
    EXPECT_EQ(r.pointCount, 33) << "32 cells, and the teleport exit on top";
    EXPECT_EQ(r.head, V(34, 0));

    // The edge would be at (5, 0), so stopping on (3, 0) can come only from the distance passed
    // in.
    Board shorter({"......"});
    shorter.Path({kStart});
    EXPECT_EQ(shorter.Slide(kRight, 3).head, V(3, 0)) << "a shorter distance is honoured";
}

TEST(PathSlide, PushesAreOfferedOnlyToCellsWithFeaturesInStepOrder) {
    // The plain cells (1, 0) and (3, 0) get no offer. F and * refuse and are entered, so the slide
    // goes on to P, which takes the push and ends it.
    Board board({"..F.*P"});
    board.Path({kStart});
    board.Slide(kRight);
    EXPECT_EQ(board.offered, (std::vector<std::string>{"(2, 0) (1, 0)", "(4, 0) (1, 0)", "(5, 0) (1, 0)"}));

    // Nothing is offered to the path cell (1, 1) itself. The list holds one entry, so the refused
    // feature is not asked a second time when the slide ends on the path.
    Board crossing({"...", "...", ".F."});
    crossing.Path(kBridge);
    crossing.Slide(kDown);
    EXPECT_EQ(crossing.offered, std::vector<std::string>{"(1, 0) (0, -1)"}) << "the cell beyond the crossing";
}

// Begin takes no push callback, so its answer rests on the grid and path alone. An end of None
// means that nothing has ruled the slide out yet.
TEST(PathSlide, BeginDecidesBeforeAnyStep) {
    Board board({"X...", "...."});
    board.Path({{1, 0, 0, 0, true}});
    // One result serves all four calls, so entersFirstCell has to be written afresh each time: it
    // must fall back to false after two calls that set it.
    SlideResult r;
    PathSlide::Begin(board.grid, board.path, {1, 0}, kRight, r);
    EXPECT_EQ(r.end, SlideEnd::None);
    EXPECT_TRUE(r.lonePoint);
    EXPECT_TRUE(r.entersFirstCell);
    PathSlide::Begin(board.grid, board.path, {1, 0}, kUp, r);
    EXPECT_TRUE(r.entersFirstCell);
    // The head passed in is (1, 1) while the path's point is (1, 0). The first cell is measured
    // from the argument, giving the blocked cell (0, 1).
    PathSlide::Begin(board.grid, board.path, {1, 1}, kLeft, r);
    EXPECT_FALSE(r.entersFirstCell) << "a blocked first cell";
    PathSlide::Begin(board.grid, board.path, {1, 0}, kDown, r);
    EXPECT_FALSE(r.entersFirstCell) << "no first cell";
}
