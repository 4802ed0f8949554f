#pragma once
// The base of every camera zoom mode: on each entry it eases the camera controller's normal
// orthographic size from what the camera showed at entry to the mode's target, with sine
// ease-in-out, and lands exactly on the target once the duration has passed. ObjectLerper moves one
// world object from where it stood at entry to a composition in front of the camera.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "world/CompositionSettings.h"
#include "world/FastSM.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Zephyn {

class CameraController;

class CameraBaseZoom : public FastSM::StateBase {
public:
    class ObjectLerper {
    public:
        // Captures the transform's world position and local scale, and the game camera, now.
        ObjectLerper(Engine::Transform* transform, const CompositionSettings& compositionSettings);

        // t is clamped to 0..1. The composition's world point is taken from the camera on every
        // call, so the target follows the camera while its size changes. A gone transform or
        // camera makes the call do nothing (or skip the position).
        void LerpScaleAndPosition(float t);
        void LerpScale(float t);

        Engine::Transform* transform() const { return _transform.get(); }
        const CompositionSettings& compositionSettings() const { return _compositionSettings; }

    private:
        Engine::Vector3 _position;
        Engine::Vector3 _scale;
        Engine::Ref<Engine::Transform> _transform;
        Engine::Ref<Engine::Camera> _camera;
        CompositionSettings _compositionSettings;
    };

    // Authored: the mode's target normal size, and the seconds of the ease on each entry.
    float orthographicSize = 8.0f;
    float lerpDuration = 1.0f;
    // The camera's orthographic size at entry.
    float StartOrtho = 0.0f;
    Engine::Ref<CameraController> Controller;

    template <class V>
    void Reflect(V& v) {
        v("orthographicSize", orthographicSize);
        v("lerpDuration", lerpDuration);
    }

    void OnAdd() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // For this entry only; the authored duration is copied again on the next entry.
    void SetLerpDuration(float duration) { _currentLerpDuration = duration; }
    float CurrentLerpDuration() const { return _currentLerpDuration; }
    // Ends the ease at once: both clocks of the machine jump to the current duration.
    void SetLerpDone();
    void SetOrthoSize(float value);

protected:
    // Sine ease-in-out of time over the current duration; 1 for a duration of 0 or less, so an
    // authored instant change cannot produce 0 / 0.
    float Ease(float time) const;
    // Whether the compositions are still being eased at this late time (ratio not above 1).
    bool StillEasing(float time) const;
    Engine::Camera* GameCamera() const;

    float _currentLerpDuration = 0.0f;
};

}  // namespace Zephyn
