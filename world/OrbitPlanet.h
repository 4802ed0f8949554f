#pragma once
// A planet's orbit ring in the sun-system view. The ring carries its planet on a holder child (the
// camera compositions and the planet's orbit motion move that holder) and draws the orbit as dots
// from the scene pool: 100, 160 or 220 by the planet's place in its system. Once its planet orbits,
// the dots gather onto the circle as the planet sweeps round; a completed circle stays drawn. The
// ring turns with a drag and eases back, and takes part in every camera transition through its
// zoom sets.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "world/OrbitBase.h"
#include "world/OrbitDot.h"

namespace Zephyn {

class Planet;

class OrbitPlanet : public OrbitBase {
    ZE_OBJECT(OrbitPlanet, "Zephyn.OrbitPlanet", OrbitBase)

public:
    // Authored children: what carries the planet, and the parent of the ring's dots; either can be
    // null in unfinished content (the ring then skips what needs it).
    Engine::Ref<Engine::GameObject> planetHolder;
    Engine::Ref<Engine::GameObject> orbitDotHolder;
    // Drag response; the sun system sets it by the planet's place.
    float rotateWeight = 1.0f;

    template <class V>
    void Reflect(V& v) {
        OrbitBase::Reflect(v);
        v("planetHolder", planetHolder);
        v("orbitDotHolder", orbitDotHolder);
        v("rotateWeight", rotateWeight);
    }

    // The planet moves beneath the holder, keeping its world placement.
    void Init(Planet* thisPlanet);
    // Lays the ring out with dots from the pool; logs "planet was null" without a planet.
    void Show();
    // Every dot goes back to the pool.
    void Hide();
    void SetIsRendering(bool state);
    // true begins the gathering (once); false does nothing.
    void UpdatePlanetIsInOrbit(bool state, bool force);
    void BeginOrbit();
    void DrawOrbitPath();
    // The ring angle of the planet's holder against thisUp (degrees, clockwise as seen).
    float GetAngle(const Engine::Vector3& thisUp) const;

    void ZoomFromSunSelect();
    void ZoomToPlanetInfo();
    void ZoomFromPlanetInfo();
    void ZoomToSunSelect();
    void ZoomFromPlanet();

    // rotation in degrees per frame (x about the camera's up, y about its left); ignored while the
    // planet animates.
    void Rotate(Engine::Vector2 rotation);
    void ResetRotation() { _rotateAmountTarget = 0.0f; }
    void SetRotationIsPaused(bool state) { _rotationIsPaused = state; }
    void SetRotateWeight(float weight) { rotateWeight = weight; }

    void SetOrbitGlow(bool state);
    void SetOrbitColor(const Engine::Color& color);
    void SetOrbitScale(float scale);
    // Ripples every dot away from a screen point (pixels); durations in seconds.
    void PushDots(Engine::Vector2 getSunScreenPosition, int pushAmount, int pushDistance, float pushDuration);
    // Over 1 s every dot fades from color to white and shrinks from 0.3 to 0.1.
    void PulseOrbit(const Engine::Color& color);

    // The planet holder's local position.
    void SetPlanetPosition(const Engine::Vector3& position);
    Engine::Vector3 GetPlanetPosition() const;

    const std::vector<Engine::Ref<OrbitDot>>& OrbitDots() const { return _orbitDots; }
    Planet* ThisPlanet() const { return _planet.get(); }
    bool IsHidden() const { return _isHidden; }
    bool IsOrbitPath() const { return _isOrbitPath; }
    bool CircleComplete() const { return _circleComplete; }
    float PrevDrawAngle() const { return _prevDrawAngle; }
    float InitialOrbitAngle() const { return _initialOrbitAngle; }
    float RotateAmount() const { return _rotateAmount; }
    bool RotationIsPaused() const { return _rotationIsPaused; }
    int UpdateOffset() const { return _updateOffset; }
    // Seconds handed to the dots at their last update.
    float LastDotDeltaTime() const { return _oldDeltaTime; }

    void Update() override;
    void LateUpdate() override;

private:
    Engine::Camera* GameCamera() const;
    Engine::Vector3 BodyDirection() const;
    // The ring angle of the holder against where the gathering began.
    void RetakeDrawAngle();
    void Turn();

    Engine::Ref<Planet> _planet;
    Engine::Ref<Engine::Camera> _camera;
    std::vector<Engine::Ref<OrbitDot>> _orbitDots;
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
    float _oldDeltaTime = 0.0f;
    int _updateOffset = 0;
    bool _isHidden = true;
};

}  // namespace Zephyn
