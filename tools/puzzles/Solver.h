#pragma once
// The puzzle solver: a breadth-first search over the player's slides, played with the game's own
// slide rule (PathSlide, the pure core of the path controller) and the path controller's
// bookkeeping of points and turns, over a view of the puzzle's cells. It proves that a puzzle can
// be closed and reach gold, and finds the shortest gold solution, which becomes the best-solutions
// asset. Puzzles joined by connections are solved together, from the one with a start cell: the
// path crosses into the partner puzzle, runs on in the partner's exit direction, and must come
// back to close the loop.
//
// Block kinds plug in through SolverKind: a kind answers what its features make of a cell, how
// they take a push of the path head, and what else the player may do to them; its state lives in
// the search state, so the search sees every arrangement it can reach. Features that move on the
// beat make time part of the state: their kind's move is a wait for the next quarter tick.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PuzzleSource.h"
#include "puzzle/path/PathSlide.h"

namespace PuzzleTools {

// One point of a path as the game records it.
struct SolverPoint {
    Vector2Int position;
    Vector2Int direction;
    bool isTurn = false;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    bool isPuzzleConnection = false;
    bool isPuzzleConnectionIn = false;
    // The action (start point, connection entry or slide) the point belongs to, from 0.
    int action = 0;
};

// The path of one puzzle with a table of the first point on every cell of its rectangle.
class SolverPath : public Zephyn::SlidePathView {
public:
    SolverPath() = default;
    SolverPath(Vector2Int origin, int width, int height);

    void Push(const SolverPoint& point);
    // Removes the points of the last action.
    void PopAction();
    int Actions() const { return _actions; }
    void StartAction() { ++_actions; }
    const std::vector<SolverPoint>& Points() const { return _points; }
    SolverPoint& Back() { return _points.back(); }
    // The first point at position, or null.
    const SolverPoint* FirstAt(Vector2Int position) const;

    int Count() const override { return int(_points.size()); }
    Vector2Int LastDirection() const override { return _points.back().direction; }
    int FirstIndexAt(Vector2Int position) const override;
    bool IsTurn(int index) const override { return _points[size_t(index)].isTurn; }
    bool IsTeleportPoint(int index) const override {
        return _points[size_t(index)].isTeleportIn || _points[size_t(index)].isTeleportOut;
    }

private:
    int Index(Vector2Int position) const;

    Vector2Int _origin;
    int _width = 0;
    int _height = 0;
    std::vector<SolverPoint> _points;
    std::vector<int> _first;
    int _actions = 0;
};

class SolverGrid;

// What a block kind's rule sees: its puzzle, its own state words, the path and the cells as a
// slide reads them (every kind's marks included).
struct KindContext {
    const PuzzleSource& puzzle;
    int32_t* words;
    int wordCount;
    const Zephyn::SlidePathView& path;
    const Zephyn::SlideGridView& grid;
    // The path head's cell.
    Vector2Int head;
};

// A block kind's rule, written over the game's own code for that kind.
class SolverKind {
public:
    virtual ~SolverKind() = default;
    virtual std::string Name() const = 0;
    // The cell kinds this rule covers; a puzzle with a kind no rule covers is refused.
    virtual bool Covers(CellKind kind) const = 0;
    // Why the rule cannot play this puzzle's features as authored; empty when it can.
    virtual std::string Refuse(const PuzzleSource& puzzle) const {
        (void)puzzle;
        return "";
    }
    // The kind's start state in this puzzle, appended to words.
    virtual void Start(const PuzzleSource& puzzle, std::vector<int32_t>& words) const = 0;
    // The puzzle becomes the one being played (active) or stops being it, as play moves through a
    // connection; the kind's words follow what its features do then.
    virtual void Activate(const PuzzleSource& puzzle, int32_t* words, int wordCount, bool active) const {
        (void)puzzle;
        (void)words;
        (void)wordCount;
        (void)active;
    }
    // What the kind's features make of the cell at position, on top of the plain cell.
    virtual void Mark(const KindContext& context, Vector2Int position, Zephyn::SlideCell& cell) const = 0;
    // The path head pushes into the cell moving in direction: true when a feature takes it. The
    // kind may change its words.
    virtual bool Push(KindContext& context, Vector2Int position, Vector2Int direction) const = 0;
    // What the player may do to the kind besides sliding the path: the number of actions in this
    // state, and doing one (false when it does nothing).
    virtual int ActionCount(const KindContext& context) const {
        (void)context;
        return 0;
    }
    virtual bool Act(KindContext& context, int action) const {
        (void)context;
        (void)action;
        return false;
    }
    virtual std::string ActionText(const KindContext& context, int action) const {
        (void)context;
        return "action " + std::to_string(action);
    }
    // Whether the kind's actions are waits for the next quarter tick of the musical clock.
    virtual bool IsWait() const { return false; }
    // The action as the player makes it in the game, a drag of the feature on cell in direction;
    // false when the action is no drag.
    virtual bool ActionDrag(const KindContext& context, int action, Vector2Int& cell, Vector2Int& direction) const {
        (void)context;
        (void)action;
        (void)cell;
        (void)direction;
        return false;
    }
};

// The rules of every block kind the game's code supports so far.
const std::vector<std::shared_ptr<const SolverKind>>& GameKinds();

// A player's move: a slide in the current puzzle, or an action of a kind.
struct SolverMove {
    // The puzzle of the group the move is made in.
    int puzzle = 0;
    // A slide's direction, or the direction of a kind's drag (zero for any other action).
    Vector2Int direction;
    // The cell of the feature a kind's drag moves.
    Vector2Int cell;
    int kind = -1;
    int action = -1;
    std::string text;
    // Quarter ticks the group's features have heard before the move: the waits before it. The
    // move is made, and has ended, before the next tick.
    int quarter = 0;
};

struct PuzzleRecord {
    std::string puzzleID;
    std::vector<SolverPoint> points;
    int actions = 0;
    int emitters = 0;
    int emittersOnPath = 0;
    bool gold = false;
};

struct SolveResult {
    // The puzzles of the group, the loop puzzle first.
    std::vector<std::string> puzzleIDs;
    bool closed = false;
    int slidesToClose = -1;
    bool gold = false;
    int slidesToGold = -1;
    // Distinct states reached when the search ended.
    size_t states = 0;
    double seconds = 0.0;
    // The shortest gold solution; its records are what the game stores on completing it.
    std::vector<SolverMove> moves;
    std::vector<PuzzleRecord> records;
    // The shortest slides that close the loop, gold or not.
    std::vector<SolverMove> closingMoves;
    // Why the search could not run or gave up; empty otherwise.
    std::string error;
};

struct SolverOptions {
    size_t maxStates = 4000000;
    std::vector<std::shared_ptr<const SolverKind>> kinds;
};

// The groups of a planet: puzzles joined by connections, each once, in the planet's order.
std::vector<std::vector<const PuzzleSource*>> PuzzleGroups(const PlanetSource& planet);

// Solves one group of a planet's puzzles.
SolveResult SolveGroup(const PlanetSource& planet, const std::vector<const PuzzleSource*>& group,
                       const SolverOptions& options);

// Plays moves from the start of the group and answers the records the game would store, as a
// check of a solution found before (empty error when it closes).
SolveResult Replay(const PlanetSource& planet, const std::vector<const PuzzleSource*>& group,
                   const std::vector<SolverMove>& moves, const SolverOptions& options);

}  // namespace PuzzleTools
