#include "world/OrbitPlanet.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "world/Planet.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitPlanet)

void OrbitPlanet::Init(Planet* thisPlanet) {
    _planet = thisPlanet;
    if (!thisPlanet) return;
    if (Engine::GameObject* holder = planetHolder.get()) thisPlanet->transform()->SetParent(holder->transform(), true);
    _updateOffset = thisPlanet->indexInSunSystem + 1;
}

void OrbitPlanet::Hide() { _isHidden = true; }

void OrbitPlanet::Rotate(const Engine::Vector2& rotation) {
    if (const Planet* planet = _planet.get(); planet && planet->IsAnimating()) return;
    _rotateAmount = 1.0f;
    _rotateAmountTarget = 1.0f;
    _currentRotation = rotation * rotateWeight;
}

void OrbitPlanet::ResetRotation() { _rotateAmountTarget = 0.0f; }

// The ring's dots join with the dot pool; until then there is nothing to push.
void OrbitPlanet::PushDots(const Engine::Vector2&, int, int, float) {}

}  // namespace Zephyn
