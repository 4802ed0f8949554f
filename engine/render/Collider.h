#pragma once
// Collider: the base of the shapes that give an object a solid volume. There is no physics
// simulation; colliders exist so that game code can measure an object that draws nothing (a
// touch area over a puzzle, a trigger volume) the same way it measures a renderer.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Bounds.h"

namespace Engine {

class Collider : public Behaviour {
    ZE_OBJECT(Collider, "Engine.Collider", Behaviour)

public:
    bool isTrigger = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("isTrigger", isTrigger);
    }

    // The world-space box around the shape; an empty box at the origin while the collider is
    // disabled or its object inactive, as such a collider takes no part in the world.
    Bounds bounds() const;
    // The shape's box in the object's own space.
    virtual Bounds localBounds() const { return Bounds(); }
};

}  // namespace Engine
