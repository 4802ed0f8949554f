#pragma once
// Feed how far the planet turned since the last frame ("_localRotationDelta": previous local Euler
// angles minus the present ones, in degrees, raw, so a wrap past 360 shows as a jump of 360) to a
// material or an effect graph, for trails and smears that lag behind the turn.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/VisualEffect.h"

namespace Zephyn {

class SendPlanetRotationToShader : public Engine::Behaviour {
    ZE_OBJECT(SendPlanetRotationToShader, "Zephyn.SendPlanetRotationToShader", Engine::Behaviour)

public:
    // Authored; either can be null, which skips the frame.
    Engine::Ref<Engine::GameObject> planet;
    Engine::Ref<Engine::Material> material;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planet", planet);
        v("material", material);
    }
    void LateUpdate() override;

private:
    Engine::Vector3 _localRotationDelta;
    Engine::Vector3 _prevLocalRotationDelta;
};

class SendPlanetRotationToVFX : public Engine::Behaviour {
    ZE_OBJECT(SendPlanetRotationToVFX, "Zephyn.SendPlanetRotationToVFX", Engine::Behaviour)

public:
    Engine::Ref<Engine::GameObject> planet;
    Engine::Ref<Engine::VisualEffect> vfx;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planet", planet);
        v("vfx", vfx);
    }
    void LateUpdate() override;

private:
    Engine::Vector3 _localRotationDelta;
    Engine::Vector3 _prevLocalRotationDelta;
};

}  // namespace Zephyn
