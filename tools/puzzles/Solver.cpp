/*
 * Searches a group of connected puzzles breadth-first from its one start cell for the shortest
 * list of moves that closes the loop with every record gold. SolveGroup and Replay each build a
 * Search, whose Prepare has to succeed before Run or Play works on the root state. A state is a
 * plain value: the paths and heads of all puzzles plus the words in which the kinds keep what
 * changes. Apply alters such a state through Slide or a kind's Act, while SolverGrid shows
 * PathSlide the cells as that state has them. KeyOf folds a state into 128 bits, so that a
 * position reached twice is expanded once.
 */
#include "Solver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>

namespace PuzzleTools {

using Zephyn::PathSlide;
using Zephyn::SlideCell;
using Zephyn::SlideEnd;
using Zephyn::SlideResult;

namespace {

// Room around the field in a puzzle's rectangle: push-block cubes wait just outside it.
constexpr int kMargin = 3;
// A slide that ends on a connection may run on into a further one; deeper chains are no content.
constexpr int kMaxTransfers = 8;
// The index of a direction is also its move code, so the order here fixes codes 0 to 3 and which
// slide the search tries first.
constexpr Vector2Int kDirections[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// Counts row by row and gives -1 outside the rectangle. With origin (-3, -3) and width 11, the
// cell (0, 1) has x = 3 and y = 4, so its index is 4 * 11 + 3 = 47.
int RectIndex(Vector2Int origin, int width, int height, Vector2Int p) {
    const int x = p.x - origin.x;
    const int y = p.y - origin.y;
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return y * width + x;
}

}  // namespace

// _first holds, for each cell of the rectangle, the index of the first path point on it, or -1
// while the path has none there.
SolverPath::SolverPath(Vector2Int origin, int width, int height)
    : _origin(origin), _width(width), _height(height), _first(size_t(width) * size_t(height), -1) {}

int SolverPath::Index(Vector2Int position) const { return RectIndex(_origin, _width, _height, position); }

// A second visit to a cell leaves _first at the earlier point. A point outside the rectangle still
// joins the path; FirstIndexAt finds it by a scan. The point's action must be that of the latest
// StartAction, since PopAction removes points by that number.
void SolverPath::Push(const SolverPoint& point) {
    const int i = Index(point.position);
    if (i >= 0 && _first[size_t(i)] < 0) _first[size_t(i)] = int(_points.size());
    _points.push_back(point);
}

// Takes back the whole last action, however many points it added, and does nothing on a path
// without actions.
void SolverPath::PopAction() {
    if (_actions == 0) return;
    const int last = _actions - 1;
    while (!_points.empty() && _points.back().action == last) {
        // The table entry is cleared only if it names the point being removed: on a cell crossed
        // at points 2 and 7, removing 7 keeps the 2. This has to come before pop_back, while size
        // - 1 is still that point's index.
        const int i = Index(_points.back().position);
        if (i >= 0 && _first[size_t(i)] == int(_points.size()) - 1) _first[size_t(i)] = -1;
        _points.pop_back();
    }
    // Counted down even when the action had no points.
    --_actions;
}

int SolverPath::FirstIndexAt(Vector2Int position) const {
    const int i = Index(position);
    if (i >= 0) return _first[size_t(i)];
    // The table has no entry outside the rectangle, so these positions are searched point by
    // point, still from the front.
    for (size_t k = 0; k < _points.size(); ++k)
        if (_points[k].position == position) return int(k);
    return -1;
}

// The pointer leads into the path's own vector, so it is good only until the next Push or
// PopAction. Null means the path does not touch the cell.
const SolverPoint* SolverPath::FirstAt(Vector2Int position) const {
    const int i = FirstIndexAt(position);
    return i >= 0 ? &_points[size_t(i)] : nullptr;
}

// Follows connections outward from the first puzzle not yet placed. The set of placed names is
// shared by all groups, which keeps a puzzle from landing in two of them and ends the walk when
// connections lead back. A partner the planet does not have is passed over here; Prepare refuses
// such a connection.
std::vector<std::vector<const PuzzleSource*>> PuzzleGroups(const PlanetSource& planet) {
    std::vector<std::vector<const PuzzleSource*>> groups;
    std::set<std::string> placed;
    for (const PuzzleSource& p : planet.puzzles) {
        if (placed.count(p.name)) continue;
        std::vector<const PuzzleSource*> group;
        std::vector<const PuzzleSource*> todo{&p};
        placed.insert(p.name);
        while (!todo.empty()) {
            const PuzzleSource* q = todo.back();
            todo.pop_back();
            group.push_back(q);
            for (const Connection& c : q->connections)
                if (const PuzzleSource* partner = planet.FindPuzzle(c.partnerPuzzle);
                    partner && placed.insert(partner->name).second)
                    todo.push_back(partner);
        }
        // Planet order within the group, the loop puzzle first.
        std::sort(group.begin(), group.end(), [&](const PuzzleSource* a, const PuzzleSource* b) {
            // The loop puzzle has to come to index 0, because the root state starts play there.
            if (a->HasLoopPoint() != b->HasLoopPoint()) return a->HasLoopPoint();
            // Comparing addresses gives planet order as long as the pointers lead into the
            // planet's own array of puzzles.
            return a < b;
        });
        groups.push_back(group);
    }
    return groups;
}

namespace {

// What stays the same for the whole search. Whatever a move can change belongs in State, since
// this is shared by all states.
struct PuzzleInfo {
    const PuzzleSource* source = nullptr;
    std::string id;
    Vector2Int origin;
    int width = 0;
    int height = 0;
    // Indexed by RectIndex, margin included; a position without a field cell keeps a default
    // SlideCell.
    std::vector<SlideCell> cells;
    bool paired = false;
    Vector2Int teleportA, teleportB;
    // Positions of the field, in map order: the part of the key that tells paths apart.
    std::vector<Vector2Int> field;
    // The connected puzzles the puzzle names, as indexes into the group, each once.
    std::vector<int> partners;
    // Each kind's words in the state: offset and count, by kind index.
    std::vector<std::pair<int, int>> kindWords;

    int Index(Vector2Int p) const { return RectIndex(origin, width, height, p); }
};

// One puzzle's part of a state. An empty path means that play has not entered the puzzle yet;
// Slide then refuses to move and KeyOf leaves the head out.
struct PuzzleRun {
    SolverPath path;
    Vector2Int head;
};

// Copied for every move tried, so it must hold no pointers into itself. The runs stand in the
// order of the group.
struct State {
    int current = 0;
    std::vector<PuzzleRun> runs;
    // The words of all puzzles and kinds in one row; kindWords tells which slice belongs to whom.
    std::vector<int32_t> words;
    bool closed = false;
    // Group index of the puzzle in which the loop closed, from which Records starts; -1 while it
    // is open.
    int closedIn = -1;
};

// Invalid may leave the state half changed, so the caller has to drop it. Done also covers a slide
// that changed nothing; Run then finds its key already visited.
enum class Outcome { Invalid, Done, Closed };

// Equal keys are taken as equal states: the states themselves are not kept for comparison.
struct Key {
    uint64_t a = 0, b = 0;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
};

// Open addressing over 128-bit keys; a zero key marks an empty slot (real keys are never zero).
class KeySet {
public:
    // The number of slots must stay a power of two, as Place uses size - 1 as a mask.
    KeySet() : _slots(1u << 16) {}
    // True if the key is new, false if it was there already.
    bool Insert(Key k) {
        // An all-zero key would look like an empty slot, so it is stored as a = 1.
        if (k.a == 0 && k.b == 0) k.a = 1;
        // Keeps the table at most half full, so Place meets an empty slot and its endless loop
        // stops. With 65536 slots the 32768th key still fits, and the next insert doubles the
        // table first.
        if ((_count + 1) * 2 > _slots.size()) Grow();
        if (!Place(_slots, k)) return false;
        ++_count;
        return true;
    }
    size_t Size() const { return _count; }

private:
    // Starts at the low bits of a and steps to the next slot, wrapping at the end, until it finds
    // the key or a free slot.
    static bool Place(std::vector<Key>& slots, Key k) {
        const size_t mask = slots.size() - 1;
        for (size_t i = size_t(k.a) & mask;; i = (i + 1) & mask) {
            Key& s = slots[i];
            if (s.a == 0 && s.b == 0) {
                s = k;
                return true;
            }
            if (s == k) return false;
        }
    }
    // The mask changes with the size, so each key has to be placed anew rather than copied to its
    // old slot.
    void Grow() {
        std::vector<Key> bigger(_slots.size() * 2);
        for (const Key& k : _slots)
            if (k.a != 0 || k.b != 0) Place(bigger, k);
        _slots.swap(bigger);
    }
    std::vector<Key> _slots;
    size_t _count = 0;
};

// The result depends on the order of the calls, so the same values fed in another order give
// another hash. Overflow wraps, as unsigned arithmetic does.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return h;
}

// Declared ahead because SolverGrid keeps a reference to it; the grid's methods follow after
// Search, where Info and Options are known.
class Search;

// The cells of one puzzle as a slide reads them: the plain cells, then every kind's marks.
class SolverGrid : public Zephyn::SlideGridView {
public:
    // Keeps references, not copies: the grid shows pushes made during a slide at once, and must
    // not outlive the state it was made for.
    SolverGrid(const Search& search, int puzzle, State& state) : _search(search), _puzzle(puzzle), _state(state) {}
    SlideCell Cell(Vector2Int position) const override;
    bool OtherTeleport(Vector2Int position, Vector2Int& partner) const override;

private:
    const Search& _search;
    int _puzzle;
    State& _state;
};

// Use an instance for one Prepare and then one Run or Play. Prepare appends to the root state and
// Run fills the visited set and the nodes, and neither clears them first.
class Search {
public:
    // Puzzles keep the order of the group, and their index is what State::current and
    // SolverMove::puzzle mean. The options are held by reference and must live as long as the
    // search.
    Search(const PlanetSource& planet, const std::vector<const PuzzleSource*>& group, const SolverOptions& options)
        : _options(options) {
        for (const PuzzleSource* p : group) {
            PuzzleInfo info;
            info.source = p;
            info.id = planet.PuzzleID(*p);
            _infos.push_back(std::move(info));
        }
    }

    // Checks what the search needs and builds the start state; false with error set.
    bool Prepare(std::string& error) {
        // Play begins at a single cell, so the group passes with exactly one loop puzzle.
        int loops = 0;
        for (const PuzzleInfo& i : _infos) loops += i.source->HasLoopPoint() ? 1 : 0;
        if (loops == 0) {
            error = _infos.front().id + ": neither it nor a connected puzzle has a start cell 'S'";
            return false;
        }
        if (loops > 1) {
            std::string ids;
            for (const PuzzleInfo& i : _infos)
                if (i.source->HasLoopPoint()) ids += (ids.empty() ? "" : ", ") + i.id;
            error = ids + ": connected puzzles with more than one start cell; the solver plays a group from one start";
            return false;
        }
        for (PuzzleInfo& info : _infos) {
            const PuzzleSource& p = *info.source;
            const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
            // A field from (0, 0) to (4, 4) gets origin (-3, -3) and a width and height of 5 + 6 =
            // 11.
            info.origin = Vector2Int(lo.x - kMargin, lo.y - kMargin);
            info.width = hi.x - lo.x + 1 + 2 * kMargin;
            info.height = hi.y - lo.y + 1 + 2 * kMargin;
            info.cells.assign(size_t(info.width) * size_t(info.height), SlideCell{});
            std::vector<Vector2Int> teleports;
            for (const Cell& c : p.cells) {
                bool covered = false;
                for (const auto& kind : _options.kinds) covered = covered || kind->Covers(c.kind);
                const bool feature = c.kind == CellKind::PushBlock || c.kind == CellKind::Ice || c.kind == CellKind::Bumpy ||
                                     c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed ||
                                     c.kind == CellKind::Fragment || c.kind == CellKind::FragmentButton ||
                                     c.kind == CellKind::BeatOpen || c.kind == CellKind::BeatClosed ||
                                     c.kind == CellKind::Obstacle;
                // Without this stop, a slide would treat the feature as a plain cell and the
                // solution could fail in the game.
                if (feature && !covered) {
                    error = info.id + ": " + std::string(1, c.symbol) + " cells: the solver has no rule for them";
                    return false;
                }
                // Push blocks stay out of the plain cells and the field; the check above has made
                // sure that a kind answers for them.
                if (c.kind == CellKind::PushBlock) continue;
                info.field.push_back(c.position);
                // The index is not tested, so FieldMin and FieldMax must enclose every cell that
                // gets here.
                SlideCell& s = info.cells[size_t(info.Index(c.position))];
                // What the game's cells answer: a sound emitter stands on its cell as a feature;
                // connections and teleports are marks of the cell itself.
                s.exists = true;
                // This is only the base value: SolverGrid::Cell passes it through each kind's
                // Mark, which may alter it for the state at hand.
                s.traversable = c.kind != CellKind::Closed && c.kind != CellKind::ToggleClosed;
                s.blocked = c.kind == CellKind::Blocked;
                s.soundEmitter = c.kind == CellKind::Emitter;
                s.occupied = s.soundEmitter;
                s.teleport = c.kind == CellKind::Teleport;
                s.connection = c.kind == CellKind::Connection;
                if (s.teleport) teleports.push_back(c.position);
            }
            // The grid pairs its teleports only when there are exactly two.
            info.paired = teleports.size() == 2;
            if (info.paired) {
                info.teleportA = teleports[0];
                info.teleportB = teleports[1];
            }
            for (const Connection& c : p.connections) {
                const int partner = IndexOf(c.partnerPuzzle);
                const PuzzleSource* ps = partner >= 0 ? _infos[size_t(partner)].source : nullptr;
                // The partner label has to exist too, since Slide enters the connected puzzle at
                // that connection's cell. Checking it here gives the author a message instead of a
                // slide that is silently invalid.
                const Connection* back = ps ? ps->FindConnection(c.partnerLabel) : nullptr;
                if (!back) {
                    error = info.id + ": connection '" + std::string(1, c.label) + "' leads to no connection of " +
                            c.partnerPuzzle;
                    return false;
                }
                if (std::find(info.partners.begin(), info.partners.end(), partner) == info.partners.end())
                    info.partners.push_back(partner);
            }
            // Every kind is asked before the first Start for this puzzle, so no kind sets up words
            // for a puzzle that another one refuses.
            for (const auto& kind : _options.kinds)
                if (std::string why = kind->Refuse(p); !why.empty()) {
                    error = info.id + ": " + why;
                    return false;
                }
            for (const auto& kind : _options.kinds) {
                // A kind's slice begins where the row ends so far. If the first kind appends 3
                // words and the second 2, they get (0, 3) and (3, 2), and the next puzzle starts
                // at 5. The counts stay fixed from then on.
                const int offset = int(_root.words.size());
                kind->Start(p, _root.words);
                info.kindWords.emplace_back(offset, int(_root.words.size()) - offset);
            }
        }
        // Puzzles without the start cell get a run as well, with an empty path, so that runs and
        // _infos share their indexes.
        for (PuzzleInfo& info : _infos) {
            PuzzleRun run;
            run.path = SolverPath(info.origin, info.width, info.height);
            if (info.source->HasLoopPoint()) {
                // The start action: the start cell, no direction yet, a turn.
                SolverPoint start;
                start.position = *info.source->start;
                start.isTurn = true;
                run.path.StartAction();
                run.path.Push(start);
                run.head = start.position;
            }
            _root.runs.push_back(std::move(run));
        }
        // PuzzleGroups sorts the loop puzzle to the front, so index 0 is the one with a path.
        _root.current = 0;
        return true;
    }

    // New nodes go to the end of _nodes and are taken from the front, so depth never falls along
    // the list and the first gold found has the fewest moves. A kind's action counts as a move
    // like a slide does. Without gold the result carries an error, but keeps the first closing
    // moves if there were any.
    SolveResult Run() {
        SolveResult result;
        for (const PuzzleInfo& i : _infos) result.puzzleIDs.push_back(i.id);
        const auto began = std::chrono::steady_clock::now();
        // The root is marked as visited too, so a move that leads back to it adds no node.
        _visited.Insert(KeyOf(_root));
        _nodes.push_back({-1, -1, 0});
        // The state of the parent last used. Children of one node lie side by side in _nodes, so a
        // parent is rebuilt once for all of them instead of once for each.
        State cache = _root;
        int cached = 0;
        State state, child;
        std::vector<int> moves;
        for (size_t i = 0; i < _nodes.size(); ++i) {
            // A copy, because the push_back below may move the vector's storage while node is
            // still in use.
            const Node node = _nodes[i];
            if (node.parent < 0) {
                state = _root;
            } else {
                if (cached != node.parent) {
                    cache = Rebuild(node.parent);
                    cached = node.parent;
                }
                state = cache;
                Apply(state, node.move);
            }
            // A closed state stays in the list so that MovesTo can trace it, but no move follows
            // from it.
            if (state.closed) continue;
            Moves(state, moves);
            for (int m : moves) {
                // Each move works on a fresh copy, as Apply may leave a state half changed.
                child = state;
                if (Apply(child, m) == Outcome::Invalid) continue;
                // The state seen earlier lies no deeper than this one, so dropping the later one
                // loses no shorter solution.
                if (!_visited.Insert(KeyOf(child))) continue;
                _nodes.push_back({int(i), m, node.depth + 1});
                // Counts distinct states with the root among them: a limit of 1000 gives up at the
                // 1001st.
                if (_visited.Size() > _options.maxStates) {
                    result.error = _infos.front().id + ": the search gave up after " +
                                   std::to_string(_options.maxStates) + " states";
                    result.states = _visited.Size();
                    return result;
                }
                if (!child.closed) continue;
                std::vector<PuzzleRecord> records = Records(child);
                // Every puzzle of the group must be gold, so one that the closed loop does not
                // register is enough to fail here.
                const bool gold = std::all_of(records.begin(), records.end(), [](const PuzzleRecord& r) { return r.gold; });
                // The first closing is kept for the report in case gold never comes; being first,
                // it is also the shortest.
                if (!result.closed) {
                    result.closed = true;
                    result.slidesToClose = node.depth + 1;
                    result.closingMoves = MovesTo(int(_nodes.size()) - 1);
                }
                if (!gold) continue;
                result.gold = true;
                result.slidesToGold = node.depth + 1;
                result.records = std::move(records);
                result.moves = MovesTo(int(_nodes.size()) - 1);
                result.states = _visited.Size();
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                return result;
            }
        }
        result.states = _visited.Size();
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        result.error = _infos.front().id + (result.closed ? ": the loop closes, but never past every sound emitter (no gold)"
                                                           : ": no sequence of slides closes the loop");
        return result;
    }

    // Plays a given list from the root and stops at the first move that does not fit, counting
    // moves from 1 in its messages. A loop that closes without gold sets no error, so a caller has
    // to test gold itself.
    SolveResult Play(const std::vector<SolverMove>& played) {
        SolveResult result;
        for (const PuzzleInfo& i : _infos) result.puzzleIDs.push_back(i.id);
        State s = _root;
        int count = 0;
        for (const SolverMove& m : played) {
            ++count;
            if (s.closed) {
                result.error = "move " + std::to_string(count) + " comes after the loop closed";
                return result;
            }
            if (m.puzzle != s.current) {
                result.error = "move " + std::to_string(count) + " is made in a puzzle that is not being played";
                return result;
            }
            // Stays -1 if the direction is none of the four, which is then reported as a move that
            // does nothing.
            int code = -1;
            if (m.kind < 0) {
                for (int d = 0; d < 4; ++d)
                    if (kDirections[d] == m.direction) code = d;
            } else {
                // Kind 1 with action 5 gives 4 + 1024 + 5 = 1033, and Apply takes it apart again:
                // 1029 / 1024 = 1, remainder 5.
                code = 4 + m.kind * 1024 + m.action;
            }
            if (code < 0 || Apply(s, code) == Outcome::Invalid) {
                result.error = "move " + std::to_string(count) + " does nothing";
                return result;
            }
        }
        result.records = Records(s);
        result.closed = s.closed;
        result.gold = s.closed && std::all_of(result.records.begin(), result.records.end(),
                                              [](const PuzzleRecord& r) { return r.gold; });
        if (!s.closed) result.error = "the moves leave the loop open";
        return result;
    }

    const PuzzleInfo& Info(int puzzle) const { return _infos[size_t(puzzle)]; }
    const SolverOptions& Options() const { return _options; }

private:
    // A node holds no state, just the move that led to it and where from; its state comes from
    // playing the moves again. A parent's index is smaller than its child's.
    struct Node {
        int32_t parent;
        int32_t move;
        int32_t depth;
    };

    // -1 for a puzzle outside the group.
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < _infos.size(); ++i)
            if (_infos[i].source->name == name) return int(i);
        return -1;
    }

    // Collects the moves from the node up to the root, which has none itself, and applies them in
    // reverse. This relies on Apply giving the same result each time for the same state and move,
    // so the kinds must not keep anything outside the words.
    State Rebuild(int index) const {
        std::vector<int> chain;
        for (int i = index; i > 0; i = _nodes[size_t(i)].parent) chain.push_back(_nodes[size_t(i)].move);
        State s = _root;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) Apply(s, *it);
        return s;
    }

    // Walks the chain as Rebuild does, but describes each move before applying it: the text and
    // drag of an action depend on the state in which it is made.
    std::vector<SolverMove> MovesTo(int index) const {
        std::vector<int> chain;
        for (int i = index; i > 0; i = _nodes[size_t(i)].parent) chain.push_back(_nodes[size_t(i)].move);
        std::vector<SolverMove> out;
        State s = _root;
        int quarter = 0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            SolverMove m;
            m.puzzle = s.current;
            // The number of waits made before this move. For slide, wait, slide the values are 0,
            // 0 and 1, as the wait itself is counted only after it has been noted.
            m.quarter = quarter;
            if (*it < 4) {
                m.direction = kDirections[*it];
                m.text = DirectionName(m.direction);
            } else {
                m.kind = (*it - 4) / 1024;
                m.action = (*it - 4) % 1024;
                const SolverGrid grid(*this, s.current, s);
                KindContext c = Context(s, s.current, m.kind, grid);
                m.text = _options.kinds[size_t(m.kind)]->Name() + " " +
                         _options.kinds[size_t(m.kind)]->ActionText(c, m.action);
                _options.kinds[size_t(m.kind)]->ActionDrag(c, m.action, m.cell, m.direction);
                if (_options.kinds[size_t(m.kind)]->IsWait()) ++quarter;
            }
            Apply(s, *it);
            out.push_back(m);
        }
        return out;
    }

    // Lists the four slides unchecked, as Apply finds out whether they are possible, and then the
    // actions each kind offers in this state.
    void Moves(State& s, std::vector<int>& out) const {
        out.clear();
        for (int d = 0; d < 4; ++d) out.push_back(d);
        const SolverGrid grid(*this, s.current, s);
        for (size_t k = 0; k < _options.kinds.size(); ++k) {
            KindContext c = Context(s, s.current, int(k), grid);
            // The cap keeps one kind's codes out of the next one's: kind 0 has 4 to 1027, and kind
            // 1 starts at 1028.
            const int n = std::min(_options.kinds[k]->ActionCount(c), 1024);
            for (int a = 0; a < n; ++a) out.push_back(4 + int(k) * 1024 + a);
        }
    }

    // Points straight into the state's words and path, so a kind's changes land in s. It must not
    // be kept once the state is copied over or its vectors are resized.
    KindContext Context(State& s, int puzzle, int kind, const Zephyn::SlideGridView& grid) const {
        const auto [offset, count] = _infos[size_t(puzzle)].kindWords[size_t(kind)];
        return KindContext{*_infos[size_t(puzzle)].source, s.words.data() + offset, count, s.runs[size_t(puzzle)].path,
                           grid, s.runs[size_t(puzzle)].head};
    }

    // Slides act on the puzzle being played, so the code needs no puzzle number. Code 2, for
    // example, slides along (0, -1).
    Outcome Apply(State& s, int move) const {
        if (move < 4) return Slide(s, s.current, kDirections[move], 0);
        const int kind = (move - 4) / 1024;
        const SolverGrid grid(*this, s.current, s);
        KindContext c = Context(s, s.current, kind, grid);
        return _options.kinds[size_t(kind)]->Act(c, (move - 4) % 1024) ? Outcome::Done : Outcome::Invalid;
    }

    bool PushKinds(State& s, int puzzle, const Zephyn::SlideGridView& grid, Vector2Int cell,
                   Vector2Int direction) const {
        // Every feature of the cell is offered the push, also after one has taken it.
        bool taken = false;
        for (size_t k = 0; k < _options.kinds.size(); ++k) {
            KindContext c = Context(s, puzzle, int(k), grid);
            // Push has to stand before taken: the other way round, || would skip the remaining
            // kinds once one had taken the push.
            taken = _options.kinds[k]->Push(c, cell, direction) || taken;
        }
        return taken;
    }

    // One slide of the path head, as the path controller makes it and records it.
    Outcome Slide(State& s, int puzzle, Vector2Int direction, int transfers) const {
        // Stays valid through the whole slide, since the number of runs does not change after
        // Prepare.
        PuzzleRun& run = s.runs[size_t(puzzle)];
        if (run.path.Count() == 0) return Outcome::Invalid;
        SolverGrid grid(*this, puzzle, s);
        // One result shared by all slides of this search. The nested slide into a connected puzzle
        // writes over it, so nothing may be read from r after that call.
        SlideResult& r = _slide;
        PathSlide::Begin(grid, run.path, run.head, direction, r);
        // Gives the point the direction of this slide, so the comparison below sees a straight run
        // and clears its turn mark if the slide adds points.
        if (r.lonePoint) run.path.Back().direction = direction;
        // Dragging back along the last slide undoes it; the search reaches that state otherwise.
        if (r.end == SlideEnd::Undo) return Outcome::Invalid;
        // Pushes change s.words while the slide is still running, and the grid reads those same
        // words.
        auto push = [&](Vector2Int cell, Vector2Int d) { return PushKinds(s, puzzle, grid, cell, d); };
        PathSlide::Run(grid, run.path, push, run.head, direction, SlideResult::kMaxDistance, r);
        run.head = r.head;

        // This reference has to be done with before the first Push below, which may move the
        // points' storage.
        SolverPoint& last = run.path.Back();
        // A turn unless the slide goes on from here in the same direction. A slide that adds no
        // points leaves it a turn.
        last.isTurn = true;
        const int added = r.pointCount;
        if (added > 0) {
            if (last.direction == direction) last.isTurn = false;
            // All points of one slide share an action number, so PopAction can take back the slide
            // as a whole. A slide without points starts no action.
            run.path.StartAction();
            const int action = run.path.Actions() - 1;
            for (int i = 0; i < added; ++i) {
                const Zephyn::SlidePoint& sp = r.points[size_t(i)];
                SolverPoint p;
                p.position = sp.position;
                p.direction = direction;
                p.isTeleportIn = sp.isTeleportIn;
                p.isTeleportOut = sp.isTeleportOut;
                p.isPuzzleConnection = sp.isPuzzleConnection;
                p.action = action;
                run.path.Push(p);
            }
            // The path ends here for now, which counts as a turn until a later slide runs straight
            // on.
            run.path.Back().isTurn = true;
        }
        const SlideEnd end = r.end;
        const Vector2Int connectionCell = r.connectionCell;

        if (r.IsBadMove()) {
            // Drawn, then taken back at once. Taken back into the puzzle it came from when it was
            // the first slide after entering: the search leaves that to the move that led there.
            const auto& pts = run.path.Points();
            // The action before the one just drawn: with actions 0 to 2 on the path, the bad slide
            // is 2 and this is 1. Its first point tells whether it was an entry through a
            // connection.
            const int before = run.path.Actions() - 2;
            if (before >= 0) {
                for (const SolverPoint& p : pts)
                    if (p.action == before) {
                        if (p.isPuzzleConnectionIn) return Outcome::Invalid;
                        break;
                    }
            }
            // Only the path and the head go back. What the slide pushed stays in s.words, so the
            // move can still lead to a new state.
            run.path.PopAction();
            run.head = run.path.Back().position;
            return Outcome::Done;
        }
        if (end == SlideEnd::LoopClosed) {
            s.closed = true;
            s.closedIn = puzzle;
            return Outcome::Closed;
        }
        if (end != SlideEnd::Connection) return Outcome::Done;

        // Play moves into the connected puzzle, which runs on from the partner cell.
        if (transfers >= kMaxTransfers) return Outcome::Invalid;
        const PuzzleSource& here = *_infos[size_t(puzzle)].source;
        // The symbol on the map is the connection's label, which is how the cell leads to its
        // partner.
        const Cell* cell = here.CellAt(connectionCell);
        const Connection* from = cell ? here.FindConnection(cell->symbol) : nullptr;
        const int target = from ? IndexOf(from->partnerPuzzle) : -1;
        if (target < 0) return Outcome::Invalid;
        const Connection* to = _infos[size_t(target)].source->FindConnection(from->partnerLabel);
        if (!to) return Outcome::Invalid;
        // For each kind the puzzle being left is switched off before the one being entered is
        // switched on.
        for (size_t k = 0; k < _options.kinds.size(); ++k) {
            for (const auto& [p, active] : {std::pair<int, bool>{puzzle, false}, std::pair<int, bool>{target, true}}) {
                const auto [offset, count] = _infos[size_t(p)].kindWords[k];
                _options.kinds[k]->Activate(*_infos[size_t(p)].source, s.words.data() + offset, count, active);
            }
        }
        s.current = target;
        PuzzleRun& next = s.runs[size_t(target)];
        // The entry is an action of its own, apart from the slide that follows. If that slide
        // turns out bad, the check above finds the entry as the action before it. On a later visit
        // the entry joins the path already there.
        next.path.StartAction();
        SolverPoint entry;
        entry.position = to->position;
        entry.direction = to->exit;
        entry.isPuzzleConnectionIn = true;
        entry.action = next.path.Actions() - 1;
        next.path.Push(entry);
        next.head = to->position;
        // The run-on counts as a transfer. A player's slide starts at 0, so eight connections in a
        // row pass and a ninth makes the whole move invalid, which also ends chains that would
        // circle forever.
        return Slide(s, target, to->exit, transfers + 1);
    }

    // Registers the puzzle where the loop closed and all that can be reached from it through
    // partners. While the loop is open none is registered, so no record is gold.
    std::vector<PuzzleRecord> Records(const State& s) const {
        std::vector<bool> registered(_infos.size(), false);
        if (s.closed) {
            std::vector<int> todo{s.closedIn};
            while (!todo.empty()) {
                const int p = todo.back();
                todo.pop_back();
                // Partners can name each other, so without this test the walk would not end.
                if (registered[size_t(p)]) continue;
                registered[size_t(p)] = true;
                for (int q : _infos[size_t(p)].partners) todo.push_back(q);
            }
        }
        std::vector<PuzzleRecord> out;
        for (size_t i = 0; i < _infos.size(); ++i) {
            const PuzzleInfo& info = _infos[i];
            PuzzleRecord r;
            r.puzzleID = info.id;
            r.points = s.runs[i].path.Points();
            r.actions = s.runs[i].path.Actions();
            r.emitters = info.source->EmitterCount();
            // An emitter crossed twice counts once: a path that passes one of two emitters two
            // times has 1 of 2 and is not gold.
            std::set<std::pair<int, int>> seen;
            for (const SolverPoint& p : r.points) {
                const Cell* c = info.source->CellAt(p.position);
                if (c && c->kind == CellKind::Emitter && seen.insert({p.position.x, p.position.y}).second) ++r.emittersOnPath;
            }
            // An unregistered puzzle keeps an unfinished record, which is never gold.
            r.gold = registered[i] && r.emittersOnPath >= r.emitters;
            out.push_back(std::move(r));
        }
        return out;
    }

    // Two paths that a later slide cannot tell apart share a key: which cells the path covers and
    // what the first point on each says (turn, teleport), where the head is and how the path ends.
    Key KeyOf(const State& s) const {
        // Two hashes with different starts and differently fed values, so a clash in one is
        // unlikely to be a clash in the other.
        uint64_t h1 = 0x243f6a8885a308d3ull, h2 = 0x13198a2e03707344ull;
        auto put = [&](uint64_t v) {
            h1 = Mix(h1, v);
            h2 = Mix(h2 ^ 0x5bd1e995u, v * 0x9e3779b97f4a7c15ull + 1);
        };
        put(uint64_t(s.current) | (uint64_t(s.closed) << 8));
        for (size_t i = 0; i < _infos.size(); ++i) {
            const PuzzleInfo& info = _infos[i];
            const SolverPath& path = s.runs[i].path;
            const int count = path.Count();
            // Tells an empty path, a lone point and a longer path apart. Paths of 5 and 9 points
            // both put 2, as the exact length is no part of the key.
            put(uint64_t(std::min(count, 2)));
            if (count == 0) continue;
            const SolverPoint& last = path.Points().back();
            const SolverPoint& zero = path.Points().front();
            // The casts to 32 bits keep a negative x from spilling its sign bits into the half
            // that holds y.
            put(uint64_t(uint32_t(s.runs[i].head.x)) | (uint64_t(uint32_t(s.runs[i].head.y)) << 32));
            // Adding 2 makes the parts of a direction positive: (0, -1) becomes 2 and 1, packed as
            // 2 + 256 = 258. Bit 16 tells whether the last point is the first on its cell, bit 17
            // whether it is an entry.
            put(uint64_t(uint32_t(last.direction.x + 2)) | (uint64_t(uint32_t(last.direction.y + 2)) << 8) |
                (uint64_t(path.FirstIndexAt(last.position) == count - 1) << 16) |
                (uint64_t(last.isPuzzleConnectionIn) << 17));
            put(uint64_t(uint32_t(zero.position.x)) | (uint64_t(uint32_t(zero.position.y)) << 32));
            uint64_t word = 0;
            int bits = 0;
            for (const Vector2Int& p : info.field) {
                const SolverPoint* f = path.FirstAt(p);
                // Three bits for each cell: 1 for covered, 2 for a turn, 4 for a teleport. A
                // covered turn gives 3, and a cell off the path 0.
                const uint64_t v = f ? 1u | (f->isTurn ? 2u : 0u) | (f->isTeleportIn || f->isTeleportOut ? 4u : 0u) : 0u;
                word |= v << bits;
                bits += 3;
                // A word is full after 21 cells, at 63 bits, so no cell is split between two
                // words.
                if (bits > 60) {
                    put(word);
                    word = 0;
                    bits = 0;
                }
            }
            put(word);
        }
        // The kinds' words go in as they are. Whatever a kind's later answers depend on must be in
        // them, or states that differ would be taken as one.
        for (int32_t w : s.words) put(uint64_t(uint32_t(w)));
        return Key{h1, h2};
    }

    friend class SolverGrid;

    const SolverOptions& _options;
    std::vector<PuzzleInfo> _infos;
    State _root;
    std::vector<Node> _nodes;
    KeySet _visited;
    // Scratch space that const methods write to, so two threads must not share a Search; each
    // SolveGroup call makes its own.
    mutable SlideResult _slide;
};

// Starts from the plain cell, or a default one outside the rectangle, and lets the kinds mark it
// in their order, so a later kind sees what earlier ones set. The context carries this grid, so a
// kind that asks for a cell within Mark comes back through here.
SlideCell SolverGrid::Cell(Vector2Int position) const {
    const PuzzleInfo& info = _search.Info(_puzzle);
    const int i = info.Index(position);
    SlideCell cell = i >= 0 ? info.cells[size_t(i)] : SlideCell{};
    const auto& kinds = _search.Options().kinds;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const auto [offset, count] = info.kindWords[k];
        KindContext c{*info.source, _state.words.data() + offset, count, _state.runs[size_t(_puzzle)].path, *this,
                      _state.runs[size_t(_puzzle)].head};
        kinds[k]->Mark(c, position, cell);
    }
    return cell;
}

// When it returns false, partner is left as it was. A puzzle with one teleport or three has no
// pair, so the answer there is false for each of them.
bool SolverGrid::OtherTeleport(Vector2Int position, Vector2Int& partner) const {
    const PuzzleInfo& info = _search.Info(_puzzle);
    if (!info.paired) return false;
    if (position == info.teleportA) {
        partner = info.teleportB;
        return true;
    }
    if (position == info.teleportB) {
        partner = info.teleportA;
        return true;
    }
    return false;
}

}  // namespace

SolveResult SolveGroup(const PlanetSource& planet, const std::vector<const PuzzleSource*>& group,
                       const SolverOptions& options) {
    Search search(planet, group, options);
    SolveResult result;
    if (!search.Prepare(result.error)) {
        // The ids are filled in on failure too, because the program prints the first id of every
        // result when it lists the moves.
        for (const PuzzleSource* p : group) result.puzzleIDs.push_back(planet.PuzzleID(*p));
        return result;
    }
    return search.Run();
}

// Plays the moves on a newly prepared search that shares nothing with the one that found them. The
// group has to be in the same order, since a move names its puzzle by index.
SolveResult Replay(const PlanetSource& planet, const std::vector<const PuzzleSource*>& group,
                   const std::vector<SolverMove>& moves, const SolverOptions& options) {
    Search search(planet, group, options);
    SolveResult result;
    if (!search.Prepare(result.error)) return result;
    return search.Play(moves);
}

}  // namespace PuzzleTools
