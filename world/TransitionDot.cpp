/*
 * Moves one star along a straight line by a progress value that Update advances and turns into a
 * local position. Init has to come first, since SetDirection builds both end points from the drawn
 * centre and direction. When a pass ends, Update either renews the outer end from the current
 * camera size or switches the star off.
 */
#include "world/TransitionDot.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "world/CameraController.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TransitionDot)

float TransitionDot::OrthographicSize() {
    const CameraController* controller = CameraController::Instance();
    const Engine::Camera* camera = controller ? controller->Camera() : nullptr;
    return camera ? camera->orthographicSize : 0.0f;
}

void TransitionDot::Init() {
    const Engine::Vector3 centre = Engine::Random::onUnitSphere();
    _centerPosition = Engine::Vector3(centre.x * 2.0f, centre.y * 2.0f, 0.0f);
    const Engine::Vector3 direction = Engine::Random::onUnitSphere();
    // Dropping z shortens the direction, so the reach differs from star to star: a draw of (0.6,
    // 0, 0.8) keeps a length of 0.6.
    _randomDirection = Engine::Vector3(direction.x, direction.y, 0.0f);
    _t = Engine::Random::Range(0.0f, 1.0f);
    _randomSpeed = Engine::Random::Range(0.5f, 1.5f);
}

void TransitionDot::SetDirection(int dir) {
    _direction = dir;
    const float size = OrthographicSize();
    if (dir <= 0) {
        // The first inward pass comes from far outside the view.
        _t = 0.0f;
        _startPosition = _randomDirection * (size * 10.0f);
        _targetPosition = _centerPosition;
    } else {
        _startPosition = _centerPosition;
        _targetPosition = _randomDirection * (size * _distance);
    }
}

void TransitionDot::SetStarted() {
    gameObject()->SetActive(true);
    _isStarted = true;
}

void TransitionDot::Update() {
    _t += Engine::Time::deltaTime() * _randomSpeed * _speed;
    if (_t > 1.0f) {
        if (_isStarted) {
            _t = 0.0f;
            // Renewed passes use the camera size of this moment. At size 5, with a full-length
            // direction and the default _distance, the first inward pass starts 50 out and the
            // later ones 7.5.
            const Engine::Vector3 reach = _randomDirection * (OrthographicSize() * _distance);
            if (_direction <= 0)
                _startPosition = reach;
            else
                _targetPosition = reach;
        } else {
            gameObject()->SetActive(false);
        }
    }
    transform()->SetLocalPosition(Engine::Vector3::Lerp(_startPosition, _targetPosition, Engine::Mathf::Clamp01(_t)));
}

}  // namespace Zephyn
