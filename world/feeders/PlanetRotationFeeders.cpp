/*
 * Both feeders run the same steps in LateUpdate: check the planet and the target, let Step work
 * out the turn, then write it out. Each keeps its own previous angles, so they don't disturb one
 * another.
 */
#include "world/feeders/PlanetRotationFeeders.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector4.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::SendPlanetRotationToShader)
ZE_REGISTER(Zephyn::SendPlanetRotationToVFX)

namespace {
const char* const kLocalRotationDelta = "_localRotationDelta";

// The turn since the last call: previous minus present local Euler angles.
Engine::Vector3 Step(const Engine::GameObject& planet, Engine::Vector3& previous) {
    // Going from 10 to 12 degrees gives -2. The present angles replace the stored ones only after
    // the subtraction, or the delta would be zero.
    const Engine::Vector3 present = planet.transform()->localEulerAngles();
    const Engine::Vector3 delta = previous - present;
    previous = present;
    return delta;
}
}  // namespace

void SendPlanetRotationToShader::LateUpdate() {
    const Engine::GameObject* target = planet.get();
    Engine::Material* m = material.get();
    // Returning before Step leaves the stored angles alone, so the first delta after a gap covers
    // the whole gap.
    if (!target || !m) return;
    _localRotationDelta = Step(*target, _prevLocalRotationDelta);
    m->SetVector(kLocalRotationDelta, Engine::Vector4(_localRotationDelta.x, _localRotationDelta.y, _localRotationDelta.z, 0));
}

void SendPlanetRotationToVFX::LateUpdate() {
    const Engine::GameObject* target = planet.get();
    Engine::VisualEffect* effect = vfx.get();
    if (!target || !effect) return;
    _localRotationDelta = Step(*target, _prevLocalRotationDelta);
    effect->SetVector3(kLocalRotationDelta, _localRotationDelta);
}

}  // namespace Zephyn
