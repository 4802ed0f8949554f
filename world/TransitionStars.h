#pragma once
// The star field in front of the camera that streams outward when the camera dives from the galaxy
// into a sun system and inward when it pulls back out, giving the zoom a sense of speed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/TransitionDot.h"

namespace Zephyn {

class TransitionStars : public Engine::Behaviour {
    ZE_OBJECT(TransitionStars, "Zephyn.TransitionStars", Engine::Behaviour)

public:
    // Authored; entries can be null.
    std::vector<Engine::Ref<TransitionDot>> transitionDots;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("transitionDots", transitionDots);
    }

    // The star field registered when created; null before or once destroyed.
    static TransitionStars* Instance();

    // Every star outward; their speed falls from 1 to 0.25 over duration seconds and stays there.
    void ZoomToSunInfo(float duration);
    // Every star outward at speed 1.
    void ZoomToPlanetSelect();
    // Every star inward at speed 1; after duration seconds the stars finish their passes and stop.
    void ZoomToSunSelect(float duration);
    void StopTransition();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartAll(int direction);
};

}  // namespace Zephyn
