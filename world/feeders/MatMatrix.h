#pragma once
// Gives materials the planet's space: "_worldToPlanet" and "_planetToWorld" follow the planet
// object every frame, so shaders can work in the planet's own coordinates while it turns. The
// materials get their authored matrices back when the feeder goes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace Zephyn {

class MatMatrix : public Engine::Behaviour {
    ZE_OBJECT(MatMatrix, "Zephyn.MatMatrix", Engine::Behaviour)

public:
    struct MatrixValues {
        Engine::Matrix4x4 worldToPlanet;
        Engine::Matrix4x4 planetToWorld;
    };

    // Authored; entries and the planet can be null, which skips them.
    std::vector<Engine::Ref<Engine::Material>> materials;
    Engine::Ref<Engine::GameObject> planet;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("materials", materials);
        v("planet", planet);
    }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Matrix4x4 _worldToPlanet;
    Engine::Matrix4x4 _planetToWorld;
    std::vector<MatrixValues> _initialWorldToPlanetValues;
};

}  // namespace Zephyn
