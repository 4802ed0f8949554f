#pragma once
// Plain-array views for slides worked out away from any scene: the content tools, the tests and the
// benchmarks describe a grid cell by cell in a rectangle and a path point by point, and hand them
// to PathSlide. Reads are table lookups; nothing allocates after construction, so a solver can
// try slide after slide on them (Push and Pop keep the path's lookup table in step).
#include <vector>

#include "puzzle/path/PathSlide.h"

namespace Zephyn {

// The cells of a rectangle from origin, width by height; everything outside it is missing.
class SlideGridArray : public SlideGridView {
public:
    SlideGridArray(Engine::Vector2Int origin, int width, int height);

    // Cells outside the rectangle are ignored.
    void SetCell(Engine::Vector2Int position, const SlideCell& cell);
    // Pairs two teleport cells with each other; an unpaired teleport is a plain cell.
    void SetTeleportPair(Engine::Vector2Int a, Engine::Vector2Int b);

    SlideCell Cell(Engine::Vector2Int position) const override;
    bool OtherTeleport(Engine::Vector2Int position, Engine::Vector2Int& partner) const override;

    Engine::Vector2Int Origin() const { return _origin; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Index of position in the rectangle, -1 outside it.
    int IndexOf(Engine::Vector2Int position) const;

private:
    Engine::Vector2Int _origin;
    int _width = 0;
    int _height = 0;
    std::vector<SlideCell> _cells;
    bool _paired = false;
    Engine::Vector2Int _teleportA;
    Engine::Vector2Int _teleportB;
};

// A path of value points over the same kind of rectangle, with a table of the first point on
// every cell. Points outside the rectangle are found by a scan.
class SlidePathArray : public SlidePathView {
public:
    struct Point {
        Engine::Vector2Int position;
        Engine::Vector2Int direction;
        bool isTurn = false;
        bool isTeleport = false;
    };

    // Room for capacity points is made up front.
    SlidePathArray(Engine::Vector2Int origin, int width, int height, int capacity = 256);

    void Push(const Point& point);
    void Pop();
    void Clear();
    Point& At(int index) { return _points[size_t(index)]; }
    const Point& At(int index) const { return _points[size_t(index)]; }

    int Count() const override { return int(_points.size()); }
    Engine::Vector2Int LastDirection() const override { return _points.back().direction; }
    int FirstIndexAt(Engine::Vector2Int position) const override;
    bool IsTurn(int index) const override { return _points[size_t(index)].isTurn; }
    bool IsTeleportPoint(int index) const override { return _points[size_t(index)].isTeleport; }

private:
    int IndexOf(Engine::Vector2Int position) const;

    Engine::Vector2Int _origin;
    int _width = 0;
    int _height = 0;
    std::vector<Point> _points;
    std::vector<int> _first;
};

}  // namespace Zephyn
