/*
 * Movement and turning push energy into the two amounts to add, which fade over time and scale a
 * shared sine. Update works out the results and LateUpdate writes them to the material. Start
 * remembers the material's own values so that OnDestroy can put them back.
 */
#include "world/feeders/Wobble.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Wobble)

namespace {
const int kWobbleX = Engine::Shader::PropertyToID("_WobbleX");
const int kWobbleZ = Engine::Shader::PropertyToID("_WobbleZ");

// Three decimals, halves to the even neighbour.
float RoundToThousandths(float value) { return std::nearbyint(value * 1000.0f) / 1000.0f; }
}  // namespace

void Wobble::Start() {
    if (const Engine::Material* material = shaderMaterial.get()) {
        _initialWobbleX = material->GetFloat(kWobbleX);
        _initialWobbleZ = material->GetFloat(kWobbleZ);
        _remembered = true;
    }
}

void Wobble::Update() {
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector3 position = transform()->position();
    const Engine::Vector3 euler = transform()->eulerAngles();
    // A paused frame has no velocity to measure: dividing the standstill by 0 would put NaN into
    // the amounts for good. Keep the place so the next frame measures from here.
    if (!(dt > 0.0f)) {
        _lastPos = position;
        _lastRot = euler;
        return;
    }
    _time += dt;
    // The clamp keeps a long frame from overshooting zero and flipping the sign: with Recovery 1,
    // a 0.1 s frame removes a tenth, and a 2 s frame removes everything.
    const float settle = Engine::Mathf::Clamp01(dt * Recovery);
    _wobbleAmountToAddX -= _wobbleAmountToAddX * settle;
    _wobbleAmountToAddZ -= _wobbleAmountToAddZ * settle;

    _pulse = 2.0f * Engine::Mathf::PI * WobbleSpeed;
    // The sine uses the amounts from before this frame's push, so a new push first shows in the
    // next frame.
    const float s = std::sin(_pulse * _time);
    _wobbleAmountX = _wobbleAmountToAddX * s;
    _wobbleAmountZ = _wobbleAmountToAddZ * s;

    // Last minus present, so the push points against the movement.
    _velocity = (_lastPos - position) / dt;
    _angularVelocity = euler - _lastRot;
    // Turning about z feeds X, and turning about x feeds Z. With MaxWobble 0.03, a sum of 0.9 adds
    // 0.027, while a sum of 2 is held to 0.03.
    _wobbleAmountToAddX += Engine::Mathf::Clamp((_velocity.x + 0.2f * _angularVelocity.z) * MaxWobble, -MaxWobble, MaxWobble);
    _wobbleAmountToAddZ += Engine::Mathf::Clamp((_velocity.z + 0.2f * _angularVelocity.x) * MaxWobble, -MaxWobble, MaxWobble);

    _wobbleAmountX = RoundToThousandths(_wobbleAmountX);
    _wobbleAmountZ = RoundToThousandths(_wobbleAmountZ);

    _lastPos = position;
    _lastRot = euler;
}

void Wobble::LateUpdate() {
    Engine::Material* material = shaderMaterial.get();
    if (!material) return;
    material->SetFloat(kWobbleX, _wobbleAmountX);
    material->SetFloat(kWobbleZ, _wobbleAmountZ);
}

void Wobble::OnDestroy() {
    Engine::Material* material = shaderMaterial.get();
    // Without remembered values, this would overwrite the material with zeros.
    if (!material || !_remembered) return;
    material->SetFloat(kWobbleX, _initialWobbleX);
    material->SetFloat(kWobbleZ, _initialWobbleZ);
}

}  // namespace Zephyn
