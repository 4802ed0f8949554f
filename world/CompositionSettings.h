#pragma once
// Where and how large a world object is framed: a viewport point at a depth in front of the game
// camera, and a uniform scale. The camera's zoom modes, the jam sequences and the full-screen pass
// all speak in these records.
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Zephyn {

struct CompositionSettings {
    // Viewport coordinates, 0..1 across the view.
    Engine::Vector2 screenPosition{0.5f, 0.5f};
    // World units in front of the camera.
    float depth = 10.0f;
    // Uniform local scale.
    float size = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("screenPosition", screenPosition);
        v("depth", depth);
        v("size", size);
    }

    Engine::Vector3 GetScale() const { return Engine::Vector3(size, size, size); }
    // The world point under screenPosition at depth; the origin without a camera.
    Engine::Vector3 GetScreenPosition(const Engine::Camera* camera) const;
};

// The header, the planet and the sun of one view.
struct CompositionSettingsGroup {
    CompositionSettings compositionSettingsHeader;
    CompositionSettings compositionSettingsPlanet;
    CompositionSettings compositionSettingsSun;

    template <class V>
    void Reflect(V& v) {
        v("compositionSettingsHeader", compositionSettingsHeader);
        v("compositionSettingsPlanet", compositionSettingsPlanet);
        v("compositionSettingsSun", compositionSettingsSun);
    }
};

}  // namespace Zephyn
