#pragma once
// BoxCollider: a box in the object's own space, given by its centre and full edge lengths.
#include "engine/core/math/Vector3.h"
#include "engine/render/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
    ZE_OBJECT(BoxCollider, "Engine.BoxCollider", Collider)

public:
    // Local space; size is the full edge lengths.
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("center", center);
        v("size", size);
    }

    Bounds localBounds() const override { return Bounds(center, size); }
};

}  // namespace Engine
