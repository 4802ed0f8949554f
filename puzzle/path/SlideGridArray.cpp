/*
 * Backs the grid and path views with flat tables, both indexed row by row through RectIndex. The
 * path also keeps, for each cell, the index of the first point on it, and Push, Pop and Clear
 * update that table together with the points. A position edited through At would put the two out
 * of step.
 */
#include "puzzle/path/SlideGridArray.h"

#include <algorithm>

namespace Zephyn {

using Engine::Vector2Int;

namespace {
// With origin (2,3), width 4 and height 5, (3,5) gives 2 * 4 + 1 = 9. Without the width test,
// (6,3) would give 4, the index of (2,4).
int RectIndex(Vector2Int origin, int width, int height, Vector2Int position) {
    const int x = position.x - origin.x;
    const int y = position.y - origin.y;
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return y * width + x;
}
}  // namespace

// Negative sizes become 0 before the cast to size_t, which would otherwise turn them into huge
// counts.
SlideGridArray::SlideGridArray(Vector2Int origin, int width, int height)
    : _origin(origin), _width(std::max(width, 0)), _height(std::max(height, 0)),
      _cells(size_t(_width) * size_t(_height)) {}

int SlideGridArray::IndexOf(Vector2Int position) const { return RectIndex(_origin, _width, _height, position); }

void SlideGridArray::SetCell(Vector2Int position, const SlideCell& cell) {
    const int i = IndexOf(position);
    if (i >= 0) _cells[size_t(i)] = cell;
}

// Holds one pair; a second call replaces the first.
void SlideGridArray::SetTeleportPair(Vector2Int a, Vector2Int b) {
    _paired = true;
    _teleportA = a;
    _teleportB = b;
}

SlideCell SlideGridArray::Cell(Vector2Int position) const {
    const int i = IndexOf(position);
    return i >= 0 ? _cells[size_t(i)] : SlideCell{};
}

// Writes partner only when it returns true.
bool SlideGridArray::OtherTeleport(Vector2Int position, Vector2Int& partner) const {
    if (!_paired) return false;
    if (position == _teleportA) {
        partner = _teleportB;
        return true;
    }
    if (position == _teleportB) {
        partner = _teleportA;
        return true;
    }
    return false;
}

SlidePathArray::SlidePathArray(Vector2Int origin, int width, int height, int capacity)
    : _origin(origin), _width(std::max(width, 0)), _height(std::max(height, 0)),
      _first(size_t(_width) * size_t(_height), -1) {
    _points.reserve(size_t(std::max(capacity, 0)));
}

int SlidePathArray::IndexOf(Vector2Int position) const { return RectIndex(_origin, _width, _height, position); }

void SlidePathArray::Push(const Point& point) {
    const int i = IndexOf(point.position);
    // A later visit to the same cell keeps the earlier index.
    if (i >= 0 && _first[size_t(i)] < 0) _first[size_t(i)] = int(_points.size());
    _points.push_back(point);
}

void SlidePathArray::Pop() {
    if (_points.empty()) return;
    const int last = int(_points.size()) - 1;
    const int i = IndexOf(_points.back().position);
    // Clears the entry only if the popped point was the first on its cell. After pushing A, B, A,
    // the first Pop removes index 2 and leaves A's entry at 0; the next removes B, whose entry 1
    // matches, and resets it to -1.
    if (i >= 0 && _first[size_t(i)] == last) _first[size_t(i)] = -1;
    _points.pop_back();
}

void SlidePathArray::Clear() {
    _points.clear();
    std::fill(_first.begin(), _first.end(), -1);
}

int SlidePathArray::FirstIndexAt(Vector2Int position) const {
    const int i = IndexOf(position);
    if (i >= 0) return _first[size_t(i)];
    // The table has no entry for cells outside the rectangle; scanning from the front gives the
    // first visit here too.
    for (size_t k = 0; k < _points.size(); ++k)
        if (_points[k].position == position) return int(k);
    return -1;
}

}  // namespace Zephyn
