// The block kinds' rules for the solver, each over the game's own code for its kind: the sliding
// blocks and the moving obstacles move with BlockSlide, the scan they run in the game.
#include "Solver.h"
#include "puzzle/blocks/BlockSlide.h"

namespace PuzzleTools {

namespace {

using Zephyn::SlideCell;
using Zephyn::PuzzleBlocks::BlockSlide;
using Zephyn::PuzzleBlocks::BlockSlideResult;
using Zephyn::PuzzleBlocks::BlockSlideRule;

constexpr Vector2Int kDrags[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

int32_t Pack(Vector2Int p) { return int32_t(uint32_t(p.x + 0x8000) | (uint32_t(p.y + 0x8000) << 16)); }
Vector2Int Unpack(int32_t w) {
    const auto u = uint32_t(w);
    return Vector2Int(int(u & 0xffffu) - 0x8000, int(u >> 16) - 0x8000);
}

// Ice and bumpy blocks share one rule, since each moves the other: an ice block run against a
// bumpy block pushes it, and a bumpy block stops an ice block's slide before it.
//
// Words: the block being moved (taken off its cell while it scans, -1 otherwise), then one cell
// per block in map order.
class SlidingBlocks : public SolverKind {
public:
    std::string Name() const override { return "blocks"; }
    bool Covers(CellKind kind) const override { return kind == CellKind::Ice || kind == CellKind::Bumpy; }

    void Start(const PuzzleSource& puzzle, std::vector<int32_t>& words) const override {
        words.push_back(-1);
        for (const Cell& c : puzzle.cells)
            if (Covers(c.kind)) words.push_back(Pack(c.position));
    }

    // Either way an ice block goes back to its start cell; a bumpy block stays where it is.
    void Activate(const PuzzleSource& puzzle, int32_t* words, int, bool) const override {
        int i = 0;
        for (const Cell& c : puzzle.cells) {
            if (!Covers(c.kind)) continue;
            if (c.kind == CellKind::Ice) words[1 + i] = Pack(c.position);
            ++i;
        }
    }

    void Mark(const KindContext& c, Vector2Int position, SlideCell& cell) const override {
        const int i = BlockAt(c, position);
        if (i < 0) return;
        cell.occupied = true;
        (IsIce(c, i) ? cell.iceBlock : cell.bumpyBlock) = true;
    }

    bool Push(KindContext& c, Vector2Int position, Vector2Int direction) const override {
        const int i = BlockAt(c, position);
        if (i < 0) return false;
        // A raised ice block refuses the push and stays; a bumpy block slides on.
        if (!IsIce(c, i)) MoveBumpy(c, i, direction, Blocks(c));
        return true;
    }

    int ActionCount(const KindContext& c) const override { return 4 * Blocks(c); }

    bool Act(KindContext& c, int action) const override {
        const int i = action / 4;
        if (i >= Blocks(c) || !IsIce(c, i)) return false;
        const std::vector<int32_t> before(c.words, c.words + c.wordCount);
        Vector2Int d = kDrags[action % 4];
        Vector2Int end = Scan(c, i, BlockSlideRule::Ice(), d, nullptr);
        // Come to rest on a teleport, the block comes out of its partner and slides back, once.
        Vector2Int partner;
        if (c.grid.Cell(end).teleport && c.grid.OtherTeleport(end, partner)) {
            c.words[1 + i] = Pack(partner);
            d = -d;
            end = Scan(c, i, BlockSlideRule::Ice(), d, nullptr);
        }
        // The block bumps a bumpy block in front of it when it comes to rest, moved or not.
        if (const int j = BlockAt(c, end + d); j >= 0 && !IsIce(c, j)) MoveBumpy(c, j, d, Blocks(c));
        return !std::equal(before.begin(), before.end(), c.words);
    }

    bool ActionDrag(const KindContext& c, int action, Vector2Int& cell, Vector2Int& direction) const override {
        if (action / 4 >= Blocks(c)) return false;
        cell = Unpack(c.words[1 + action / 4]);
        direction = kDrags[action % 4];
        return true;
    }

    std::string ActionText(const KindContext& c, int action) const override {
        Vector2Int cell, direction;
        if (!ActionDrag(c, action, cell, direction)) return "action " + std::to_string(action);
        return "ice at " + PositionText(cell) + " " + DirectionName(direction);
    }

private:
    static int Blocks(const KindContext& c) { return c.wordCount - 1; }

    static bool IsIce(const KindContext& c, int block) {
        int k = 0;
        for (const Cell& cell : c.puzzle.cells) {
            if (cell.kind != CellKind::Ice && cell.kind != CellKind::Bumpy) continue;
            if (k++ == block) return cell.kind == CellKind::Ice;
        }
        return false;
    }

    static int BlockAt(const KindContext& c, Vector2Int position) {
        const int32_t w = Pack(position);
        for (int i = 0; i < Blocks(c); ++i)
            if (i != c.words[0] && c.words[1 + i] == w) return i;
        return -1;
    }

    // The block's slide from its cell, taken off it while the scan reads the cells; answers where
    // it stops, which becomes its cell.
    static Vector2Int Scan(KindContext& c, int block, BlockSlideRule rule, Vector2Int d, bool* moved) {
        const Vector2Int start = Unpack(c.words[1 + block]);
        BlockSlideResult r;
        c.words[0] = block;
        BlockSlide::Compute(c.grid, c.path, rule, start, d, r);
        c.words[0] = -1;
        c.words[1 + block] = Pack(r.end);
        if (moved) *moved = r.end != start;
        return r.end;
    }

    // A bumpy block slides on, and when it has moved it pushes whatever stands in front of it: a
    // further bumpy block slides on in turn (bounded, as each push needs a block that moved).
    static void MoveBumpy(KindContext& c, int block, Vector2Int d, int budget) {
        bool moved = false;
        const Vector2Int end = Scan(c, block, BlockSlideRule::Bumpy(), d, &moved);
        if (!moved || budget <= 0) return;
        if (const int j = BlockAt(c, end + d); j >= 0 && !IsIce(c, j)) MoveBumpy(c, j, d, budget - 1);
    }
};

// Toggle cells and their switch: firing the switch flips every toggle cell of the puzzle. The
// game lets a flip sink a block standing on the cell and takes the last slide back when the head's
// cell closes; the solver plays neither (it never fires the switch then), so every solution it
// finds is one the game plays as planned.
//
// Words: one per toggle cell in map order, 1 while it is open. The puzzle's activation puts every
// cell in its authored state, which is the start.
class Toggles : public SolverKind {
public:
    std::string Name() const override { return "switch"; }
    bool Covers(CellKind kind) const override { return kind == CellKind::ToggleOpen || kind == CellKind::ToggleClosed; }

    void Start(const PuzzleSource& puzzle, std::vector<int32_t>& words) const override {
        for (const Cell& c : puzzle.cells)
            if (Covers(c.kind)) words.push_back(c.kind == CellKind::ToggleOpen ? 1 : 0);
    }

    // Played again, every toggle cell is back in its authored state.
    void Activate(const PuzzleSource& puzzle, int32_t* words, int, bool active) const override {
        if (!active) return;
        int i = 0;
        for (const Cell& c : puzzle.cells)
            if (Covers(c.kind)) words[i++] = c.kind == CellKind::ToggleOpen ? 1 : 0;
    }

    void Mark(const KindContext& c, Vector2Int position, SlideCell& cell) const override {
        int i = 0;
        for (const Cell& k : c.puzzle.cells) {
            if (!Covers(k.kind)) continue;
            if (k.position == position) {
                cell.traversable = c.words[i] != 0;
                return;
            }
            ++i;
        }
    }

    bool Push(KindContext&, Vector2Int, Vector2Int) const override { return false; }

    int ActionCount(const KindContext& c) const override { return c.puzzle.switchLine && c.wordCount > 0 ? 1 : 0; }

    bool Act(KindContext& c, int) const override {
        const bool drawn = c.path.Count() > 0;
        int i = 0;
        for (const Cell& k : c.puzzle.cells) {
            if (!Covers(k.kind)) continue;
            const SlideCell now = c.grid.Cell(k.position);
            if (now.iceBlock || now.bumpyBlock) return false;
            if (drawn && k.position == c.head && c.words[i] != 0) return false;
            ++i;
        }
        for (int w = 0; w < c.wordCount; ++w) c.words[w] = c.words[w] ? 0 : 1;
        return true;
    }

    std::string ActionText(const KindContext&, int) const override { return "fired"; }
};


// Push blocks, as PuzzleGrid::PushRow moves them: a push shifts the cube's whole line one cell
// into the field, the cube taking the near edge cell, and the cube shifted out past the far edge
// becomes the line's push block, facing back; a second push puts the line back as authored. So
// a line has two arrangements, and the rule keeps which one stands.
//
// The game lets a push move cells under a drawn path and carry blocks along; the solver pushes
// only a line that no path point and no block touches, and plays lines of plain cells that no
// other push line crosses, so that the cells' meaning (emitters, teleports) never moves and every
// solution plays in the game as found.
//
// Words: one per push cube in map order, 1 while its line stands pushed.
class PushLines : public SolverKind {
public:
    std::string Name() const override { return "push"; }
    bool Covers(CellKind kind) const override { return kind == CellKind::PushBlock; }

    std::string Refuse(const PuzzleSource& puzzle) const override {
        std::vector<Line> lines;
        for (const Cell& c : puzzle.cells)
            if (c.kind == CellKind::PushBlock) lines.push_back(LineOf(puzzle, c.position));
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            for (int k = 0; k < l.length; ++k) {
                const Cell* cell = puzzle.CellAt(l.near + l.inward * k);
                if (cell && cell->kind != CellKind::Open && cell->kind != CellKind::Closed && cell->kind != CellKind::Blocked)
                    return "push line from " + PositionText(l.cube) + ": the solver moves only open, closed and blocked cells, not " +
                           std::string(1, cell->symbol);
            }
            for (size_t j = 0; j < i; ++j)
                if (Crosses(lines[j], l))
                    return "push lines from " + PositionText(lines[j].cube) + " and " + PositionText(l.cube) +
                           " share a cell; the solver plays lines that never meet";
        }
        return "";
    }

    void Start(const PuzzleSource& puzzle, std::vector<int32_t>& words) const override {
        for (const Cell& c : puzzle.cells)
            if (Covers(c.kind)) words.push_back(0);
    }

    void Mark(const KindContext& c, Vector2Int position, SlideCell& cell) const override {
        int i = 0;
        for (const Cell& k : c.puzzle.cells) {
            if (!Covers(k.kind)) continue;
            if (c.words[i++] == 0) continue;
            const Line l = LineOf(c.puzzle, k.position);
            const int step = l.StepOf(position);
            if (step < 0) continue;
            // The authored cube now stands on the near edge; every other cell came from one behind.
            const Cell* from = step == 0 ? &k : c.puzzle.CellAt(position - l.inward);
            cell.exists = from != nullptr;
            cell.traversable = from && from->kind != CellKind::Closed;
            cell.blocked = from && from->kind == CellKind::Blocked;
        }
    }

    bool Push(KindContext&, Vector2Int, Vector2Int) const override { return false; }

    int ActionCount(const KindContext& c) const override { return c.wordCount; }

    bool Act(KindContext& c, int action) const override {
        if (action >= c.wordCount) return false;
        const Line l = LineOf(c.puzzle, CubeOf(c, action));
        for (int k = 0; k < l.length; ++k) {
            const Vector2Int p = l.near + l.inward * k;
            const SlideCell now = c.grid.Cell(p);
            if (c.path.FirstIndexAt(p) >= 0 || now.occupied || now.iceBlock || now.bumpyBlock) return false;
        }
        c.words[action] = c.words[action] ? 0 : 1;
        return true;
    }

    // Answers where the line's push block waits and the way it pushes, as the player taps it.
    bool ActionDrag(const KindContext& c, int action, Vector2Int& cell, Vector2Int& direction) const override {
        if (action >= c.wordCount) return false;
        const Vector2Int authored = CubeOf(c, action);
        const Line l = LineOf(c.puzzle, authored);
        const bool pushed = c.words[action] != 0;
        cell = pushed ? l.near + l.inward * l.length : authored;
        direction = pushed ? -l.inward : l.inward;
        return true;
    }

    std::string ActionText(const KindContext& c, int action) const override {
        Vector2Int cell, direction;
        if (!ActionDrag(c, action, cell, direction)) return "action " + std::to_string(action);
        return "block at " + PositionText(cell) + " " + DirectionName(direction);
    }

private:
    struct Line {
        Vector2Int cube;
        // The field cell the cube enters and the way into the field.
        Vector2Int near;
        Vector2Int inward;
        int length = 0;
        bool column = false;
        int row = 0;
        // Steps from the near edge to position, -1 off the line.
        int StepOf(Vector2Int position) const {
            const Vector2Int d = position - near;
            const int along = d.x * inward.x + d.y * inward.y;
            const int across = inward.x != 0 ? d.y : d.x;
            return across == 0 && along >= 0 && along < length ? along : -1;
        }
    };

    // The line as PushBlock::Init reads the cube's side of the field.
    static Line LineOf(const PuzzleSource& puzzle, Vector2Int cube) {
        const Vector2Int lo = puzzle.FieldMin(), hi = puzzle.FieldMax();
        Line l;
        l.cube = cube;
        if (cube.y < lo.y) l.inward = {0, 1}, l.near = {cube.x, lo.y};
        if (cube.y > hi.y) l.inward = {0, -1}, l.near = {cube.x, hi.y};
        if (cube.x < lo.x) l.inward = {1, 0}, l.near = {lo.x, cube.y};
        if (cube.x > hi.x) l.inward = {-1, 0}, l.near = {hi.x, cube.y};
        l.column = l.inward.x == 0;
        l.row = l.column ? cube.x : cube.y;
        l.length = l.column ? hi.y - lo.y + 1 : hi.x - lo.x + 1;
        return l;
    }

    static bool Crosses(const Line& a, const Line& b) {
        for (int k = 0; k < a.length; ++k)
            if (b.StepOf(a.near + a.inward * k) >= 0) return true;
        return false;
    }

    static Vector2Int CubeOf(const KindContext& c, int index) {
        int i = 0;
        for (const Cell& k : c.puzzle.cells)
            if (k.kind == CellKind::PushBlock && i++ == index) return k.position;
        return {};
    }
};

// A fragment group and its button, as PuzzleFragmentButton and PuzzleFragmentGroup play them: the
// group's cells stand blocked while the path is off the button, and open as soon as the leg that
// reaches the button ends, so the slide that reaches it still meets the group displaced. The
// button stands on its cell as a feature that takes no push.
//
// The path's points are in the search state already, so the rule needs no words of its own. The
// game sends the group out again when its puzzle is left unsolved, and a path coming back does
// not touch the button anew; the solver plays fragments only in puzzles without connections.
class Fragments : public SolverKind {
public:
    std::string Name() const override { return "fragments"; }
    bool Covers(CellKind kind) const override { return kind == CellKind::Fragment || kind == CellKind::FragmentButton; }

    std::string Refuse(const PuzzleSource& puzzle) const override {
        int buttons = 0;
        bool fragments = false;
        for (const Cell& c : puzzle.cells) {
            buttons += c.kind == CellKind::FragmentButton;
            fragments = fragments || c.kind == CellKind::Fragment;
        }
        if ((buttons || fragments) && !puzzle.connections.empty())
            return "fragments in a connected puzzle: leaving it scatters the group again, which the solver does not play";
        if (buttons > 1) return "more than one fragment button; the solver plays one group per puzzle";
        return "";
    }

    void Start(const PuzzleSource&, std::vector<int32_t>&) const override {}

    void Mark(const KindContext& c, Vector2Int position, SlideCell& cell) const override {
        const Cell* here = c.puzzle.CellAt(position);
        if (!here) return;
        if (here->kind == CellKind::FragmentButton) {
            cell.occupied = true;
            cell.fragmentButton = true;
        }
        if (here->kind != CellKind::Fragment) return;
        const Cell* button = nullptr;
        for (const Cell& k : c.puzzle.cells)
            if (k.kind == CellKind::FragmentButton) button = &k;
        cell.blocked = cell.blocked || !button || c.path.FirstIndexAt(button->position) < 0;
    }

    bool Push(KindContext&, Vector2Int, Vector2Int) const override { return false; }
};

// The beat: beat cells (TempoBlock) and moving obstacles (TempoMovingObstacle) change only on the
// quarter ticks of the musical clock, so the player's one move with them is to wait for the next
// tick; when to slide is what the puzzle asks. A tick runs the blocks first and then the obstacles
// in map order, as they join the clock: the blocks as the puzzle becomes active, the obstacles once
// their rise has ended. Both act on even counts of the ticks heard (on every tick with double
// tempo), so the count's parity is all of the clock the state needs.
//
// The game takes the last slide back when the head's cell closes and lets a closing cell sink a
// block on it; the solver never waits into either. A beat cell under a feature and the path keeps
// its state, as the game's block skips that flip. The rule plays puzzles without connections (the
// features stop hearing the clock while their puzzle is not being played, and an obstacle's rise
// there is a second of play the solver does not model), and obstacles without bumpy blocks (which
// it passes and may end on), push lines (which carry it) and toggle cells (which close under it).
//
// Words: the count's parity; the obstacle being moved (off its cell while it scans, -1 otherwise);
// one per beat cell in map order, 1 while open; then two per obstacle in map order, its cell and
// the direction of its last move.
class Beat : public SolverKind {
public:
    std::string Name() const override { return "beat"; }
    bool Covers(CellKind kind) const override {
        return kind == CellKind::BeatOpen || kind == CellKind::BeatClosed || kind == CellKind::Obstacle;
    }

    std::string Refuse(const PuzzleSource& puzzle) const override {
        bool beat = false, obstacles = false;
        for (const Cell& c : puzzle.cells) {
            beat = beat || Covers(c.kind);
            obstacles = obstacles || c.kind == CellKind::Obstacle;
        }
        if (!beat) return "";
        if (!puzzle.connections.empty())
            return "beat cells or moving obstacles in a connected puzzle: they stop hearing the beat while another "
                   "puzzle is played, which the solver does not play";
        if (!obstacles) return "";
        for (const Cell& c : puzzle.cells) {
            if (c.kind == CellKind::Bumpy) return "a moving obstacle with bumpy blocks: it passes them, which the solver does not play";
            if (c.kind == CellKind::PushBlock) return "a moving obstacle with push lines: a push carries it, which the solver does not play";
            if (c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed)
                return "a moving obstacle with toggle cells: a toggle closes under it, which the solver does not play";
            if (c.kind == CellKind::Obstacle && !puzzle.ObstacleOn(c.position))
                return "the moving obstacle at " + PositionText(c.position) + " has no obstacle line";
        }
        return "";
    }

    void Start(const PuzzleSource& puzzle, std::vector<int32_t>& words) const override {
        words.push_back(0);
        words.push_back(-1);
        for (const Cell& c : puzzle.cells)
            if (c.kind == CellKind::BeatOpen || c.kind == CellKind::BeatClosed) words.push_back(c.kind == CellKind::BeatOpen);
        for (const Cell& c : puzzle.cells)
            if (c.kind == CellKind::Obstacle) {
                const ObstacleSetting* s = puzzle.ObstacleOn(c.position);
                words.push_back(Pack(c.position));
                // Set up facing back, so that its first move goes the authored way.
                words.push_back(Pack(-(s ? s->direction : Vector2Int(0, 1))));
            }
    }

    void Mark(const KindContext& c, Vector2Int position, SlideCell& cell) const override {
        int i = 0;
        for (const Cell& k : c.puzzle.cells) {
            if (k.kind != CellKind::BeatOpen && k.kind != CellKind::BeatClosed) continue;
            if (k.position == position) cell.traversable = c.words[2 + i] != 0;
            ++i;
        }
        const int32_t w = Pack(position);
        for (int o = 0; o < Obstacles(c); ++o)
            if (o != c.words[1] && c.words[ObstacleWord(c, o)] == w) cell.blocked = true;
    }

    bool Push(KindContext&, Vector2Int, Vector2Int) const override { return false; }

    int ActionCount(const KindContext& c) const override { return c.wordCount > 2 ? 1 : 0; }

    bool Act(KindContext& c, int) const override {
        const bool move = c.puzzle.BeatDouble() || c.words[0] == 0;
        const bool drawn = c.path.Count() > 0;
        if (move) {
            int i = 0;
            for (const Cell& k : c.puzzle.cells) {
                if (k.kind != CellKind::BeatOpen && k.kind != CellKind::BeatClosed) continue;
                int32_t& open = c.words[2 + i++];
                const SlideCell now = c.grid.Cell(k.position);
                if (now.occupied && c.path.FirstIndexAt(k.position) >= 0) continue;
                if (open && (now.iceBlock || now.bumpyBlock)) return false;
                if (open && drawn && k.position == c.head) return false;
                open = open ? 0 : 1;
            }
        }
        // Obstacles act on their own count, which runs with the blocks'; a double-tempo obstacle
        // moves on every tick.
        for (int o = 0; o < Obstacles(c); ++o) {
            const ObstacleSetting* s = ObstacleAt(c, o);
            if (!(s && s->doubleTempo) && c.words[0] != 0) continue;
            int32_t* at = &c.words[ObstacleWord(c, o)];
            const Vector2Int d = -Unpack(at[1]);
            at[1] = Pack(d);
            BlockSlideResult r;
            c.words[1] = o;
            BlockSlide::Compute(c.grid, c.path, BlockSlideRule::Obstacle(), Unpack(at[0]), d, r);
            c.words[1] = -1;
            at[0] = Pack(r.end);
        }
        c.words[0] = c.words[0] ? 0 : 1;
        return true;
    }

    std::string ActionText(const KindContext&, int) const override { return "wait"; }
    bool IsWait() const override { return true; }

private:
    static int BeatCells(const KindContext& c) {
        int n = 0;
        for (const Cell& k : c.puzzle.cells) n += k.kind == CellKind::BeatOpen || k.kind == CellKind::BeatClosed;
        return n;
    }
    static int Obstacles(const KindContext& c) { return (c.wordCount - 2 - BeatCells(c)) / 2; }
    static int ObstacleWord(const KindContext& c, int o) { return 2 + BeatCells(c) + 2 * o; }
    static const ObstacleSetting* ObstacleAt(const KindContext& c, int o) {
        return size_t(o) < c.puzzle.obstacles.size() ? &c.puzzle.obstacles[size_t(o)] : nullptr;
    }
};

}  // namespace

const std::vector<std::shared_ptr<const SolverKind>>& GameKinds() {
    static const std::vector<std::shared_ptr<const SolverKind>> kinds{std::make_shared<SlidingBlocks>(),
                                                                      std::make_shared<Toggles>(),
                                                                      std::make_shared<PushLines>(),
                                                                      std::make_shared<Fragments>(),
                                                                      std::make_shared<Beat>()};
    return kinds;
}

}  // namespace PuzzleTools
