#pragma once
// Feeders that colour their own renderer from the current planet's style whenever they are
// enabled: the core's blob colour and the sun's colour. Without a current planet (or style) they
// leave the renderer as it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Zephyn {

class PlanetStyleObject;

class GetCoreColorOnEnable : public Engine::Behaviour {
    ZE_OBJECT(GetCoreColorOnEnable, "Zephyn.GetCoreColorOnEnable", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }
    void Start() override;
    void OnEnable() override;

protected:
    // The property and the style colour this feeder writes.
    virtual int PropertyId() const;
    virtual Engine::Color ColorOf(const PlanetStyleObject& style) const;

private:
    void Init();
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    bool _isInit = false;
};

class GetSunColorOnEnable : public GetCoreColorOnEnable {
    ZE_OBJECT(GetSunColorOnEnable, "Zephyn.GetSunColorOnEnable", GetCoreColorOnEnable)

protected:
    int PropertyId() const override;
    Engine::Color ColorOf(const PlanetStyleObject& style) const override;
};

}  // namespace Zephyn
