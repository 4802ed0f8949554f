#pragma once
// Small input helpers beside the router.
#include "engine/core/math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace Zephyn {

class Utilities {
public:
    // Whether screenPosition (pixels) lies strictly within the circle that the object's renderer
    // bounds project to on the main camera: closer to the projected centre than half the projected
    // diagonal. Unlike the router's test it never falls back to a collider and never warns; false
    // without an object, a renderer or a main camera.
    static bool ScreenSpaceHitCheck(Engine::GameObject* targetObject, Engine::Vector2 screenPosition);
};

}  // namespace Zephyn
