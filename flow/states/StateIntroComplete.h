#pragma once
// The end of the intro sequence, reached from its timeline; its explosion leads into the galaxy view.
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateIntroComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateIntroComplete, "Zephyn.StateIntroComplete", Heddlow::StateMachine::StateBase)

public:
    // Authored; kept for the content, not read by the state.
    float zoomDuration = 2.5f;
    // Seconds of state time before the explosion's timeline plays.
    float delay = 1.0f;
    // Authored; either can be null.
    Engine::Ref<Engine::GameObject> introExplosion;
    Engine::Ref<Engine::PlayableDirector> introTimeline;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("zoomDuration", zoomDuration);
        v("delay", delay);
        v("introExplosion", introExplosion);
        v("introTimeline", introTimeline);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    void ActivateExplosion();
    // Called by the authored sequence when the explosion has gone off.
    void OnExplode();

    // The camera's orthographic size on entry.
    float InitialZoom() const { return _initialZoom; }

private:
    void PlaceExplosion();

    float _initialZoom = 0.0f;
};

}  // namespace Zephyn
