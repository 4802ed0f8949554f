#pragma once
// The scene's pool of planet-ring dots. Rings take their dots from here when their planet shows
// and give them back when it hides, so a cached sun system holds no dots while out of view. The
// pool is filled ahead of time; once every dot is out it grows by one dot per request.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/OrbitDot.h"

namespace Zephyn {

class PlanetOrbitDotPool : public Engine::Behaviour {
    ZE_OBJECT(PlanetOrbitDotPool, "Zephyn.PlanetOrbitDotPool", Engine::Behaviour)

public:
    // Authored: what a new dot is copied from; without it new dots are bare.
    Engine::Ref<OrbitDot> dotTemplate;
    // The pool's dots, in use or not.
    std::vector<Engine::Ref<OrbitDot>> orbitDots;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("dotTemplate", dotTemplate);
        v("orbitDots", orbitDots);
    }

    // The pool registered when it was created; null when there is none.
    static PlanetOrbitDotPool* Instance();

    // A free dot hung beneath parent (its local placement kept), marked in use and switched on.
    OrbitDot* GetDot(Engine::GameObject* parent);
    // Back beneath the pool, free and switched off.
    void ReleaseDot(OrbitDot* dot);
    // A new free, switched-off dot beneath the pool (not yet listed).
    OrbitDot* CreateNewDot();
    // Development aid: adds 500 new dots.
    void DebugCreateDots();

    void Awake() override;
    void OnDestroy() override;

private:
    size_t _nextAvailableDot = 0;
};

}  // namespace Zephyn
