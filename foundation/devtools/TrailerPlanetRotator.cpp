/*
 * Runs a two-state switch in Update: one state rewrites a fixed local pose, the other ramps a
 * speed up and turns by it. The state is authored, so rotation can begin without a key.
 */
#include "foundation/devtools/TrailerPlanetRotator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace Zephyn {

void TrailerPlanetRotator::Update() {
    if (Input::GetKeyUp(KeyCode::Alpha1)) state = States::Still;
    if (Input::GetKeyUp(KeyCode::Alpha2)) state = States::Rotate;
    switch (state) {
        case States::Still:
            transform()->SetLocalRotation(Quaternion::Euler(0.0f, -45.0f, 25.0f));
            // Makes the next rotation ramp up from rest.
            _currentRotateSpeed = 0.0f;
            break;
        case States::Rotate:
            // Frame time scales the gain: at the defaults, 5 degrees a frame is reached after 50
            // seconds.
            _currentRotateSpeed = Mathf::MoveTowards(_currentRotateSpeed, maxRotateSpeed, rotateAccSpeed * Time::deltaTime());
            transform()->Rotate(Vector3(1.0f, 1.0f, 0.0f), _currentRotateSpeed, Space::Self);
            break;
    }
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::TrailerPlanetRotator)
