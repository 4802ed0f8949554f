#pragma once
// One glowing dot of an orbit ring. It has an idle place in a random cloud and a place on the ring,
// and shows a blend of the two; zoom moves fly it in, away or into the centre during the camera's
// transitions, and a push ripples it away from a point on screen. Zoom moves are stepped by the
// ring (every other frame), pushes run on the dot's own tracker; the two share that tracker, so a
// new zoom or push cancels a running push. Positions are local to the dot's parent.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class OrbitBase;

class OrbitDot : public Engine::Behaviour {
    ZE_OBJECT(OrbitDot, "Zephyn.OrbitDot", Engine::Behaviour)

public:
    // Authored; colour and scale writes are skipped without a renderer.
    Engine::Ref<Engine::Renderer> thisRenderer;
    // Authored: share of the push displacement over the push time (0..1).
    Engine::AnimationCurve pushCurve;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("thisRenderer", thisRenderer);
        v("pushCurve", pushCurve);
    }

    // Shader property ids of "_BaseColor" and "_Scale".
    static int BaseColorID();
    static int ScaleID();

    void Init(OrbitBase* orbitBase);
    void SetupOriginalPosition(const Engine::Vector3& position);
    // angle in degrees, as the ring laid the dot out.
    void SetupOrbitPosition(const Engine::Vector3& position, float angle);
    // The blend of the idle and the ring position (named as the game names it; it is local).
    Engine::Vector3 GetCurrentWorldPosition() const;
    Engine::Vector2 GetCurrentScreenPosition() const;
    // 0 idle, 1 on the ring; the dot moves there at once.
    void SetOrbitValue(float inOrbitAmount);
    void SetToIdlePosition(bool animate);

    // duration in seconds, each with its own random spread.
    void SetZoomedAwayFromCenter(float duration);
    void SetZoomedToCenter(float duration);
    void SetZoomedIdle(float duration);
    void SetZoomedOutInstant();
    // Steps a running zoom move by deltaTime seconds.
    void DoUpdate(float deltaTime);

    // Ripples the dot away from origin (screen pixels) when it lies within pushDistance pixels of
    // it: by up to pushAmount units, over pushDuration seconds. Ignored while the ring gathers.
    void Push(Engine::Vector2 originScreenPosition, float pushAmount, float pushDistance, float pushDuration);

    void SetIsGlowing(bool state);
    void SetColorAndScale(const Engine::Color& color, float scale);
    void SetColor(const Engine::Color& color);
    void SetScale(float scale);

    bool IsInUse() const { return _isInUse; }
    void SetIsInUse(bool state) { _isInUse = state; }
    void SetIsActive(bool state);

    float OrbitAngle() const { return _orbitAngle; }
    float InOrbitAmount() const { return _inOrbitAmount; }
    const Engine::Vector3& OriginalPosition() const { return _originalPosition; }
    const Engine::Vector3& OrbitPosition() const { return _orbitPosition; }
    const Engine::Vector3& CenterPosition() const { return _centerPosition; }
    bool IsZooming() const { return _zooming; }
    bool IsZoomingToCenter() const { return _zoomingToCenter; }
    float ZoomInCutOffValue() const { return _zoomInCutOffValue; }
    float ZoomDuration() const { return _zoomDuration; }
    const Engine::Vector3& ZoomTargetPosition() const { return _zoomTargetPosition; }
    // The "_BaseColor" and "_Scale" the dot last wrote.
    Engine::Color CurrentColor() const;
    float CurrentScale() const;
    OrbitBase* Orbit() const { return _orbitBase.get(); }

private:
    Heddlow::Utilities::Ticker::Tracker& PushTracker();
    void BeginZoom(float duration, const Engine::Vector3& target, bool toCenter);
    // The screen point of a position local to the dot's parent; zero without a camera.
    Engine::Vector2 ScreenPoint(const Engine::Vector3& local) const;
    void ApplyBlock();

    Engine::Vector3 _originalPosition;
    Engine::Vector3 _orbitPosition;
    float _orbitAngle = 0.0f;
    Engine::Vector2 _screenOriginalPosition;
    Engine::Vector2 _screenOrbitPosition;
    float _inOrbitAmount = 0.0f;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Engine::Vector3 _centerPosition;
    bool _zooming = false;
    bool _zoomingToCenter = false;
    float _zoomValue = 0.0f;
    float _zoomDuration = 0.0f;
    Engine::Vector3 _zoomStartPosition;
    Engine::Vector3 _zoomTargetPosition;
    float _zoomInCutOffValue = 1.0f;
    Engine::Ref<OrbitBase> _orbitBase;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _pushTracker;
    bool _isInUse = false;
};

}  // namespace Zephyn
