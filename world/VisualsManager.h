#pragma once
// The manager of the world's look. For now it holds the effect template of the interaction
// particles that interactive blocks copy onto themselves to draw the eye, switches the fog layer
// and turns the sun light; the style-driven fog colour, rim light, ambient occlusion and quality
// levels come with the rest of the visuals.
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/managers/ManagerSingleton.h"

namespace Zephyn {

class VisualsManager : public ManagerSingleton<VisualsManager> {
    ZE_OBJECT(VisualsManager, "Zephyn.VisualsManager", ManagerSingleton<VisualsManager>)

public:
    // Authored; the template the attention stars are copied from. Can be null.
    Engine::Ref<Engine::VisualEffect> interactionParticleTemplate;
    // Authored: the fog layer and the sun light; either may be null.
    Engine::Ref<Engine::Renderer> fogRenderer;
    Engine::Ref<Engine::Light> sunLight;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<VisualsManager>::Reflect(v);
        v("interactionParticleTemplate", interactionParticleTemplate);
        v("fogRenderer", fogRenderer);
        v("sunLight", sunLight);
    }

    void EnableFog();
    void DisableFog();
    // Turns the sun light from its rotation now to the Euler angles newDirection (degrees) over
    // tweenDuration seconds, linearly; the tween is not tracked.
    void SetSunLightDirection(const Engine::Vector3& newDirection, float tweenDuration);
};

}  // namespace Zephyn
