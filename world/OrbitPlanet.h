#pragma once
// A planet's orbit ring in the sun-system view. The ring carries its planet on a holder child, and
// that holder is what the camera compositions and the planet's orbit motion move. The sun system
// makes one per planet it loads.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "world/OrbitBase.h"

namespace Zephyn {

class Planet;

class OrbitPlanet : public OrbitBase {
    ZE_OBJECT(OrbitPlanet, "Zephyn.OrbitPlanet", OrbitBase)

public:
    // Authored child that carries the planet; can be null in unfinished content.
    Engine::Ref<Engine::GameObject> planetHolder;
    // Drag response; the sun system sets it to (planet count - index) / 3.
    float rotateWeight = 1.0f;

    template <class V>
    void Reflect(V& v) {
        OrbitBase::Reflect(v);
        v("planetHolder", planetHolder);
        v("rotateWeight", rotateWeight);
    }

    // The planet's transform goes under the holder, keeping its world placement.
    void Init(Planet* thisPlanet);
    // Hidden: the ring gives its dots back and holds none.
    void Hide();
    // Drag (ignored while the planet animates): turn weight and target 1, per-frame turn =
    // rotation x rotateWeight. ResetRotation sets the turn target 0.
    void Rotate(const Engine::Vector2& rotation);
    void ResetRotation();
    void SetRotationIsPaused(bool state) { _rotationIsPaused = state; }
    void SetRotateWeight(float weight) { rotateWeight = weight; }
    // Ripples the ring's dots away from a screen point (pixels).
    void PushDots(const Engine::Vector2& origin, int pushAmount, int pushDistance, float pushDuration);

    Planet* GetPlanet() const { return _planet.get(); }
    bool IsHidden() const { return _isHidden; }
    Engine::Vector2 CurrentRotation() const { return _currentRotation; }
    float RotateAmountTarget() const { return _rotateAmountTarget; }
    bool RotationIsPaused() const { return _rotationIsPaused; }

private:
    Engine::Ref<Planet> _planet;
    Engine::Vector2 _currentRotation;
    float _rotateAmount = 0.0f;
    float _rotateAmountTarget = 0.0f;
    bool _rotationIsPaused = false;
    bool _isHidden = true;
    int _updateOffset = 0;
};

}  // namespace Zephyn
