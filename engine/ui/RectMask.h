#pragma once
// RectMask: clips the drawing and the pointer hits of everything below its object to its
// rectangle. Masks nest: a graphic under several draws only where all of them overlap. The
// rectangle on the mask's own object is not clipped by it (a scroll view's frame stays whole).
// The clip is axis-aligned in screen pixels: a rotated mask clips to its bounding box.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

class GameObject;

class RectMask : public Behaviour {
    ZE_OBJECT(RectMask, "Engine.RectMask", Behaviour)

public:
    // Insets of the clip from the rectangle's edges (left, bottom, right, top) in the mask's
    // units; negative values widen it.
    Vector4 padding;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("padding", padding);
    }

    // The area this mask lets through, screen pixels with the origin bottom-left; empty (zero
    // size) when the padding eats the rectangle or the object has no rectangle.
    Rect screenRect() const;

    // The area the active masks strictly above object let it draw in; false (out untouched) when
    // no mask clips it. An empty area means nothing of it shows.
    static bool ClipRectFor(const GameObject* object, Rect& out);
    // Whether a point (screen pixels) is let through by every mask above object.
    static bool PassesClip(const GameObject* object, const Vector2& screenPoint);
};

}  // namespace Engine
