#pragma once
// What every camera zoom mode shares. For now that is the object lerper, which eases one world
// object from where it stood toward a composition; the zoom states themselves come with the
// camera's modes.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "world/CompositionSettings.h"

namespace Zephyn {

class CameraBaseZoom {
public:
    class ObjectLerper {
    public:
        ObjectLerper() = default;
        // Captures the transform's world position and local scale and the game camera now.
        ObjectLerper(Engine::Transform* transform, const CompositionSettings& compositionSettings);

        // t clamped to 0..1: local scale and world position from the captured values toward the
        // composition; the composition's point is taken from the camera at each call. Nothing
        // for a lerper without a transform.
        void LerpScaleAndPosition(float t);
        void LerpScale(float t);

        Engine::Transform* target() const { return _transform.get(); }

    private:
        Engine::Vector3 _position;
        Engine::Vector3 _scale;
        Engine::Ref<Engine::Transform> _transform;
        Engine::Ref<Engine::Camera> _camera;
        CompositionSettings _compositionSettings;
    };
};

}  // namespace Zephyn
