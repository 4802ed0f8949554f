#pragma once
// One record disc in the crate, showing a jam instrument's cover.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Zephyn::JamMode {

class JamModeObjectBase;

class PlanetRecord : public Engine::Behaviour {
    ZE_OBJECT(PlanetRecord, "Zephyn.JamMode.PlanetRecord", Engine::Behaviour)

public:
    // Authored: the disc, two materials (front, back); may be null.
    Engine::Ref<Engine::Renderer> thisRenderer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("thisRenderer", thisRenderer);
    }

    // The cover on the front, its gloss map on the back; a missing one is said and left as the
    // material has it.
    void Init(JamModeObjectBase* jamModeObject);

private:
    Engine::MaterialPropertyBlock _materialPropertyBlockFront;
    Engine::MaterialPropertyBlock _materialPropertyBlockBack;
};

}  // namespace Zephyn::JamMode
