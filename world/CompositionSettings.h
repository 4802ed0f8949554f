#pragma once
// Where and how large a world object is framed on screen: a viewport position at a depth in front
// of the camera, and a uniform scale. The camera's zoom modes and the jam and planet-complete
// sequences move objects to such records.
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Zephyn {

struct CompositionSettings {
    // Viewport coordinates, 0..1 across the view.
    Engine::Vector2 screenPosition;
    // World units in front of the camera.
    float depth = 0.0f;
    float size = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("screenPosition", screenPosition);
        v("depth", depth);
        v("size", size);
    }

    Engine::Vector3 GetScale() const { return {size, size, size}; }
    // The camera's world point of the viewport point (x, y, depth); the origin without a camera.
    Engine::Vector3 GetScreenPosition(const Engine::Camera* camera) const;
};

}  // namespace Zephyn
