/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, and writes the resulting
 * pivot positions into the local x and y of Transforms. Sizes are not stored: each is worked out
 * from the parent's rectangle, climbing until there is no parent rectangle or a canvas that drives
 * its root supplies the size. The setters store their field and end in Changed, which marks the
 * pose as changed and lays out the subtree below. World-space queries work the other way and first
 * place the chain of parents from the top down, because a world point is only right once the
 * Transforms above it are.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/SceneRevision.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

ZE_REGISTER(RectTransform)

RectTransform* RectTransform::Of(GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }

RectTransform* RectTransform::Of(Component* component) { return component ? Of(component->gameObject()) : nullptr; }

// Size delta and anchored position are kept, so moving one anchor resizes the rectangle. In a
// parent 200 wide, with both x anchors at 0.5 and a size delta of 100, lowering the minimum to 0
// gives 200 * 0.5 + 100 = 200.
void RectTransform::SetAnchorMin(const Vector2& v) {
    _anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    _anchorMax = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    _anchoredPosition = v;
    Changed();
}
Vector3 RectTransform::anchoredPosition3D() const {
    return Vector3(_anchoredPosition.x, _anchoredPosition.y, transform()->localPosition().z);
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    // The depth is written before the position. The x and y put back here are the old ones, and
    // the layout that SetAnchoredPosition starts then replaces them while keeping the new z; in
    // the other order this stale pair would undo that layout.
    Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(Vector3(p.x, p.y, v.z));
    SetAnchoredPosition(Vector2(v.x, v.y));
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    _sizeDelta = v;
    Changed();
}
void RectTransform::SetPivot(const Vector2& v) {
    _pivot = v;
    Changed();
}

// The pivot splits the size delta to either side of the anchored position. With position 10, size
// delta 100 and pivot 0.5 the offsets are -40 and 60.
Vector2 RectTransform::offsetMin() const {
    return _anchoredPosition - Vector2(_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y);
}
Vector2 RectTransform::offsetMax() const {
    return _anchoredPosition + Vector2(_sizeDelta.x * (1.0f - _pivot.x), _sizeDelta.y * (1.0f - _pivot.y));
}
// Moves the lower-left corner and holds the upper-right one still: the size gives up d, and the
// position takes the share of d that lies beyond the pivot. From offsets -40 and 60 with pivot
// 0.5, setting -20 makes d 20, the size 80 and the position 20, so offsetMax is still 20 + 40 =
// 60.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 d = v - offsetMin();
    _sizeDelta = _sizeDelta - d;
    _anchoredPosition = _anchoredPosition + Vector2(d.x * (1.0f - _pivot.x), d.y * (1.0f - _pivot.y));
    Changed();
}
// The mirror case, where the size grows by d and the position moves by the pivot's share. From -40
// and 60, setting 80 gives size 120 and position 20, and offsetMin stays 20 - 60 = -40.
void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 d = v - offsetMax();
    _sizeDelta = _sizeDelta + d;
    _anchoredPosition = _anchoredPosition + Vector2(d.x * _pivot.x, d.y * _pivot.y);
    Changed();
}

// Looks at the direct parent only. A plain object in between ends the chain, and the rectangle
// below it is then sized as if it had no parent.
RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform()->parent();
    return p ? Of(p->gameObject()) : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect();
}

namespace {
// The rectangle of rt inside a parent rectangle, relative to rt's pivot.
Rect RectWithin(const RectTransform& rt, const Rect& parent) {
    const Vector2 parentSize = parent.size();
    // A parent 800 wide with anchors 0 and 1 and a size delta of -20 gives a width of 780, and a
    // pivot of 0.5 then puts the left edge at -390.
    const Vector2 size = Vector2(parentSize.x * (rt.anchorMax().x - rt.anchorMin().x),
                                 parentSize.y * (rt.anchorMax().y - rt.anchorMin().y)) +
                         rt.sizeDelta();
    return Rect(-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y);
}
// A driven root takes the canvas size whatever its anchors and size delta say; its pivot only
// shifts the origin.
Rect RootRect(const RectTransform& rt, const Canvas& canvas) {
    const Vector2 size = canvas.canvasSize();
    return Rect(-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y);
}
// Where rt's pivot sits in its parent's space.
Vector2 PivotPositionWithin(const RectTransform& rt, const Rect& parent) {
    // The reference point lies between the anchors at the pivot's fraction. Anchors 0.25 and 0.75
    // with pivot 0 give 0.25, which in a parent running from -400 to 400 is -200 before the
    // anchored position is added.
    const Vector2 anchor(rt.anchorMin().x + (rt.anchorMax().x - rt.anchorMin().x) * rt.pivot().x,
                         rt.anchorMin().y + (rt.anchorMax().y - rt.anchorMin().y) * rt.pivot().y);
    return Vector2(parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y) + rt.anchoredPosition();
}
// Places the pivot of a rectangle that no canvas drives; answers its rectangle.
Rect PlaceWithin(RectTransform& rt, const Rect& parent) {
    Transform* t = rt.transform();
    const Vector2 p = PivotPositionWithin(rt, parent);
    const Vector3 old = t->localPosition();
    // Writing only on a difference keeps a layout that moves nothing from touching the Transform.
    // The old z goes back in because depth is not the layout's to set.
    if (old.x != p.x || old.y != p.y) t->SetLocalPosition(Vector3(p.x, p.y, old.z));
    return RectWithin(rt, parent);
}
// Places rt and the rectangles above it, from the top down; answers rt's rectangle. drive(rt, canvas)
// lays out a rectangle that its root canvas drives.
template <class Drive>
Rect PlaceChain(RectTransform& rt, const Drive& drive) {
    RectTransform* up = rt.parentRectTransform();
    // The recursion comes before rt's own placing, so parents are settled first and each hands its
    // rectangle down instead of having rect() climb again.
    const Rect parent = up ? PlaceChain(*up, drive) : Rect();
    if (Canvas* c = rt.gameObject()->GetComponent<Canvas>(); c && c->drivesRootRect()) {
        drive(rt, *c);
        return RootRect(rt, *c);
    }
    return PlaceWithin(rt, parent);
}
}  // namespace

// Reads without writing any Transform, at a cost that grows with the depth below the nearest
// driven root. A canvas that does not drive its root is treated like any other rectangle.
Rect RectTransform::rect() const {
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->drivesRootRect()) return RootRect(*this, *c);
    return RectWithin(*this, parentRect());
}

Vector2 RectTransform::localPivotPosition() const { return PivotPositionWithin(*this, parentRect()); }

// Places this rectangle alone. Children keep their local positions, and the parents' rectangles
// are computed but their Transforms are not updated.
void RectTransform::ApplySelf() {
    Transform* t = transform();
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->drivesRootRect()) {
        c->DriveRoot(*this);
        return;
    }
    Vector2 p = localPivotPosition();
    Vector3 old = t->localPosition();
    if (old.x != p.x || old.y != p.y) t->SetLocalPosition(Vector3(p.x, p.y, old.z));
}

void RectTransform::ApplyLayout() {
    // Top down, each rectangle worked out once from its parent's, which placing a pivot leaves
    // as it was; asking every node for its rect() would climb to the canvas again at each one.
    auto lay = [](auto&& self, RectTransform& rt, const Rect& parent) -> void {
        Rect own;
        if (Canvas* c = rt.gameObject()->GetComponent<Canvas>(); c && c->drivesRootRect()) {
            c->DriveRoot(rt);
            own = RootRect(rt, *c);
        } else {
            own = PlaceWithin(rt, parent);
        }
        Transform* t = rt.transform();
        // Only children with a RectTransform are followed. A plain child ends its branch, which
        // matches parentRectTransform not looking past a plain parent.
        for (int i = 0; i < t->childCount(); ++i)
            if (RectTransform* child = Of(t->GetChild(i)->gameObject())) self(self, *child, own);
    };
    // The parent's rectangle is only read here; placing the Transforms above is left to
    // ApplyChain.
    lay(lay, *this, parentRect());
}

void RectTransform::ApplyChain() {
    PlaceChain(*this, [](RectTransform& rt, Canvas& c) { c.DriveRoot(rt); });
}

void RectTransform::Changed() {
    // A new size need not move the pivot, so the watched transforms alone would not see it.
    SceneRevision::BumpPose();
    // Without an object there is no Transform to write to, so the field is just stored. Awake runs
    // the layout itself.
    if (_gameObject) ApplyLayout();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // The query is const for callers, yet it may move the Transforms of this object and its
    // parents. It must come before TransformPoint, which reads them.
    const_cast<RectTransform*>(this)->ApplyChain();
    GetLocalCorners(corners);
    for (Vector3& c : corners) c = transform()->TransformPoint(c);
}

// The result is axis-aligned, so a rotated rectangle gets bounds larger than itself: a 100 by 100
// square turned 45 degrees about z measures about 141 each way.
Rect RectTransform::worldRect() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    float xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
    for (const Vector3& p : c) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

bool RectTransform::ContainsWorldPoint(const Vector2& point) const {
    // The chain's placing answers the rectangle, which nothing below changes.
    const Rect r = PlaceChain(*const_cast<RectTransform*>(this), [](RectTransform& rt, Canvas& c) { c.DriveRoot(rt); });
    Transform* t = transform();
    // Cast a ray along +z (into the screen) onto the rectangle's plane.
    Vector3 normal = t->forward();
    // Seen edge-on, the plane runs along the ray, and the division below would blow up.
    if (std::abs(normal.z) < 1e-6f) return false;
    Vector3 origin(point.x, point.y, 0.0f);
    Vector3 centre = t->position();
    // Solves for the distance at which the ray meets the plane through the pivot; any point on the
    // plane would serve as centre. An unrotated rectangle at z 5 has normal (0, 0, 1), which gives
    // 5.
    float along = Vector3::Dot(centre - origin, normal) / normal.z;
    Vector3 local = t->InverseTransformPoint(origin + Vector3(0.0f, 0.0f, along));
    // All four edges count as inside, so a point on a border shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = parentRect().size();
    // The part of the size that comes from the anchors is taken off first. With a parent 800 wide
    // and anchors 0 and 1, asking for 300 stores 300 - 800 = -500. With the anchors apart, a later
    // change of the parent's size still changes this one.
    float area = i == 0 ? parentSize.x * (_anchorMax.x - _anchorMin.x) : parentSize.y * (_anchorMax.y - _anchorMin.y);
    if (i == 0)
        _sizeDelta.x = size - area;
    else
        _sizeDelta.y = size - area;
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    if (vertical) {
        // Both anchors meet on the edge, so the size delta is the whole size on this axis. The
        // other axis is left alone.
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = far ? -inset - size * (1.0f - _pivot.y) : inset + size * _pivot.y;
    } else {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        // From the right edge, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60, which leaves
        // the rectangle's right side 10 inside the parent's.
        _anchoredPosition.x = far ? -inset - size * (1.0f - _pivot.x) : inset + size * _pivot.x;
    }
    Changed();
}

bool RectTransform::SetAnimatedFloat(const std::string& property, float value) {
    // Changes one component of a copy and passes the whole vector to the normal setter, so an
    // animated value triggers the same layout as a direct change. The last letter of the property
    // picks the axis.
    auto set = [&](const Vector2& current, void (RectTransform::*setter)(const Vector2&), char axis) {
        Vector2 v = current;
        (axis == 'x' ? v.x : v.y) = value;
        (this->*setter)(v);
    };
    if (property == "anchoredPosition.x" || property == "anchoredPosition.y") {
        set(anchoredPosition(), &RectTransform::SetAnchoredPosition, property.back());
        return true;
    }
    if (property == "sizeDelta.x" || property == "sizeDelta.y") {
        set(sizeDelta(), &RectTransform::SetSizeDelta, property.back());
        return true;
    }
    return false;
}

}  // namespace Engine
