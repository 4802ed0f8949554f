/*
 * Steps a path head cell by cell through the grid and writes the outcome into a result the caller
 * owns. Compute lets Begin reset that result and settle the cases without a slide, then hands over
 * to Run, which leaves its loop at the first reason to stop. Run resets only the counts, the head
 * and the end, so calling it directly needs Begin first to clear the flags. The path is only read;
 * new points go into the result.
 */
#include "puzzle/path/PathSlide.h"

#include <algorithm>

namespace Zephyn {

using Engine::Vector2Int;

namespace {

void AddPoint(SlideResult& r, Vector2Int position) {
    // Slots are reused between slides, so old flags are wiped first. No bound is checked: 32 steps
    // of at most two points give 64, exactly kMaxPoints.
    SlidePoint& p = r.points[size_t(r.pointCount++)];
    p = SlidePoint{};
    p.position = position;
}

// Unchecked as well: the start, two for each of 32 steps and the final head make 66, exactly
// kMaxWaypoints.
void AddWaypoint(SlideResult& r, Vector2Int position) { r.waypoints[size_t(r.waypointCount++)] = position; }

// The second case lets the head into a cell that is not traversable when a feature stands on it,
// whatever its blocked flag says.
bool Enterable(const SlideCell& c) { return (c.traversable && !c.blocked) || (!c.traversable && c.occupied); }

// Offers the push only where a feature stands: a cell without one never takes it.
bool Pushed(const SlideCell& cell, const SlidePush& push, Vector2Int at, Vector2Int direction) {
    return cell.exists && cell.occupied && push(at, direction);
}

}  // namespace

void PathSlide::Begin(const SlideGridView& grid, const SlidePathView& path, Vector2Int head, Vector2Int direction,
                      SlideResult& result) {
    result.end = SlideEnd::None;
    result.head = head;
    result.lonePoint = false;
    result.entersFirstCell = false;
    result.badMove = false;
    result.pathOnPath = false;
    result.suspendInput = false;
    result.connectionCell = Vector2Int();
    result.pointCount = 0;
    result.waypointCount = 0;
    const int count = path.Count();
    if (direction == Vector2Int(0, 0) || count == 0) return;
    // A lone point takes the slide's direction first, so it is never undone.
    result.lonePoint = count == 1;
    // With two or more points, a last direction of (1, 0) and a drag of (-1, 0) end here, before
    // the grid is read.
    if (!result.lonePoint && direction == -path.LastDirection()) {
        result.end = SlideEnd::Undo;
        return;
    }
    const SlideCell first = grid.Cell(head + direction);
    result.entersFirstCell = first.exists && !first.blocked && first.traversable;
}

void PathSlide::Run(const SlideGridView& grid, const SlidePathView& path, SlidePush push, Vector2Int head,
                    Vector2Int direction, int distance, SlideResult& r) {
    r.pointCount = 0;
    r.waypointCount = 0;
    r.head = head;
    AddWaypoint(r, head);
    // A distance of 40 runs 32 steps; zero or less runs none and leaves end at Distance.
    const int steps = std::min(distance, SlideResult::kMaxDistance);
    Vector2Int c = head + direction;
    r.end = SlideEnd::Distance;
    for (int step = 0; step < steps; ++step) {
        SlideCell cell = grid.Cell(c);
        if (!cell.exists) {
            r.end = SlideEnd::Edge;
            break;
        }
        if (Pushed(cell, push, c, direction)) {
            // An ice block stays on the cell it refuses to leave, and the drag goes on at once.
            r.suspendInput = !grid.Cell(c).iceBlock;
            r.end = SlideEnd::Push;
            break;
        }
        if (cell.occupied) cell = grid.Cell(c);
        if (!Enterable(cell)) {
            r.end = SlideEnd::Closed;
            break;
        }
        if (cell.connection) {
            // The connection gets a point, but the head does not move: sliding right from (2, 0)
            // into a connection at (3, 0) adds (3, 0) and keeps head and last waypoint at (2, 0).
            AddPoint(r, c);
            r.points[size_t(r.pointCount - 1)].isPuzzleConnection = true;
            r.connectionCell = c;
            r.end = SlideEnd::Connection;
            break;
        }
        Vector2Int partner;
        const bool teleport = cell.teleport && grid.OtherTeleport(c, partner);
        const int onPath = path.FirstIndexAt(c);
        if (onPath == 0) {
            r.head = c;
            AddPoint(r, c);
            r.end = SlideEnd::LoopClosed;
            break;
        }
        if (onPath > 0) {
            const Vector2Int beyond = c + direction;
            SlideCell next = grid.Cell(beyond);
            // When this push is taken, the slide stops short of the path: c is neither added nor
            // made the head.
            if (Pushed(next, push, beyond, direction)) {
                r.suspendInput = true;
                r.end = SlideEnd::Push;
                break;
            }
            // A teleport is let through even on a turn, since the head goes on from the partner
            // cell.
            if (path.IsTurn(onPath) && !teleport) {
                r.pathOnPath = true;
                r.badMove = true;
                AddPoint(r, c);
                r.head = c;
                r.end = SlideEnd::HitPathTurn;
                break;
            }
            next = grid.Cell(teleport ? partner + direction : beyond);
            const bool stuck = !next.exists || !next.traversable ||
                               (next.occupied && !next.soundEmitter && !next.teleport && !next.fragmentButton);
            if (stuck) {
                r.badMove = true;
                r.pathOnPath = true;
                AddPoint(r, c);
                r.head = c;
                r.end = SlideEnd::EndedOnPath;
                break;
            }
            // Otherwise the path crosses itself here.
        }
        AddPoint(r, c);
        r.head = c;
        // One step adds two points here. Sliding right from (0, 0) into an entry at (1, 0) paired
        // with (5, 3) gives waypoints (0, 0), (1, 0), (5, 3), and the next cell is (6, 3).
        if (teleport) {
            r.points[size_t(r.pointCount - 1)].isTeleportIn = true;
            AddWaypoint(r, c);
            const SlideCell exit = grid.Cell(partner + direction);
            // Judged before another step could offer a push, so any feature but a sound emitter
            // after the exit makes the move bad, even one that would have taken the push.
            const bool bad = !exit.exists || !exit.traversable || exit.blocked || (exit.occupied && !exit.soundEmitter);
            r.head = partner;
            AddPoint(r, partner);
            r.points[size_t(r.pointCount - 1)].isTeleportOut = true;
            AddWaypoint(r, partner);
            if (bad) {
                r.badMove = true;
                r.end = SlideEnd::BadTeleportExit;
                break;
            }
        }
        c = r.head + direction;
    }
    // Repeats the previous waypoint when the head has not moved since, as when the first cell is
    // closed.
    AddWaypoint(r, r.head);
}

void PathSlide::Compute(const SlideGridView& grid, const SlidePathView& path, SlidePush push, Vector2Int head,
                        Vector2Int direction, int distance, SlideResult& result) {
    Begin(grid, path, head, direction, result);
    // None alone does not mean go on: Begin leaves it both for a slide it allows and for a zero
    // direction or empty path, so those two are tested again.
    if (result.end != SlideEnd::None || direction == Vector2Int(0, 0) || path.Count() == 0) return;
    Run(grid, path, push, head, direction, distance, result);
}

}  // namespace Zephyn
