#pragma once
// One star of the star field in front of the camera. A pass runs the star between a point near the
// centre and a point out along its own direction, scaled by the camera's orthographic size:
// outward while the camera dives into a sun system, inward while it pulls back out. A started star
// loops pass after pass; a stopped one finishes its pass and switches itself off.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace Zephyn {

class TransitionDot : public Engine::Behaviour {
    ZE_OBJECT(TransitionDot, "Zephyn.TransitionDot", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("_distance", _distance);
    }

    // Draws the centre point, the direction, a start progress (0..1) and the speed factor (0.5..1.5).
    void Init();
    // dir > 0 outward, keeping the progress; otherwise inward from ten orthographic sizes out,
    // progress back to 0.
    void SetDirection(int dir);
    void SetSpeed(float speed) { _speed = speed; }
    // Switches the star on and marks it started.
    void SetStarted();
    // Clears the mark; the star ends its pass and switches itself off.
    void SetStopped() { _isStarted = false; }

    void Update() override;

    float Progress() const { return _t; }
    float Speed() const { return _speed; }
    bool IsStarted() const { return _isStarted; }
    const Engine::Vector3& CenterPosition() const { return _centerPosition; }
    const Engine::Vector3& RandomDirection() const { return _randomDirection; }
    const Engine::Vector3& StartPosition() const { return _startPosition; }
    const Engine::Vector3& TargetPosition() const { return _targetPosition; }
    // Replaces the drawn direction (authoring and tests); z is dropped.
    void SetRandomDirection(const Engine::Vector3& direction) { _randomDirection = {direction.x, direction.y, 0.0f}; }

private:
    // The game camera's orthographic size; 0 without a camera.
    static float OrthographicSize();

    float _t = 0.0f;
    float _speed = 0.0f;
    float _randomSpeed = 1.0f;
    Engine::Vector3 _centerPosition;
    Engine::Vector3 _randomDirection;
    bool _isStarted = false;
    Engine::Vector3 _startPosition;
    Engine::Vector3 _targetPosition;
    int _direction = 0;
    // Reach of a renewed pass, in orthographic sizes.
    float _distance = 1.5f;
};

}  // namespace Zephyn
