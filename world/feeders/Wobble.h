#pragma once
// Liquid wobble: a material's "_WobbleX" and "_WobbleZ" follow the object's movement and turning
// as a decaying sine, so liquid inside a moving object sloshes and settles.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"

namespace Zephyn {

class Wobble : public Engine::Behaviour {
    ZE_OBJECT(Wobble, "Zephyn.Wobble", Engine::Behaviour)

public:
    // Authored: the material written; can be null, which skips the writes.
    Engine::Ref<Engine::Material> shaderMaterial;
    float MaxWobble = 0.03f;
    // Sloshes per second.
    float WobbleSpeed = 1.0f;
    // How fast the slosh settles, per second.
    float Recovery = 1.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("shaderMaterial", shaderMaterial);
        v("MaxWobble", MaxWobble);
        v("WobbleSpeed", WobbleSpeed);
        v("Recovery", Recovery);
    }

    // The amounts written at the next late update, rounded to three decimals.
    float WobbleAmountX() const { return _wobbleAmountX; }
    float WobbleAmountZ() const { return _wobbleAmountZ; }
    float WobbleAmountToAddX() const { return _wobbleAmountToAddX; }
    float WobbleAmountToAddZ() const { return _wobbleAmountToAddZ; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float _time = 0.5f;
    Engine::Vector3 _lastPos;
    Engine::Vector3 _velocity;
    Engine::Vector3 _lastRot;
    Engine::Vector3 _angularVelocity;
    float _wobbleAmountX = 0.0f;
    float _wobbleAmountZ = 0.0f;
    float _wobbleAmountToAddX = 0.0f;
    float _wobbleAmountToAddZ = 0.0f;
    float _pulse = 0.0f;
    float _initialWobbleX = 0.0f;
    float _initialWobbleZ = 0.0f;
    bool _remembered = false;
};

}  // namespace Zephyn
