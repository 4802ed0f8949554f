#pragma once
// RectTransform: the rectangle a UI object occupies, placed by anchors in its parent's rectangle.
//
// The engine's Transform stays the one pose every object has; a UI object carries a RectTransform
// beside it. The rectangle's size is computed from the parent's rectangle on each read, and every
// change here (and the canvases' layout pass each frame) writes the resulting pivot position into
// the Transform's local x and y, so the world pose of UI objects is the Transform's as for any object.
// The Transform's local z, rotation and scale are left to whoever sets them.
#include <array>

#include "engine/core/Animatable.h"
#include "engine/core/Component.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

class GameObject;
class Canvas;

class RectTransform : public Component, public IAnimatable {
    ZE_OBJECT(RectTransform, "Engine.RectTransform", Component)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // The object's RectTransform, or null (also for a null object).
    static RectTransform* Of(GameObject* object);
    static RectTransform* Of(Component* component);

    // Anchors and pivot are fractions of the parent's rectangle and of this one (0..1, bottom-left).
    const Vector2& anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    // The pivot's offset from the anchors' reference point, in the parent's units.
    const Vector2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& v);
    // anchoredPosition with the Transform's local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // The size minus the size of the area between the anchors.
    const Vector2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    const Vector2& pivot() const { return _pivot; }
    // Keeps anchors and anchoredPosition: the rectangle moves around the new pivot.
    void SetPivot(const Vector2& v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Clips drive "anchoredPosition.x|y" and "sizeDelta.x|y".
    bool SetAnimatedFloat(const std::string& property, float value) override;
    // The parent's rectangle (the screen-sized root of a canvas has none: zero).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
    // top-right, bottom-right. Brings the Transforms of this object and its parents up to date
    // first, so it is right even before the frame's layout pass.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    // The rectangle's world-space bounds as a screen rectangle (overlay canvases).
    Rect worldRect() const;
    // Whether a world-space point (screen pixels, z ignored) lies inside, through the object's
    // rotation and scale.
    bool ContainsWorldPoint(const Vector2& point) const;

    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Writes the pivot position into the Transform for this object and its UI children.
    void ApplyLayout();

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v("anchorMin", _anchorMin);
        v("anchorMax", _anchorMax);
        v("anchoredPosition", _anchoredPosition);
        v("sizeDelta", _sizeDelta);
        v("pivot", _pivot);
    }

    void Awake() override { ApplyLayout(); }

private:
    friend class Canvas;
    Vector2 localPivotPosition() const;
    void ApplySelf();
    void ApplyChain();
    void Changed();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace Engine
