#include "world/OrbitSun.h"

#include "engine/content/TypeRegistry.h"
#include "world/SunObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::OrbitBase)
ZE_REGISTER(Zephyn::OrbitSun)

void OrbitSun::Init(SunObject* thisSun, int index) {
    _sunObject = thisSun;
    _updateOffset = index;
    _isOrbitPath = false;
}

void OrbitSun::BeginOrbit() {
    if (_isOrbitPath) return;
    _isOrbitPath = true;
}

void OrbitSun::Rotate(const Engine::Vector2& rotation) {
    _rotateAmount = 1.0f;
    _rotateAmountTarget = 1.0f;
    _currentRotation = rotation * rotateWeight;
}

void OrbitSun::ResetRotation() {
    _rotateAmountTarget = 0.0f;
    if (SunObject* sun = _sunObject.get()) sun->SetOrbitPaused(false);
}

}  // namespace Zephyn
