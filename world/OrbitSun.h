#pragma once
// A sun's orbit ring in the galaxy view: 60, 100 or 140 dots of its own (not pooled) by the sun's
// place in the galaxy, gathered onto the circle as a completed sun sweeps round, turned by the
// galaxy's drag and taking part in the galaxy's camera transitions.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "world/OrbitBase.h"
#include "world/OrbitDot.h"

namespace Zephyn {

class SunObject;

class OrbitSun : public OrbitBase {
    ZE_OBJECT(OrbitSun, "Zephyn.OrbitSun", OrbitBase)

public:
    // Authored: what the ring's dots are copied from, and their parent; without a template the
    // dots are bare, without a holder they hang beneath the ring.
    Engine::Ref<OrbitDot> dotTemplate;
    // The ring's own dots.
    std::vector<Engine::Ref<OrbitDot>> orbitDots;
    Engine::Ref<Engine::GameObject> dotsHolder;
    // Drag response; drawn at set-up.
    float rotateWeight = 1.0f;

    template <class V>
    void Reflect(V& v) {
        OrbitBase::Reflect(v);
        v("dotTemplate", dotTemplate);
        v("orbitDots", orbitDots);
        v("dotsHolder", dotsHolder);
        v("rotateWeight", rotateWeight);
    }

    // Builds the ring for sun number index (0 for the galaxy's first sun).
    void Init(SunObject* thisSun, int index);
    void BeginOrbit();
    void DrawOrbitPath();
    // The ring angle of the sun's graphics holder against thisUp (degrees, clockwise as seen).
    float GetAngle(const Engine::Vector3& thisUp) const;

    void ZoomFromPlanetSelect();
    void ZoomToSunInfo();
    void SetZoomFromSunInfo();

    // rotation in degrees per frame (x about the camera's up, y about its left).
    void Rotate(Engine::Vector2 rotation);
    // The ring eases back and the sun's orbit runs again.
    void ResetRotation();
    void SetRotationPaused(bool state) { _rotationIsPaused = state; }
    // Over 0.75 s turns the ring toward rotation, weighted by rotateWeight x amount.
    void RotateTo(const Engine::Quaternion& rotation, float amount);
    // Ripples every dot away from a screen point (pixels); durations in seconds.
    void PushDots(Engine::Vector2 getSunScreenPosition, int pushAmount, int pushDistance, float pushDuration);
    // Development aid: adds twice the sun's orbit distance (whole part) of dots.
    void DebugCreateDots();

    bool IsOrbitPath() const { return _isOrbitPath; }
    bool CircleComplete() const { return _circleComplete; }
    int UpdateOffset() const { return _updateOffset; }
    bool RotationIsPaused() const { return _rotationIsPaused; }

    void Update() override;
    void LateUpdate() override;

private:
    OrbitDot* MakeDot();
    Engine::Vector3 BodyDirection() const;

    Engine::Ref<SunObject> _sunObject;
    Engine::Vector2 _currentRotation;
    float _rotateAmount = 0.0f;
    float _rotateAmountTarget = 0.0f;
    bool _rotationIsPaused = false;
    bool _isOrbitPath = false;
    bool _circleComplete = false;
    Engine::Vector3 _initialOrbitUp;
    float _initialOrbitAngle = 0.0f;
    float _prevDrawAngle = 0.0f;
    float _deltaTime = 0.0f;
    int _updateOffset = 0;
};

}  // namespace Zephyn
