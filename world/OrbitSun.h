#pragma once
// A sun's orbit ring in the galaxy view. The galaxy turns it by drag, pauses it, and the sun starts
// its gathering when it enters its orbit.
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "world/OrbitBase.h"

namespace Zephyn {

class SunObject;

class OrbitSun : public OrbitBase {
    ZE_OBJECT(OrbitSun, "Zephyn.OrbitSun", OrbitBase)

public:
    template <class V>
    void Reflect(V& v) {
        OrbitBase::Reflect(v);
    }

    // Set-up by the sun (index: the sun's place in the galaxy).
    void Init(SunObject* thisSun, int index);
    // Begins gathering the dots as the sun travels; nothing once begun.
    void BeginOrbit();
    // Drag: turn weight and target 1, per-frame turn = rotation x rotateWeight.
    void Rotate(const Engine::Vector2& rotation);
    // Turn target 0; the sun's orbit runs again.
    void ResetRotation();
    void SetRotationPaused(bool state) { _rotationIsPaused = state; }

    SunObject* Sun() const { return _sunObject.get(); }
    bool IsOrbitPath() const { return _isOrbitPath; }
    bool RotationIsPaused() const { return _rotationIsPaused; }
    Engine::Vector2 CurrentRotation() const { return _currentRotation; }
    float RotateAmountTarget() const { return _rotateAmountTarget; }

private:
    Engine::Ref<SunObject> _sunObject;
    int _updateOffset = 0;
    float rotateWeight = 1.0f;
    Engine::Vector2 _currentRotation;
    float _rotateAmount = 0.0f;
    float _rotateAmountTarget = 0.0f;
    bool _rotationIsPaused = false;
    bool _isOrbitPath = false;
};

}  // namespace Zephyn
