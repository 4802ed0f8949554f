#pragma once
// The manager of the world's look. For now it holds the effect template of the interaction
// particles that interactive blocks copy onto themselves to draw the eye.
#include "engine/core/Ref.h"
#include "engine/render/VisualEffect.h"
#include "foundation/managers/ManagerSingleton.h"

namespace Zephyn {

class VisualsManager : public ManagerSingleton<VisualsManager> {
    ZE_OBJECT(VisualsManager, "Zephyn.VisualsManager", ManagerSingleton<VisualsManager>)

public:
    // Authored; the template the attention stars are copied from. Can be null.
    Engine::Ref<Engine::VisualEffect> interactionParticleTemplate;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<VisualsManager>::Reflect(v);
        v("interactionParticleTemplate", interactionParticleTemplate);
    }
};

}  // namespace Zephyn
