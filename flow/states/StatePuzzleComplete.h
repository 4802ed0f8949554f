#pragma once
// Right after the player closed a loop: decides whether the result is gold, records a fully
// completed planet, and for gold moves on by itself; otherwise the puzzle-complete panel answers.
#include "engine/anim/AnimationCurve.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::GameStates {

class StatePuzzleComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StatePuzzleComplete, "Zephyn.GameStates.StatePuzzleComplete", Heddlow::StateMachine::StateBase)

public:
    // Authored: the sway of the turn back to the planet view, over its eased progress.
    Engine::AnimationCurve rotateCurve;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("rotateCurve", rotateCurve);
    }

    void OnExitState() override {}
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    bool GotGold() const { return _gotGold; }
    bool JustCompletedPlanet() const { return _justCompletedPlanet; }
    bool DidZoom() const { return _didZoom; }

private:
    bool _didZoom = false;
    bool _gotGold = false;
    bool _justCompletedPlanet = false;
};

}  // namespace Zephyn::GameStates
