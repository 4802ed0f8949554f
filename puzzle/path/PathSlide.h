#pragma once
// The slide of a path head, worked out on its own: from what the cells of a grid are (kinds,
// teleport partner, features), the path as it stands and a way to offer pushes, it answers where
// the head stops, which points the slide adds, the waypoints its drawing runs through and why it
// stopped. The path controller carries the answer out on screen; the content tools run it by the
// million, so it knows no engine object and allocates nothing: cells and the path are read
// through small views, and the answer lives in fixed arrays.
//
// Order within one step, which the answers depend on: the cell must exist; its features are
// offered the push before the entry test (and the cell is read again afterwards, since a pushed
// feature may have left it); a connection cell ends the slide before it; a cell already on the
// path closes the loop (the first point), offers the push to the cell beyond, stops on a turn or
// where the path cannot go on, and is crossed otherwise (crossing reads no blocked flag); a paired
// teleport then jumps the head to its partner, whose next cell must be open (blocked included).
// Teleport exits do not count toward the distance.
#include <array>
#include <memory>
#include <type_traits>

#include "engine/core/math/VectorInt.h"

namespace Zephyn {

// What a slide needs to know of one cell. A missing cell answers all false.
struct SlideCell {
    bool exists = false;
    bool traversable = false;
    bool blocked = false;
    // A feature stands on the cell.
    bool occupied = false;
    // An ice block stands on the cell.
    bool iceBlock = false;
    // A bumpy block stands on the cell.
    bool bumpyBlock = false;
    bool soundEmitter = false;
    bool teleport = false;
    // A fragment button is among the cell's children.
    bool fragmentButton = false;
    // The cell leads into a connected puzzle.
    bool connection = false;
};

// The cells of a grid by grid position, read live: a push may change what a later read answers.
class SlideGridView {
public:
    virtual ~SlideGridView() = default;
    virtual SlideCell Cell(Engine::Vector2Int position) const = 0;
    // The partner of the teleport cell at position; false when the grid pairs none with it (such
    // a teleport is a plain cell).
    virtual bool OtherTeleport(Engine::Vector2Int position, Engine::Vector2Int& partner) const = 0;
};

// The path before the slide, in path order.
class SlidePathView {
public:
    virtual ~SlidePathView() = default;
    virtual int Count() const = 0;
    // The direction of the last point; only asked when Count() > 0.
    virtual Engine::Vector2Int LastDirection() const = 0;
    // Index of the first point at position, -1 when none.
    virtual int FirstIndexAt(Engine::Vector2Int position) const = 0;
    virtual bool IsTurn(int index) const = 0;
    // The point at index is a teleport's entry or exit; sliding blocks pass those.
    virtual bool IsTeleportPoint(int index) const {
        (void)index;
        return false;
    }
};

// Offers a push in direction to the features of the cell at cell; true when one took it. A
// non-owning reference to any callable, so that offering costs no allocation; the callable must
// outlive the slide. Empty, it refuses every push.
class SlidePush {
public:
    SlidePush() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SlidePush>>>
    SlidePush(F&& f)  // NOLINT: converts from any callable on purpose
        : _context(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* c, Engine::Vector2Int cell, Engine::Vector2Int d) {
              return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(c))(cell, d));
          }) {}

    bool operator()(Engine::Vector2Int cell, Engine::Vector2Int direction) const {
        return _call ? _call(_context, cell, direction) : false;
    }

private:
    void* _context = nullptr;
    bool (*_call)(void*, Engine::Vector2Int, Engine::Vector2Int) = nullptr;
};

// Why a slide stopped.
enum class SlideEnd {
    // No slide: a zero direction, or a path without points.
    None = 0,
    // The drag pointed back along the last slide: that slide is to be undone instead.
    Undo = 1,
    // The next cell does not exist (the grid's edge).
    Edge = 2,
    // The next cell cannot be entered (closed, or blocked).
    Closed = 3,
    // The slide ran the whole distance.
    Distance = 4,
    // A feature took the push.
    Push = 5,
    // The next cell is a connection; the head stays before it.
    Connection = 6,
    // The head re-entered the path's first point.
    LoopClosed = 7,
    // The head ran into a turn of the path (a bad move).
    HitPathTurn = 8,
    // The head stopped on the path where it cannot go on (a bad move).
    EndedOnPath = 9,
    // The cell after a teleport exit cannot be entered (a bad move).
    BadTeleportExit = 10,
};

// One point a slide adds; its direction is the slide's.
struct SlidePoint {
    Engine::Vector2Int position;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    bool isPuzzleConnection = false;
};

struct SlideResult {
    // Longest slide, in cells; longer distances are capped here.
    static constexpr int kMaxDistance = 32;
    // Each step adds a point, and a teleport its exit too.
    static constexpr int kMaxPoints = 2 * kMaxDistance;
    // The head before, the entry and exit of every teleport, the head after.
    static constexpr int kMaxWaypoints = 2 * kMaxDistance + 2;

    SlideEnd end = SlideEnd::None;
    // The head's cell after the slide.
    Engine::Vector2Int head;
    // The path held exactly one point before the slide: that point takes the slide's direction.
    bool lonePoint = false;
    // The first cell is open (exists, traversable, not blocked).
    bool entersFirstCell = false;
    // The slide is to be undone once drawn.
    bool badMove = false;
    // The bad move ran into the path (a tutorial explains it).
    bool pathOnPath = false;
    // Drag input pauses 0.5 s: a push taken, except by an ice block on the slide's own cell.
    bool suspendInput = false;
    // The connection cell, when end is Connection.
    Engine::Vector2Int connectionCell;

    std::array<SlidePoint, kMaxPoints> points{};
    int pointCount = 0;
    std::array<Engine::Vector2Int, kMaxWaypoints> waypoints{};
    int waypointCount = 0;

    bool IsBadMove() const { return badMove; }
    bool ClosedLoop() const { return end == SlideEnd::LoopClosed; }
};

class PathSlide {
public:
    // The decision before any step: nothing, undo, or a slide (end None with entersFirstCell and
    // lonePoint filled in). A slide needs a path with points.
    static void Begin(const SlideGridView& grid, const SlidePathView& path, Engine::Vector2Int head,
                      Engine::Vector2Int direction, SlideResult& result);
    // The steps of a slide that Begin let through; at most distance cells (capped at kMaxDistance).
    static void Run(const SlideGridView& grid, const SlidePathView& path, SlidePush push, Engine::Vector2Int head,
                    Engine::Vector2Int direction, int distance, SlideResult& result);
    // Begin, then Run when it lets the slide through.
    static void Compute(const SlideGridView& grid, const SlidePathView& path, SlidePush push, Engine::Vector2Int head,
                        Engine::Vector2Int direction, int distance, SlideResult& result);
};

}  // namespace Zephyn
